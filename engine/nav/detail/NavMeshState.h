#pragma once
// Private to engine/nav: the Detour objects behind NavMesh.
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <memory>

namespace ash::nav_detail {

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct NavQueryDeleter {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

/// Polygon flag every walkable polygon carries; Detour's default filter skips polygons without flags.
inline constexpr unsigned short kWalkFlag = 0x01;
/// Search nodes of the query: enough for a few thousand polygons, allocated once at bake.
inline constexpr int kMaxSearchNodes = 4096;
/// Longest polygon corridor and straight path kept; longer walks come back Partial.
inline constexpr int kMaxPathPolys = 512;
inline constexpr int kMaxCorners = 256;

/// Everything behind one NavMesh. An empty mesh has no Detour objects at all.
struct NavMeshState {
    NavBakeSettings settings;
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;  // null when empty
    std::unique_ptr<dtNavMeshQuery, NavQueryDeleter> query;
    dtQueryFilter filter;
    glm::vec3 pathExtents{1.f};
    float reachDistance = 0.f;  // horizontal, metres: see NavPathResult::Complete
    int polygonCount = 0;

    // Scratch reused by every query (hence single-threaded use).
    std::array<dtPolyRef, kMaxPathPolys> pathPolys{};
    std::array<float, 3 * kMaxCorners> cornerPoints{};
};

}  // namespace ash::nav_detail
