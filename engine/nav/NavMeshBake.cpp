// Turning a triangle soup into a single-tile Detour mesh: voxelise, filter what an agent cannot stand on,
// erode by the agent radius, partition into regions, trace contours and triangulate into polygons.
#include "engine/core/Log.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/detail/NavMeshState.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <chrono>
#include <cmath>
#include <string>

namespace ash {
namespace {

// One tile keeps queries simple; these bounds keep its voxel grid within a phone's memory (about 32 MB of
// column heads at the limit) and within Recast's 16-bit polygon vertex coordinates.
constexpr double kMaxGridSide = 4096;
// Both limits apply, so a level can reach the side limit in one direction only: 4096 x 1024 cells
// just fits, while 4096 x 1025 is refused.
constexpr double kMaxGridCells = 4.0 * 1024 * 1024;
constexpr int kMaxVertsPerPoly = 6;
constexpr float kMaxEdgeLengthMetres = 12.f;
constexpr float kMaxSimplificationErrorCells = 1.3f;
// A region below 400 cells is merged into a neighbour where Recast can do so; at 0.1 m cells that
// is 4 square metres.
constexpr int kMergeRegionCells = 20 * 20;
constexpr float kDetailSampleCells = 6.f;
constexpr float kDetailMaxErrorCells = 1.f;
// Voxel counts derived from metres must not flip across an integer because of float rounding (2.0 / 0.1).
constexpr float kCellRounding = 1e-3f;

// Routes Recast's own errors and warnings to the engine log under the mesh's name. Progress
// messages are dropped, and timers are switched off because the base constructor enables them
// along with logging.
class BakeContext final : public rcContext {
public:
    explicit BakeContext(const std::string& name) : rcContext(true), _name(name) { enableTimer(false); }

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // A negative length would turn into a huge size_t, so it gives an empty view instead.
        std::string_view text(msg, len > 0 ? static_cast<size_t>(len) : 0);
        if (category == RC_LOG_ERROR)
            ASH_LOG_ERROR("nav", "{}: bake: {}", _name, text);
        else if (category == RC_LOG_WARNING)
            ASH_LOG_WARN("nav", "{}: bake: {}", _name, text);
    }

private:
    // Only a reference: the string must outlive the context, which holds because BakeInto's caller
    // owns it for the whole bake.
    const std::string& _name;
};

// Recast's objects must go back through their matching rcFree function, not delete. Owning them
// this way lets BakeInto return at any failed stage without cleanup code.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// The geometry as Recast wants it, with every triangle that cannot be trusted removed.
struct BakeInput {
    // Keeps every source vertex, even a non-finite one, so that the original indices stay valid;
    // no kept triangle refers to a bad vertex.
    std::vector<float> vertices;
    std::vector<int> triangles;
    // One entry per kept triangle, so its size is also the triangle count handed to Recast.
    std::vector<unsigned char> areas;
    glm::vec3 boundsMin{0.f};
    glm::vec3 boundsMax{0.f};
    bool anyWalkable = false;
};

// Copies the geometry into flat arrays, dropping unusable triangles one at a time so that a few
// bad ones do not cost the whole level. A trailing partial triangle is ignored: 7 indices make 2
// triangles and leave 1 over.
BakeInput PrepareInput(const NavGeometry& geometry, const std::string& name) {
    BakeInput in;
    const size_t triangleCount = geometry.indices.size() / 3;
    if (geometry.indices.size() % 3 != 0)
        ASH_LOG_ERROR("nav", "{}: indices holds {} entries, not a multiple of 3; the last {} are ignored", name,
                      geometry.indices.size(), geometry.indices.size() % 3);
    if (geometry.areas.size() != triangleCount)
        ASH_LOG_ERROR("nav", "{}: areas holds {} entries for {} triangles; triangles without one are obstacles",
                      name, geometry.areas.size(), triangleCount);

    in.vertices.reserve(geometry.vertices.size() * 3);
    for (const glm::vec3& v : geometry.vertices) in.vertices.insert(in.vertices.end(), {v.x, v.y, v.z});
    in.triangles.reserve(triangleCount * 3);
    in.areas.reserve(triangleCount);

    const size_t vertexCount = geometry.vertices.size();
    size_t dropped = 0;
    size_t firstDropped = 0;
    bool haveBounds = false;
    for (size_t t = 0; t < triangleCount; ++t) {
        const uint32_t* idx = &geometry.indices[t * 3];
        bool usable = true;
        // The index test must come before Finite, which reads the vertex; the short circuit keeps
        // an out-of-range index from being used.
        for (int k = 0; k < 3; ++k)
            usable = usable && idx[k] < vertexCount && Finite(geometry.vertices[idx[k]]);
        if (!usable) {
            if (dropped++ == 0) firstDropped = t;
            continue;
        }
        // Obstacle triangles are kept, not skipped: they still become solid voxels that take away
        // headroom and block the way.
        const bool walkable = t < geometry.areas.size() && geometry.areas[t] == NavArea::Walkable;
        for (int k = 0; k < 3; ++k) {
            const glm::vec3 v = geometry.vertices[idx[k]];
            in.triangles.push_back(static_cast<int>(idx[k]));
            // The first kept vertex seeds the box. Growing it from the zero default would stretch
            // a level far from the origin all the way back to it and waste grid cells.
            in.boundsMin = haveBounds ? glm::min(in.boundsMin, v) : v;
            in.boundsMax = haveBounds ? glm::max(in.boundsMax, v) : v;
            haveBounds = true;
        }
        in.areas.push_back(walkable ? RC_WALKABLE_AREA : RC_NULL_AREA);
        in.anyWalkable = in.anyWalkable || walkable;
    }
    if (dropped > 0)
        ASH_LOG_ERROR("nav",
                      "{}: {} triangles dropped (first: triangle {}): an index past the {} vertices or a "
                      "non-finite vertex",
                      name, dropped, firstDropped, vertexCount);
    return in;
}

/// Why these settings cannot bake, or nullptr.
const char* CheckSettings(const NavBakeSettings& s) {
    const float all[] = {s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlopeDegrees,
                         s.cellSize,    s.cellHeight,  s.minRegionArea};
    // This has to run first: comparisons with NaN are false, so a NaN would slip through the range
    // checks below.
    for (float f : all)
        if (!std::isfinite(f)) return "a value is not a finite number";
    // Also rules out zero, since both sizes are divisors in the cell conversions.
    if (s.cellSize < 0.01f || s.cellHeight < 0.01f) return "cellSize and cellHeight must be at least 0.01 m";
    if (s.agentRadius < 0.f || s.maxClimb < 0.f || s.minRegionArea < 0.f)
        return "agentRadius, maxClimb and minRegionArea must not be negative";
    if (s.maxSlopeDegrees < 0.f || s.maxSlopeDegrees >= 90.f) return "maxSlopeDegrees must be in [0, 90)";
    if (s.agentHeight < 3.f * s.cellHeight) return "agentHeight must be at least 3 x cellHeight";
    if (s.agentRadius / s.cellSize >= 250.f) return "agentRadius must be under 250 x cellSize";
    return nullptr;
}

// Rounds up for needs such as height and radius, so they are not understated: 0.5 m over 0.2 m
// cells is 2.5, giving 3. The slack turns a quotient like 20.00001 into 20 rather than 21, and
// zero stays zero.
int CeilCells(float metres, float cell) { return static_cast<int>(std::ceil(metres / cell - kCellRounding)); }
// Rounds down for the climb, so an agent is not credited with a step it cannot take: 0.5 m over
// 0.2 m cells gives 2, while 1.99999 still counts as 2.
int FloorCells(float metres, float cell) { return static_cast<int>(std::floor(metres / cell + kCellRounding)); }

/// Runs the whole bake into `impl`; false (after logging why) leaves it empty.
bool BakeInto(nav_detail::NavMeshState& impl, const NavGeometry& geometry, const NavBakeSettings& s, const std::string& name) {
    if (const char* why = CheckSettings(s)) {
        ASH_LOG_ERROR("nav", "{}: unusable bake settings: {}", name, why);
        return false;
    }
    const BakeInput in = PrepareInput(geometry, name);
    // Stops before any voxel memory is allocated, since obstacles alone cannot produce a polygon.
    if (!in.anyWalkable) {
        ASH_LOG_ERROR("nav", "{}: no walkable ground among {} triangles; every path query will fail", name,
                      geometry.TriangleCount());
        return false;
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlopeDegrees;
    cfg.walkableHeight = CeilCells(s.agentHeight, cfg.ch);
    cfg.walkableClimb = FloorCells(s.maxClimb, cfg.ch);
    cfg.walkableRadius = CeilCells(s.agentRadius, cfg.cs);
    // Truncated to whole cells: 12 m over 0.25 m cells is 48.
    cfg.maxEdgeLen = static_cast<int>(kMaxEdgeLengthMetres / cfg.cs);
    cfg.maxSimplificationError = kMaxSimplificationErrorCells;
    // An area is divided by the area of a cell, not its side: 2 square metres with 0.2 m cells
    // make 50 cells.
    cfg.minRegionArea = CeilCells(s.minRegionArea, cfg.cs * cfg.cs);
    cfg.mergeRegionArea = kMergeRegionCells;
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    // The two detail settings are in metres, unlike the cell counts above, hence the
    // multiplication by the cell sizes.
    cfg.detailSampleDist = kDetailSampleCells * cfg.cs;
    cfg.detailSampleMaxError = kDetailMaxErrorCells * cfg.ch;
    for (int k = 0; k < 3; ++k) {
        cfg.bmin[k] = in.boundsMin[k];
        cfg.bmax[k] = in.boundsMax[k];
    }

    // Computed in double and checked before rcCalcGridSize, which stores ints that a huge extent
    // would overflow. At 0.25 m cells a 500 x 500 m level makes 2000 x 2000 = 4,000,000 cells and
    // fits; 600 x 600 m makes 5,760,000 and is refused. The height also counts the agent's
    // clearance.
    const double gridX = std::ceil((cfg.bmax[0] - cfg.bmin[0]) / cfg.cs);
    const double gridZ = std::ceil((cfg.bmax[2] - cfg.bmin[2]) / cfg.cs);
    const double gridY = std::ceil((cfg.bmax[1] - cfg.bmin[1]) / cfg.ch) + cfg.walkableHeight;
    if (gridX > kMaxGridSide || gridZ > kMaxGridSide || gridX * gridZ > kMaxGridCells ||
        gridY > RC_SPAN_MAX_HEIGHT) {
        ASH_LOG_ERROR("nav",
                      "{}: level too large for one mesh: {:.0f} x {:.0f} m and {:.0f} m tall make {:.0f} x {:.0f} "
                      "x {:.0f} cells (limits {:.0f} per side, {:.0f} in all, {} high); raise cellSize/cellHeight",
                      name, cfg.bmax[0] - cfg.bmin[0], cfg.bmax[2] - cfg.bmin[2], cfg.bmax[1] - cfg.bmin[1], gridX,
                      gridZ, gridY, kMaxGridSide, kMaxGridCells, RC_SPAN_MAX_HEIGHT);
        return false;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    BakeContext ctx(name);
    const int vertexCount = static_cast<int>(in.vertices.size() / 3);
    const int triangleCount = static_cast<int>(in.areas.size());
    // A working copy, because the input is const and the slope test writes to it. That test only
    // clears areas, so obstacles stay obstacles; triangles that are too steep or face down join
    // them.
    std::vector<unsigned char> areas = in.areas;
    rcClearUnwalkableTriangles(&ctx, cfg.walkableSlopeAngle, in.vertices.data(), vertexCount, in.triangles.data(),
                               triangleCount, areas.data());

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) ||
        !rcRasterizeTriangles(&ctx, in.vertices.data(), vertexCount, in.triangles.data(), areas.data(),
                              triangleCount, *solid, cfg.walkableClimb)) {
        ASH_LOG_ERROR("nav", "{}: bake failed while voxelising", name);
        return false;
    }
    // The order matters. This filter makes low obstacles within climbing height of walkable ground
    // walkable, such as kerbs, and would undo the ledge filter if it ran after it.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    // Removes ground whose free space up to the next solid voxel is lower than the agent.
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> open(rcAllocCompactHeightfield());
    if (!open || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *open)) {
        ASH_LOG_ERROR("nav", "{}: bake failed while compacting the voxels", name);
        return false;
    }
    // Later stages read only the compact field, so the voxel columns are freed now to lower peak
    // memory.
    solid.reset();
    // Erosion comes before partitioning so that polygon edges already lie where the agent's centre
    // may go, and queries can treat it as a point. The regions are grown from the distance field,
    // which must therefore exist first. The border is 0 because a single tile has no neighbours to
    // match.
    if ((cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *open)) ||
        !rcBuildDistanceField(&ctx, *open) ||
        !rcBuildRegions(&ctx, *open, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        ASH_LOG_ERROR("nav", "{}: bake failed while building regions", name);
        return false;
    }

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *open, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        ASH_LOG_ERROR("nav", "{}: bake failed while tracing contours", name);
        return false;
    }
    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) {
        ASH_LOG_ERROR("nav", "{}: bake failed while building polygons", name);
        return false;
    }
    // Recast reports success for an empty result, so it is caught here, where the message can name
    // the settings that removed the ground.
    if (polys->npolys == 0) {
        ASH_LOG_ERROR("nav",
                      "{}: no walkable ground left after the slope ({} deg), clearance ({} m) and radius ({} m) "
                      "tests; every path query will fail",
                      name, s.maxSlopeDegrees, s.agentHeight, s.agentRadius);
        return false;
    }
    // Adds height detail sampled from the compact field, which is why that field is kept alive
    // until this point.
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *open, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        ASH_LOG_ERROR("nav", "{}: bake failed while sampling ground heights", name);
        return false;
    }
    // Recast leaves the flags at zero, and the filter passes only polygons sharing a bit with its
    // include flags. They must be set before packing, which copies them.
    for (int i = 0; i < polys->npolys; ++i)
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? nav_detail::kWalkFlag : 0;

    // Only borrows the arrays of polys and detail, so both must live until dtCreateNavMeshData has
    // copied them into one block.
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour takes the agent's dimensions in metres, so the original settings go in here rather
    // than the cell counts.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    for (int k = 0; k < 3; ++k) {
        params.bmin[k] = polys->bmin[k];
        params.bmax[k] = polys->bmax[k];
    }
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The bounding-volume tree spares box searches, such as snapping a point to the mesh, from
    // testing every polygon.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        ASH_LOG_ERROR("nav", "{}: bake failed while packing {} polygons and {} vertices (at most 65534)", name,
                      polys->npolys, polys->nverts);
        return false;
    }
    // This form of init makes a single-tile mesh. With DT_TILE_FREE_DATA the mesh frees the packed
    // block when it is destroyed.
    std::unique_ptr<dtNavMesh, nav_detail::NavMeshDeleter> mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);  // ownership passes to the mesh only on success
        ASH_LOG_ERROR("nav", "{}: bake failed while loading the packed mesh", name);
        return false;
    }
    // The query keeps a raw pointer to the mesh, so the mesh must outlive it. Both here and in
    // NavMeshState the mesh is declared first and therefore destroyed last.
    std::unique_ptr<dtNavMeshQuery, nav_detail::NavQueryDeleter> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), nav_detail::kMaxSearchNodes))) {
        ASH_LOG_ERROR("nav", "{}: out of memory for the path search", name);
        return false;
    }
    // The state is first written here, after every stage has succeeded, so a failure cannot leave
    // it half filled. Moving the owners does not move the objects, so the query's pointer stays
    // valid.
    impl.mesh = std::move(mesh);
    impl.query = std::move(query);
    impl.filter.setIncludeFlags(nav_detail::kWalkFlag);
    impl.filter.setExcludeFlags(0);
    impl.polygonCount = polys->npolys;
    return true;
}

}  // namespace

// Fills in the settings and search distances even when the bake then fails. The settings are
// checked here as well because the reach distance divides by cellSize: a 0.5 m radius with 0.2 m
// cells gives (3 + 2) x 0.2 = 1 m.
std::shared_ptr<const NavMesh> NavMesh::Bake(const NavGeometry& geometry, const NavBakeSettings& settings,
                                             std::string_view name) {
    const std::string label = name.empty() ? std::string("navmesh") : std::string(name);
    const auto started = std::chrono::steady_clock::now();
    auto impl = std::make_unique<nav_detail::NavMeshState>();
    impl->settings = settings;
    // A 0.5 m radius with 0.2 m cells searches 1.2 m to each side.
    const float horizontal = 2.f * settings.agentRadius + settings.cellSize;
    impl->pathExtents = {horizontal, settings.agentHeight, horizontal};
    // Ground next to walls is eroded by the radius in whole cells, and the last cell before a drop is lost
    // to the ledge filter: a target standing there is as reached as it can be.
    if (!CheckSettings(settings))
        impl->reachDistance = (CeilCells(settings.agentRadius, settings.cellSize) + 2) * settings.cellSize;
    // On failure the reason is already logged, and the state goes on as an empty mesh.
    if (BakeInto(*impl, geometry, settings, label)) {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        ASH_LOG_DEBUG("nav", "{}: baked {} polygons from {} triangles in {:.1f} ms", label, impl->polygonCount,
                      geometry.TriangleCount(), ms);
    }
    // The constructor is private, so std::make_shared cannot reach it.
    return std::shared_ptr<const NavMesh>(new NavMesh(std::move(impl)));
}

}  // namespace ash
