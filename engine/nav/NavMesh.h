#pragma once
#include "engine/nav/NavBakeSettings.h"

#include <glm/vec3.hpp>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace ash {

struct NavGeometry;
namespace nav_detail {
struct NavMeshState;
}

enum class NavPathResult {
    /// The corners lead to the destination, or to within reach of it: its nearest ground lies no farther
    /// away horizontally than the mesh keeps from walls (radius rounded up to cells) plus two cells.
    Complete,
    /// The destination cannot be reached (another island, a place too small to stand in, or too far off
    /// the mesh); the corners end at the reachable point closest to it.
    Partial,
    /// The start is not on the mesh, the destination has no ground within the search box, or the mesh is
    /// empty; no corners.
    NoPath,
};

enum class NavRayStatus {
    Clear,    ///< the straight line stays on walkable ground up to the end
    Blocked,  ///< the line leaves walkable ground at `point`
    OffMesh,  ///< the start is not on the mesh
};

struct NavRayHit {
    NavRayStatus status = NavRayStatus::OffMesh;
    float fraction = 0.f;        ///< 0..1 along snapped start -> to where the line leaves the ground (1 if clear)
    glm::vec3 point{0.f};        ///< where the line stops; its height interpolates the snapped start and end
    glm::vec3 wallNormal{0.f};   ///< horizontal normal of the edge hit, zero unless Blocked
};

/// A baked navigation mesh and its query object. Immutable once baked and shared through shared_ptr<const>,
/// but queries reuse scratch buffers inside it: call them from one thread at a time (the main thread).
/// Queries do not allocate, apart from growing the caller's corner vector.
class NavMesh {
public:
    /// Bakes a mesh from world-space triangles. Never null: bad input (out-of-range indices, non-finite
    /// vertices, unusable settings, a level too large for one mesh) and levels without walkable ground are
    /// logged under "nav" with `name` and give an empty mesh that answers "no path" to every query.
    static std::shared_ptr<const NavMesh> Bake(const NavGeometry& geometry, const NavBakeSettings& settings = {},
                                               std::string_view name = {});

    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;
    ~NavMesh();

    bool IsEmpty() const;
    int PolygonCount() const;
    const NavBakeSettings& Settings() const;

    /// Straight-line corners of a walk from `from` to `to`, written into `corners` (cleared first). Both
    /// points are snapped to the mesh within a box of half size (2 x radius + cell) horizontally and the
    /// agent height vertically, so agent pivots at the feet or at mid-body both work. The first corner is the
    /// snapped start; the last is the snapped destination (Complete) or the nearest reachable point (Partial).
    NavPathResult FindPath(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>& corners) const;

    /// The closest point on the mesh to `p` inside the box p +- searchExtents (metres), if any.
    std::optional<glm::vec3> NearestPoint(glm::vec3 p, glm::vec3 searchExtents) const;

    /// Walks a straight line over the mesh surface from the snapped `from` towards `to` (a horizontal test:
    /// useful for "can I walk straight there" and for skipping corners).
    NavRayHit Raycast(glm::vec3 from, glm::vec3 to) const;

private:
    explicit NavMesh(std::unique_ptr<nav_detail::NavMeshState> state);

    std::unique_ptr<nav_detail::NavMeshState> _impl;
};

}  // namespace ash
