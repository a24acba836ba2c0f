/*
 * Builds procedural meshes by appending vertices and indices to a Geometry, which Finish hands to
 * the Mesh constructor. Boxes and planes are made of flat grids from EmitFaceGrid, and a placing
 * callback bends those grids for the rounded box. Round shapes sweep a profile with Revolve, and
 * Disc closes the flat ends. The helpers number their vertices from the current end of the list,
 * so several parts can share one Geometry. Segment and cell counts are clamped first, because
 * later steps divide by them.
 */
#include "engine/render/MeshBuilders.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace ash {
namespace {

struct Geometry {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
};

struct Face {
    glm::vec3 normal;
    glm::vec3 up;  // texture up; texture right is cross(normal, up)
};

// Each up axis is perpendicular to its normal, so the cross product gives a unit right axis.
// MakePlane picks the +Y face by its index 2, so the order matters; on that face right is +X and
// up is +Z.
constexpr std::array<Face, 6> kFaces{{
    {{1, 0, 0}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}},
    {{0, -1, 0}, {0, 0, -1}},
    {{0, 0, 1}, {0, 1, 0}},
    {{0, 0, -1}, {0, 1, 0}},
}};

/// A grid of vertices on one face: coordinates `along` the face's right axis and `across` its up axis
/// (both ascending, in world units from the face centre). `place` turns a point of the flat face into a
/// vertex position and normal.
template <class Place>
void EmitFaceGrid(Geometry& g, const Face& face, glm::vec3 half, std::span<const float> along,
                  std::span<const float> across, Place place) {
    const glm::vec3 right = glm::cross(face.normal, face.up);
    // The dot product with an absolute axis picks the half extent along it: right (0, 0, 1) with
    // half (1, 2, 3) gives 3. Without abs a negative axis would give a negative extent.
    const float halfRight = glm::dot(glm::abs(right), half);
    const float halfUp = glm::dot(glm::abs(face.up), half);
    const glm::vec3 centre = face.normal * glm::dot(glm::abs(face.normal), half);
    const auto base = uint32_t(g.vertices.size());
    const auto columns = uint32_t(along.size());
    for (float b : across) {
        for (float a : along) {
            Vertex v;
            place(centre + right * a + face.up * b, face.normal, v);
            // Texture coordinates come from the flat grid, not from the placed position. With
            // halfRight 2, a = -1 gives u = (-1 + 2) / 4 = 0.25. The top edge, b = halfUp, gives v
            // = 0, and an axis without extent gets 0 instead of a division by zero.
            v.uv = {halfRight > 0.f ? (a + halfRight) / (2.f * halfRight) : 0.f,
                    halfUp > 0.f ? (halfUp - b) / (2.f * halfUp) : 0.f};
            g.vertices.push_back(v);
        }
    }
    for (uint32_t l = 0; l + 1 < across.size(); ++l) {
        for (uint32_t k = 0; k + 1 < columns; ++k) {
            // In a cell, b lies to the right of a, d above a and c above b. With 2 columns and
            // base 0 the first cell is a = 0, b = 1, c = 3, d = 2. The order a, c, b makes cross(c
            // - a, b - a) equal to cross(up, right), which is the face normal, so the front faces
            // outwards.
            const uint32_t a = base + l * columns + k, b = a + 1, c = b + columns, d = a + columns;
            g.indices.insert(g.indices.end(), {a, c, b, a, d, c});
        }
    }
}

void FlatPlace(glm::vec3 p, glm::vec3 n, Vertex& v) {
    v.position = p;
    v.normal = n;
}

struct ProfilePoint {
    float radius;
    float y;
    glm::vec2 normal;  // (radial, y), unit
    float v;           // texture row, 0 at the top
};

/// Sweeps a profile (listed bottom to top) around the Y axis. A point of radius 0 is a pole: it gets one
/// vertex per column (texture u at the column's middle) and its band is a fan, never a strip of zero-area
/// triangles.
void Revolve(Geometry& g, std::span<const ProfilePoint> profile, int segments) {
    // Pole rows and ring rows differ in length, so the first vertex of each row is recorded
    // instead of computed.
    std::vector<uint32_t> rowStart;
    for (const ProfilePoint& p : profile) {
        rowStart.push_back(uint32_t(g.vertices.size()));
        const bool pole = p.radius <= 0.f;
        // A ring repeats its first point as an extra last column, because the texture seam needs
        // both u = 0 and u = 1 there. With 4 segments a ring has 5 vertices, and a pole has 4 with
        // u = 0.125, 0.375, 0.625 and 0.875.
        for (int j = 0; j < (pole ? segments : segments + 1); ++j) {
            const float u = (float(j) + (pole ? 0.5f : 0.f)) / float(segments);
            // The seam column uses angle 0 rather than two pi, whose rounded sine and cosine could
            // leave a hairline gap against the first column.
            const float theta = glm::two_pi<float>() * (j == segments ? 0.f : u);
            const float c = std::cos(theta), s = std::sin(theta);
            Vertex v;
            v.position = {p.radius * c, p.y, p.radius * s};
            v.normal = glm::normalize(glm::vec3(p.normal.x * c, p.normal.y, p.normal.x * s));
            v.uv = {u, p.v};
            g.vertices.push_back(v);
        }
    }
    for (uint32_t i = 0; i + 1 < profile.size(); ++i) {
        for (uint32_t j = 0; j < uint32_t(segments); ++j) {
            const uint32_t a = rowStart[i] + j, b = rowStart[i + 1] + j, c = a + 1, d = b + 1;
            // At a lower pole c is not used, since in the last column it would run past the pole's
            // shorter row; at an upper pole d is left out for the same reason. Each remaining
            // triangle goes up before it goes round, which points it outwards.
            if (profile[i].radius <= 0.f) {
                g.indices.insert(g.indices.end(), {a, b, d});
            } else if (profile[i + 1].radius <= 0.f) {
                g.indices.insert(g.indices.end(), {a, b, c});
            } else {
                g.indices.insert(g.indices.end(), {a, b, c, c, b, d});
            }
        }
    }
}

/// A flat disc facing up (+Y) or down at height y.
void Disc(Geometry& g, float radius, float y, bool up, int segments) {
    const auto centre = uint32_t(g.vertices.size());
    const glm::vec3 n(0.f, up ? 1.f : -1.f, 0.f);
    g.vertices.push_back({{0.f, y, 0.f}, n, {0.5f, 0.5f}});
    for (int j = 0; j < segments; ++j) {
        const float theta = glm::two_pi<float>() * float(j) / float(segments);
        const float c = std::cos(theta), s = std::sin(theta);
        // The sign on v mirrors the texture for the downward disc, so that it is not reversed when
        // seen from below.
        g.vertices.push_back({{radius * c, y, radius * s}, n, {0.5f + 0.5f * c, 0.5f - 0.5f * s * (up ? 1.f : -1.f)}});
    }
    for (uint32_t j = 0; j < uint32_t(segments); ++j) {
        // The modulo joins the last rim vertex to the first: with 8 segments, j = 7 pairs rim
        // points 7 and 0. No seam column is needed, as the texture coordinates are continuous
        // around the rim.
        const uint32_t a = centre + 1 + j, b = centre + 1 + (j + 1) % uint32_t(segments);
        if (up) {
            g.indices.insert(g.indices.end(), {centre, b, a});
        } else {
            g.indices.insert(g.indices.end(), {centre, a, b});
        }
    }
}

/// Points of a hemisphere's latitude arc from angle phi0 to phi1 (radians from the equator).
void Arc(std::vector<ProfilePoint>& out, float radius, float yOffset, float phi0, float phi1, int bands,
         bool poleFirst, bool poleLast) {
    // Both ends are included, so `bands` bands give bands + 1 points. The texture row stays 0 here
    // until AssignTextureRows fills it in.
    for (int i = 0; i <= bands; ++i) {
        const float phi = phi0 + (phi1 - phi0) * float(i) / float(bands);
        // The cosine of a rounded half pi is not exactly 0, so poles are set explicitly. Revolve
        // recognises a pole by its radius, and the sign of phi selects the upper or lower one.
        const bool pole = (i == 0 && poleFirst) || (i == bands && poleLast);
        const float c = pole ? 0.f : std::cos(phi);
        const float s = pole ? (phi > 0.f ? 1.f : -1.f) : std::sin(phi);
        out.push_back({radius * c, yOffset + radius * s, {c, s}, 0.f});
    }
}

// The profile must not be empty. Spacing rows by distance keeps the texture from stretching where
// points lie far apart: steps of 1, 2 and 1 give v = 1, 0.75, 0.25 and 0.
void AssignTextureRows(std::vector<ProfilePoint>& profile) {
    // Rows by arc length, top of the surface at v = 0.
    std::vector<float> length(profile.size(), 0.f);
    for (size_t i = 1; i < profile.size(); ++i)
        length[i] = length[i - 1] + glm::distance(glm::vec2(profile[i].radius, profile[i].y),
                                                  glm::vec2(profile[i - 1].radius, profile[i - 1].y));
    // A profile shrunk to a single point has length 0; dividing by 1 instead keeps its rows
    // finite.
    const float total = length.back() > 0.f ? length.back() : 1.f;
    for (size_t i = 0; i < profile.size(); ++i) profile[i].v = 1.f - length[i] / total;
}

Mesh Finish(Geometry g, const char* name) { return Mesh(std::move(g.vertices), std::move(g.indices), name); }

}  // namespace

Mesh MakeBox(glm::vec3 size) {
    Geometry g;
    // With abs a negative size builds the same box as the positive one rather than one turned
    // inside out.
    const glm::vec3 half = glm::abs(size) * 0.5f;
    for (const Face& face : kFaces) {
        const glm::vec3 right = glm::cross(face.normal, face.up);
        const float hr = glm::dot(glm::abs(right), half), hu = glm::dot(glm::abs(face.up), half);
        const std::array<float, 2> along{-hr, hr}, across{-hu, hu};
        EmitFaceGrid(g, face, half, along, across, FlatPlace);
    }
    return Finish(std::move(g), "Box");
}

Mesh MakeSphere(float radius, int segments, int rings) {
    // Three segments and two rings are the fewest that still enclose a volume.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<ProfilePoint> profile;
    Arc(profile, radius, 0.f, -glm::half_pi<float>(), glm::half_pi<float>(), rings, true, true);
    AssignTextureRows(profile);
    Geometry g;
    Revolve(g, profile, segments);
    return Finish(std::move(g), "Sphere");
}

Mesh MakeCapsule(float radius, float height, int segments, int ringsPerCap) {
    segments = std::max(segments, 3);
    ringsPerCap = std::max(ringsPerCap, 1);
    // Raising the height to two radii keeps `offset` from going negative, which would make the
    // caps overlap. Radius 0.5 and height 2 give offset 0.5, so the equators lie at y = -0.5 and
    // 0.5 and the poles at -1 and 1. The wall needs no points of its own: it is the band Revolve
    // makes between the two equators.
    height = std::max(height, 2.f * radius);
    const float offset = height * 0.5f - radius;
    std::vector<ProfilePoint> profile;
    Arc(profile, radius, -offset, -glm::half_pi<float>(), 0.f, ringsPerCap, true, false);
    std::vector<ProfilePoint> top;
    Arc(top, radius, offset, 0.f, glm::half_pi<float>(), ringsPerCap, false, true);
    // With no straight section the two equators coincide; keeping both would make zero-area triangles.
    profile.insert(profile.end(), top.begin() + (offset > 0.f ? 0 : 1), top.end());
    AssignTextureRows(profile);
    Geometry g;
    Revolve(g, profile, segments);
    return Finish(std::move(g), "Capsule");
}

Mesh MakeCylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    // Both points have a horizontal normal. The caps bring their own rim vertices, so the edge
    // between side and cap stays hard.
    const std::array<ProfilePoint, 2> side{{{radius, -h, {1.f, 0.f}, 1.f}, {radius, h, {1.f, 0.f}, 0.f}}};
    Geometry g;
    Revolve(g, side, segments);
    Disc(g, radius, -h, false, segments);
    Disc(g, radius, h, true, segments);
    return Finish(std::move(g), "Cylinder");
}

Mesh MakeCone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    // The side runs by (-radius, height) from base to apex, and (height, radius) is perpendicular
    // to it. Radius 3 and height 4 give the normal (0.8, 0.6).
    const glm::vec2 slope = glm::normalize(glm::vec2(height, radius));
    const std::array<ProfilePoint, 2> side{{{radius, -h, slope, 1.f}, {0.f, h, slope, 0.f}}};
    Geometry g;
    Revolve(g, side, segments);
    Disc(g, radius, -h, false, segments);
    return Finish(std::move(g), "Cone");
}

Mesh MakePlane(float width, float depth, int cellsX, int cellsZ) {
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    std::vector<float> along, across;
    for (int i = 0; i <= cellsX; ++i) along.push_back(width * (float(i) / float(cellsX) - 0.5f));
    for (int i = 0; i <= cellsZ; ++i) across.push_back(depth * (float(i) / float(cellsZ) - 0.5f));
    Geometry g;
    // The half extent of 0 in y puts the face centre, and so the whole plane, at y = 0.
    EmitFaceGrid(g, kFaces[2], glm::vec3(width * 0.5f, 0.f, depth * 0.5f), along, across, FlatPlace);
    return Finish(std::move(g), "Plane");
}

Mesh MakeRoundedBox(glm::vec3 size, float radius, int segments) {
    const glm::vec3 half = glm::abs(size) * 0.5f;
    radius = std::clamp(radius, 0.f, std::min({half.x, half.y, half.z}));
    // A zero radius needs its own path: the inner box would equal the outer one, and `place` would
    // normalise a zero vector.
    if (radius <= 0.f) {
        Mesh box = MakeBox(size);
        box.SetName("RoundedBox");
        return box;
    }
    segments = std::max(segments, 1);
    const glm::vec3 inner = half - radius;

    // Grid coordinates along one axis: the rounding at each end spaced by equal angles, the flat middle as
    // one band (dropped when the radius eats the whole side).
    const auto coordinates = [&](float h) {
        const float flat = h - radius;
        std::vector<float> c;
        for (int k = segments; k >= 1; --k) {
            const float t = k == segments ? 1.f : std::tan(glm::quarter_pi<float>() * float(k) / float(segments));
            c.push_back(-flat - radius * t);
        }
        c.push_back(-flat);
        if (flat > 1e-6f) c.push_back(flat);
        for (int k = 1; k <= segments; ++k) {
            const float t = k == segments ? 1.f : std::tan(glm::quarter_pi<float>() * float(k) / float(segments));
            c.push_back(flat + radius * t);
        }
        return c;
    };
    // Finds the nearest point of the inner box and steps `radius` away from it. With half extents
    // 1 and radius 0.5, (1, 1, 0) has core (0.5, 0.5, 0) and lands near (0.854, 0.854, 0), while
    // (1, 0.2, 0) stays where it is. Grid points lie on the outer box, at least `radius` from the
    // core, so the difference is never zero.
    const auto place = [&](glm::vec3 p, glm::vec3, Vertex& v) {
        const glm::vec3 core = glm::clamp(p, -inner, inner);
        v.normal = glm::normalize(p - core);
        v.position = core + radius * v.normal;
    };

    Geometry g;
    for (const Face& face : kFaces) {
        const glm::vec3 right = glm::cross(face.normal, face.up);
        const std::vector<float> along = coordinates(glm::dot(glm::abs(right), half));
        const std::vector<float> across = coordinates(glm::dot(glm::abs(face.up), half));
        EmitFaceGrid(g, face, half, along, across, place);
    }
    return Finish(std::move(g), "RoundedBox");
}

}  // namespace ash
