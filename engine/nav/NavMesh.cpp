#include "engine/nav/NavMesh.h"

#include "engine/nav/detail/NavMeshState.h"

#include <DetourCommon.h>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <cfloat>
#include <cmath>

namespace ash {
namespace {

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// The polygon under (or nearest to) `p` and the point on it; ref 0 when no ground lies within p +- extents.
dtPolyRef Snap(const nav_detail::NavMeshState& impl, glm::vec3 p, glm::vec3 extents, float* snapped) {
    if (!impl.query || !Finite(p) || !Finite(extents)) return 0;
    const glm::vec3 half = glm::abs(extents);
    dtPolyRef ref = 0;
    impl.query->findNearestPoly(&p.x, &half.x, &impl.filter, &ref, snapped);
    // Detour gathers candidates by bounding box, so a large polygon merely near the box can answer with a
    // point well outside it; callers asked for ground within the box.
    constexpr float kSlack = 1e-3f;
    for (int k = 0; k < 3 && ref; ++k)
        if (std::abs(snapped[k] - p[k]) > half[k] + kSlack) ref = 0;
    return ref;
}

}  // namespace

NavMesh::NavMesh(std::unique_ptr<nav_detail::NavMeshState> state) : _impl(std::move(state)) {}
NavMesh::~NavMesh() = default;

bool NavMesh::IsEmpty() const { return !_impl->query; }
int NavMesh::PolygonCount() const { return _impl->polygonCount; }
const NavBakeSettings& NavMesh::Settings() const { return _impl->settings; }

NavPathResult NavMesh::FindPath(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>& corners) const {
    corners.clear();
    nav_detail::NavMeshState& impl = *_impl;
    float start[3];
    float end[3];
    const dtPolyRef startRef = Snap(impl, from, impl.pathExtents, start);
    const dtPolyRef endRef = startRef ? Snap(impl, to, impl.pathExtents, end) : 0;
    if (!startRef || !endRef) return NavPathResult::NoPath;

    int polyCount = 0;
    const dtStatus searched = impl.query->findPath(startRef, endRef, start, end, &impl.filter, impl.pathPolys.data(),
                                                   &polyCount, nav_detail::kMaxPathPolys);
    if (dtStatusFailed(searched) || polyCount == 0) return NavPathResult::NoPath;

    // When the search stops short (another island, or a corridor longer than the buffer), walk to the point
    // of the last polygon reached that is closest to the destination.
    bool partial = impl.pathPolys[polyCount - 1] != endRef ||
                   glm::length(glm::vec2(end[0] - to.x, end[2] - to.z)) > impl.reachDistance;
    if (partial) {
        float closest[3];
        bool inside = false;
        if (dtStatusSucceed(impl.query->closestPointOnPoly(impl.pathPolys[polyCount - 1], end, closest, &inside)))
            dtVcopy(end, closest);
    }

    int cornerCount = 0;
    const dtStatus straightened =
        impl.query->findStraightPath(start, end, impl.pathPolys.data(), polyCount, impl.cornerPoints.data(), nullptr,
                                     nullptr, &cornerCount, nav_detail::kMaxCorners);
    if (dtStatusFailed(straightened) || cornerCount == 0) return NavPathResult::NoPath;
    partial = partial || dtStatusDetail(straightened, DT_BUFFER_TOO_SMALL);

    for (int i = 0; i < cornerCount; ++i) {
        const float* c = &impl.cornerPoints[static_cast<size_t>(i) * 3];
        corners.emplace_back(c[0], c[1], c[2]);
    }
    return partial ? NavPathResult::Partial : NavPathResult::Complete;
}

std::optional<glm::vec3> NavMesh::NearestPoint(glm::vec3 p, glm::vec3 searchExtents) const {
    glm::vec3 snapped;
    if (!Snap(*_impl, p, searchExtents, &snapped.x)) return std::nullopt;
    return snapped;
}

NavRayHit NavMesh::Raycast(glm::vec3 from, glm::vec3 to) const {
    nav_detail::NavMeshState& impl = *_impl;
    NavRayHit hit;
    glm::vec3 start;
    const dtPolyRef startRef = Snap(impl, from, impl.pathExtents, &start.x);
    if (!startRef || !Finite(to)) return hit;

    dtRaycastHit ray{};
    ray.path = impl.pathPolys.data();
    ray.maxPath = nav_detail::kMaxPathPolys;
    if (dtStatusFailed(impl.query->raycast(startRef, &start.x, &to.x, &impl.filter, 0, &ray))) return hit;

    if (ray.t == FLT_MAX) {
        hit.status = NavRayStatus::Clear;
        hit.fraction = 1.f;
        hit.point = to;
        return hit;
    }
    hit.status = NavRayStatus::Blocked;
    hit.fraction = ray.t;
    hit.point = start + (to - start) * ray.t;
    hit.wallNormal = {ray.hitNormal[0], ray.hitNormal[1], ray.hitNormal[2]};
    return hit;
}

}  // namespace ash
