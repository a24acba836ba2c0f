#pragma once
// The triangle soup a navigation mesh is baked from. It knows nothing of the scene, so levels, tools and
// tests can describe ground and obstacles the same way.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace ash {

/// What a triangle means to agents. Walkable triangles still have to pass the slope and clearance tests of
/// the bake; obstacle triangles only block (standing on top of them is never offered, except where the top
/// is within the climb height of walkable ground next to it).
enum class NavArea : uint8_t { Walkable, Obstacle };

/// World-space triangles in metres, +Y up. A triangle (a, b, c) faces along cross(b - a, c - a), so ground
/// must be wound counter-clockwise seen from above; the helpers below always wind outwards.
/// The Add helpers expect areas to stay in step with triangles (asserted); code filling the vectors directly
/// may get that wrong, and the bake then logs it and treats triangles without an area as obstacles.
struct NavGeometry {
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;  ///< three per triangle, into vertices
    std::vector<NavArea> areas;     ///< one per triangle

    size_t TriangleCount() const { return indices.size() / 3; }
    bool Empty() const { return indices.empty(); }

    void AddTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, NavArea area);
    /// A flat rectangle in its local XZ plane (facing local +Y), half sizes in metres along local X and Z,
    /// then rotated and placed at `center`. A tilted quad makes a ramp.
    void AddQuad(glm::vec3 center, glm::quat rotation, glm::vec2 halfSize, NavArea area = NavArea::Walkable);
    /// An oriented box of 12 outward-facing triangles. A walkable box offers its top as ground (its sides
    /// fail the slope test); an obstacle box only blocks.
    void AddBox(glm::vec3 center, glm::quat rotation, glm::vec3 halfExtents, NavArea area = NavArea::Obstacle);
    /// A capsule along its local Y axis: a cylinder `halfLength` metres each side of the centre, capped by
    /// half spheres of `radius` (halfLength 0 gives a sphere), tessellated coarsely with outward faces.
    void AddCapsule(glm::vec3 center, glm::quat rotation, float radius, float halfLength,
                    NavArea area = NavArea::Obstacle);
    /// Copies an indexed mesh (three indices per triangle, local space) through `toWorld`. A mirroring
    /// transform keeps the triangles' facing by reversing their winding. A triangle indexing past
    /// meshVertices is kept but marked broken, so the bake drops and reports it; trailing indices that do not
    /// make a whole triangle are ignored.
    void AddMesh(std::span<const glm::vec3> meshVertices, std::span<const uint32_t> meshIndices,
                 const glm::mat4& toWorld, NavArea area);
    /// Adds another geometry's triangles (for example one level chunk to the rest).
    void Append(const NavGeometry& other);
};

}  // namespace ash
