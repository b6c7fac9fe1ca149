// Navigation on Recast (mesh building) and Detour (queries, crowd of agents).
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/nav/NavBackend.h"
#include "engine/physics/DebugDraw.h"

namespace eng {
namespace {

// MakeTileData puts this on walkable polygons and Build makes filter_ ask for it; a polygon left
// with flag 0 is passed over by the searches.
constexpr unsigned short kWalkFlag = 1;
// Limits both the polygons and the corners CalculatePath handles. A longer route is cut off, its
// last polygon is then not the goal's, and the path is reported as incomplete.
constexpr int kMaxPathPolys = 256;
// How far around a point to look for the mesh when placing agents and path ends.
const float kSearchExtents[3] = {2.f, 4.f, 2.f};

// Ground outline (x, y, z triples) of a box grown by `margin`: the convex hull of its corners,
// each widened to an octagon that holds a circle of that radius.
std::vector<float> Footprint(const NavObstacleBox& b, float margin) {
    std::vector<glm::vec2> pts;
    // An octagon's sides lie nearer its middle than its corners do, by cos(22.5 degrees) = 0.924.
    // Dividing by that makes the sides touch the margin circle: a margin of 0.4 puts the corners
    // at 0.433.
    const float r = margin / std::cos(glm::pi<float>() / 8.f);
    // All eight corners count, since a tilted box may reach furthest with any of them. Bits 0, 1
    // and 2 of i pick the x, y and z side, so i = 5 is (+1, -1, +1). That makes 64 ground points.
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f);
        const Vec3 p = b.center + b.rotation * (corner * b.halfExtents);
        for (int k = 0; k < 8; ++k) {
            const float a = glm::pi<float>() / 4.f * float(k);
            pts.emplace_back(p.x + r * std::cos(a), p.z + r * std::sin(a));
        }
    }
    // Monotone chain.
    std::sort(pts.begin(), pts.end(),
              [](const glm::vec2& a, const glm::vec2& c) { return a.x < c.x || (a.x == c.x && a.y < c.y); });
    // Positive when o, a, c turn counter-clockwise in (x, z). The loops below also drop the middle
    // point at zero, which removes points on a straight side and the doubles that an upright box's
    // top and bottom corners give.
    const auto cross = [](const glm::vec2& o, const glm::vec2& a, const glm::vec2& c) {
        return (a.x - o.x) * (c.y - o.y) - (a.y - o.y) * (c.x - o.x);
    };
    std::vector<glm::vec2> hull(pts.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // Comes back from the second-last point to the first. upperStart keeps the pops from eating
    // into the finished lower chain.
    for (size_t i = pts.size() - 1, upperStart = k + 1; i-- > 0;) {
        while (k >= upperStart && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // The way back ends on the starting point, which is already hull[0], so the last entry goes.
    hull.resize(k > 0 ? k - 1 : 0);
    std::vector<float> out;
    // The height only fills the triple; Mark passes the vertical range separately.
    for (const glm::vec2& h : hull) out.insert(out.end(), {h.x, b.center.y, h.y});
    return out;
}

template <typename T, void (*Free)(T*)>
struct Deleter {
    // Recast and Detour objects must go back through the library's matching free function, not
    // through delete.
    void operator()(T* p) const { Free(p); }
};
template <typename T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Deleter<T, Free>>;

// Keeps the level in forms that depend on one another: voxel cells per tile, the Detour mesh made
// from them, and the query and crowd that read that mesh. Build makes them all; SetObstacles goes
// back to the cells, cuts the obstacles out and swaps the tiles that came out different. nav_,
// query_ and crowd_ are set together at the end of a successful Build and reset together in Clear,
// so testing one of them tells whether there is a mesh.
class RecastNavBackend final : public INavBackend {
public:
    bool Build(const NavGeometry& g, const NavBuildSettings& s, std::string& error) override;
    bool HasMesh() const override { return nav_ != nullptr; }
    void Clear() override;
    bool SamplePosition(const Vec3& point, float maxDistance, Vec3& onMesh) const override;
    bool CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners, bool& complete) const override;
    void SetObstacles(const std::vector<NavObstacleBox>& boxes) override;
    int AddAgent(const Vec3& position, const NavAgentParams& params) override;
    void RemoveAgent(int id) override;
    void SetAgentParams(int id, const NavAgentParams& params) override;
    bool SetAgentTarget(int id, const Vec3& target, Vec3& onMesh) override;
    void ResetAgentTarget(int id) override;
    NavAgentState AgentState(int id) const override;
    void Update(float dt) override;
    void DrawPolygons(IDebugLineSink& sink) const override;

private:
    dtCrowdAgentParams CrowdParams(const NavAgentParams& p) const;
    bool Nearest(const Vec3& p, const float* extents, dtPolyRef& ref, float* out) const;
    struct Tile;
    struct Cut {
        std::vector<float> outline;
        // Heights of the box's lowest and highest corner; Mark takes the agent's height off the
        // lower one.
        float minY, maxY;
    };
    std::vector<Cut> Cuts(const std::vector<NavObstacleBox>& boxes) const;
    // The tile's cells as built, less what the cuts take.
    void Mark(Tile& t, const std::vector<Cut>& cuts) const;
    // Regions to detour tile from the tile's cells as they stand.
    bool MakeTileData(Tile& t, unsigned char*& data, int& dataSize, std::string& error);

    // query_ and crowd_ hold plain pointers to this mesh. Members are destroyed in reverse order,
    // so it has to stay declared before them.
    Owned<dtNavMesh, dtFreeNavMesh> nav_;
    Owned<dtNavMeshQuery, dtFreeNavMeshQuery> query_;
    Owned<dtCrowd, dtFreeCrowd> crowd_;
    dtQueryFilter filter_;
    // The largest radius the crowd was started for; CrowdParams cuts larger agents down to it.
    float maxAgentRadius_ = 0;
    // The level in square tiles, each keeping its voxel cells (with a border of its neighbours'
    // cells) so that an obstacle's change makes again only the tiles whose cells it changed.
    struct Tile {
        int x = 0, y = 0;
        rcConfig cfg{};
        // Its areas array is working space: Mark rewrites it from baseAreas before polygons are
        // made from it.
        Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf;
        std::vector<unsigned char> baseAreas;  // with nothing cut out
        std::vector<unsigned char> madeFrom;   // the areas its loaded polygons were made from
    };
    std::vector<Tile> tiles_;
    NavBuildSettings settings_;
};

// Cells a side of a tile: chapter levels span a few tiles, a door touches one or two.
constexpr int kTileCells = 64;

// The crowd and the query point into the mesh, so they go first. Agent ids handed out earlier mean
// nothing afterwards, since they are slots of the crowd freed here.
void RecastNavBackend::Clear() {
    crowd_.reset();
    query_.reset();
    nav_.reset();
    tiles_.clear();
}

// Works in three passes: voxelise the colliders tile by tile into tiles_, cut out the starting
// obstacles and make polygons, then start the query and the crowd. The new mesh stays in locals
// until the last step has worked, so a failure leaves HasMesh false; the former mesh is gone by
// then.
bool RecastNavBackend::Build(const NavGeometry& g, const NavBuildSettings& s, std::string& error) {
    Clear();
    const int nverts = int(g.vertices.size());
    const int ntris = int(g.triangles.size() / 3);
    if (nverts == 0 || ntris == 0) {
        error = "no static colliders to walk on";
        return false;
    }
    std::vector<float> verts(size_t(nverts) * 3);
    for (int i = 0; i < nverts; ++i) {
        verts[size_t(i) * 3 + 0] = g.vertices[size_t(i)].x;
        verts[size_t(i) * 3 + 1] = g.vertices[size_t(i)].y;
        verts[size_t(i) * 3 + 2] = g.vertices[size_t(i)].z;
    }
    const int* tris = g.triangles.data();

    rcConfig cfg{};
    cfg.cs = std::max(s.cellSize, 0.01f);
    cfg.ch = std::max(s.cellHeight, 0.01f);
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Each is rounded against the agent, so the mesh never promises more room than there is. A
    // height of 1.75 with 0.1 cells asks for 18 cells of headroom, a climb of 0.45 allows 4, and a
    // radius of 0.5 with 0.2 cells takes 3.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(12.f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // The setting is the side of a square, Recast wants its area in cells: a size of 1 with 0.25
    // cells is 4 a side, so the limit is 16.
    const int minCells = std::max(1, int(s.minRegionSize / cfg.cs));
    cfg.minRegionArea = minCells * minCells;
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.f;
    cfg.detailSampleMaxError = cfg.ch;
    cfg.tileSize = kTileCells;
    // Without a border of neighbouring cells, erosion would treat each tile seam as a wall and
    // leave a gap there. The border must be wider than the eroded radius: a radius of 3 cells
    // gives 6, and a grid of 64 + 2 * 6 = 76 cells a side.
    cfg.borderSize = cfg.walkableRadius + 3;
    rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
    int gw = 0, gh = 0;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &gw, &gh);
    // Rounded up so that a part tile at the far edge is covered: 130 cells need 3 tiles.
    const int tw = (gw + kTileCells - 1) / kTileCells, th = (gh + kTileCells - 1) / kTileCells;
    settings_ = s;

    std::vector<unsigned char> areas(size_t(ntris), 0);
    rcContext ctx(false);
    // Leaves 0 on triangles steeper than the slope limit. The test reads the normal's y, so a
    // floor wound the wrong way faces down and does not count as walkable either.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris, ntris, areas.data());
    const float tileSize = float(kTileCells) * cfg.cs, border = float(cfg.borderSize) * cfg.cs;
    for (int ty = 0; ty < th; ++ty)
        for (int tx = 0; tx < tw; ++tx) {
            Tile t;
            t.x = tx;
            t.y = ty;
            t.cfg = cfg;
            t.cfg.width = t.cfg.height = kTileCells + cfg.borderSize * 2;
            // Only x and z are narrowed to the tile; y keeps the level's full range. With 0.2
            // cells and a border of 6, tile 0 runs from -1.2 to 14.0 past the level's low corner,
            // of which 0 to 12.8 is its own.
            t.cfg.bmin[0] = cfg.bmin[0] + float(tx) * tileSize - border;
            t.cfg.bmin[2] = cfg.bmin[2] + float(ty) * tileSize - border;
            t.cfg.bmax[0] = cfg.bmin[0] + float(tx + 1) * tileSize + border;
            t.cfg.bmax[2] = cfg.bmin[2] + float(ty + 1) * tileSize + border;
            Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
            if (!rcCreateHeightfield(&ctx, *solid, t.cfg.width, t.cfg.height, t.cfg.bmin, t.cfg.bmax, cfg.cs, cfg.ch)) {
                error = "the level is too large for the voxel grid";
                return false;
            }
            // Each tile is given the whole level's triangles and Recast clips them to its bounds,
            // so the work grows with tiles times triangles.
            if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris, areas.data(), ntris, *solid,
                                      cfg.walkableClimb)) {
                error = "the colliders could not be voxelised";
                return false;
            }
            // The order matters: the first filter makes low steps and kerbs walkable again and
            // would undo the ledge filter if it ran after it. The last one drops floors with too
            // little headroom.
            rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
            rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
            rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
            t.chf.reset(rcAllocCompactHeightfield());
            // Erosion pulls the floor back from walls by the agent's radius. Obstacles are not in
            // the cells yet, which is why Footprint has to grow them by that radius itself.
            if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *t.chf) ||
                !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *t.chf)) {
                error = "walkable regions could not be built";
                return false;
            }
            // A tile without one walkable cell gets no entry, so SetObstacles never visits it.
            if (t.chf->spanCount == 0) continue;
            // Copied after erosion and before any obstacle is cut, so that Mark can always start
            // again from here.
            t.baseAreas.assign(t.chf->areas, t.chf->areas + t.chf->spanCount);
            tiles_.push_back(std::move(t));
        }

    // Room for more polygons than the first build made: cut-outs split them.
    dtNavMeshParams np{};
    rcVcopy(np.orig, cfg.bmin);
    np.tileWidth = tileSize;
    np.tileHeight = tileSize;
    // Tile and polygon numbers share 22 bits of Detour's default 32-bit reference. A level of 3 by
    // 2 tiles takes 3 bits, giving 8 tile slots and 2^19 polygons a tile; at the cap of 14 bits it
    // is 16384 slots and 256 polygons.
    int tileBits = 0;
    while ((1 << tileBits) < tw * th) ++tileBits;
    tileBits = std::min(tileBits, 14);
    np.maxTiles = 1 << tileBits;
    np.maxPolys = 1 << (22 - tileBits);
    Owned<dtNavMesh, dtFreeNavMesh> nav(dtAllocNavMesh());
    if (dtStatusFailed(nav->init(&np))) {
        Clear();
        error = "the navigation data could not be loaded";
        return false;
    }
    bool any = false;
    // Obstacles present at load are cut into the first polygons, with no second pass over the
    // tiles.
    const std::vector<Cut> cuts = Cuts(g.obstacles);
    for (Tile& t : tiles_) {
        Mark(t, cuts);
        unsigned char* data = nullptr;
        int dataSize = 0;
        std::string tileError;
        // One tile's failure does not stop the build, and its message is dropped. The tile stays
        // in tiles_: if an obstacle covers all of it now, SetObstacles can give it polygons once
        // the obstacle moves off.
        if (!MakeTileData(t, data, dataSize, tileError)) continue;  // nothing walkable on this tile
        // With this flag the mesh owns and frees the buffer, but only once addTile has succeeded;
        // after a failure it is still ours to free.
        if (dtStatusFailed(nav->addTile(data, dataSize, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            Clear();
            error = "the navigation data could not be loaded";
            return false;
        }
        any = true;
    }
    if (!any) {
        Clear();
        error = "nothing is walkable for an agent of this size (floors too small, too steep or too low)";
        return false;
    }
    Owned<dtNavMeshQuery, dtFreeNavMeshQuery> query(dtAllocNavMeshQuery());
    Owned<dtCrowd, dtFreeCrowd> crowd(dtAllocCrowd());
    // Leaves room for agents wider than the one the mesh is built for: a radius of 0.4 gives the
    // floor of 2, a radius of 1 gives 3.
    maxAgentRadius_ = std::max(s.agentRadius * 3.f, 2.f);
    // 4096 is the number of nodes one search may open; a search that runs out ends with a partial
    // path.
    if (dtStatusFailed(query->init(nav.get(), 4096)) ||
        !crowd->init(std::max(s.maxAgents, 1), maxAgentRadius_, nav.get())) {
        Clear();
        error = "the path finder could not start";
        return false;
    }
    filter_.setIncludeFlags(kWalkFlag);
    filter_.setExcludeFlags(0);
    // Moving the owners does not move the objects, so the mesh pointer given to the query and the
    // crowd above stays good.
    nav_ = std::move(nav);
    query_ = std::move(query);
    crowd_ = std::move(crowd);
    return true;
}

// Turns the cells, as Mark left them, into regions, outlines, polygons and last a Detour tile. On
// true the caller owns data and must pass it to addTile or free it; on false there is no buffer to
// free.
bool RecastNavBackend::MakeTileData(Tile& t, unsigned char*& data, int& dataSize, std::string& error) {
    rcContext ctx(false);
    rcCompactHeightfield& chf = *t.chf;
    // Noted before any step can fail, so a tile that yields nothing is not tried again until its
    // cells change.
    t.madeFrom.assign(chf.areas, chf.areas + chf.spanCount);
    const rcConfig& cfg = t.cfg;
    if (!rcBuildDistanceField(&ctx, chf) ||
        !rcBuildRegions(&ctx, chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "walkable regions could not be built";
        return false;
    }
    Owned<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    Owned<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!rcBuildContours(&ctx, chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) ||
        !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        error = "the walkable outline could not be turned into polygons";
        return false;
    }
    if (pmesh->npolys == 0) {
        error = "nothing is walkable for an agent of this size (floors too small, too steep or too low)";
        return false;
    }
    // Detour's filter looks at flags, which Recast leaves at 0, so the walkable area has to be
    // translated here.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    const NavBuildSettings& s = settings_;
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts of the same names in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    // The place in the grid that Build laid out from the level's low corner; SetObstacles finds
    // the tile again by the same pair.
    params.tileX = t.x;
    params.tileY = t.y;
    // The tile keeps its bounds (less the border) whatever is cut out of it.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        error = "the navigation data could not be made (too many polygons?)";
        return false;
    }
    return true;
}

// Gives one cut per box, whichever tiles it touches, so the outlines are worked out once and
// shared by all tiles.
std::vector<RecastNavBackend::Cut> RecastNavBackend::Cuts(const std::vector<NavObstacleBox>& boxes) const {
    std::vector<Cut> cuts;
    for (const NavObstacleBox& b : boxes) {
        // The range starts at the centre and widens over the rotated corners, because a tilted box
        // stands higher than its half extents say.
        Cut c{Footprint(b, settings_.agentRadius), b.center.y, b.center.y};
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f);
            const float y = b.center.y + (b.rotation * (corner * b.halfExtents)).y;
            c.minY = std::min(c.minY, y);
            c.maxY = std::max(c.maxY, y);
        }
        cuts.push_back(std::move(c));
    }
    return cuts;
}

// With a box from 0.5 to 1.5 and an agent 1.8 tall, floors between -1.3 and 1.5 are taken out
// under the outline.
void RecastNavBackend::Mark(Tile& t, const std::vector<Cut>& cuts) const {
    rcContext ctx(false);
    rcCompactHeightfield& chf = *t.chf;
    // Starts from the uncut cells each time, so an obstacle that moved or went away gives its
    // floor back.
    std::copy(t.baseAreas.begin(), t.baseAreas.end(), chf.areas);
    // Floors from an agent's height below the box to its top have it in the way.
    for (const Cut& c : cuts)
        rcMarkConvexPolyArea(&ctx, c.outline.data(), int(c.outline.size() / 3), c.minY - settings_.agentHeight, c.maxY,
                             RC_NULL_AREA, chf);
}

// Takes the full list of obstacles, not a change to it: a box left out is no longer cut. The cheap
// marking runs on each tile, the costly polygon step only where cells differ from madeFrom.
void RecastNavBackend::SetObstacles(const std::vector<NavObstacleBox>& boxes) {
    if (!nav_) return;
    const std::vector<Cut> cuts = Cuts(boxes);
    for (Tile& t : tiles_) {
        rcCompactHeightfield& chf = *t.chf;
        Mark(t, cuts);
        // A tile none of whose cells changed keeps its polygons, and agents on it their paths.
        if (std::equal(t.madeFrom.begin(), t.madeFrom.end(), chf.areas) && t.madeFrom.size() == size_t(chf.spanCount))
            continue;
        unsigned char* data = nullptr;
        int dataSize = 0;
        std::string error;
        const bool made = MakeTileData(t, data, dataSize, error);
        // The crowd sees the tile's polygons gone and re-plans the agents whose way crossed it.
        nav_->removeTile(nav_->getTileRefAt(t.x, t.y, 0), nullptr, nullptr);
        // The old tile has to be out first, since Detour refuses a second one at the same place.
        // If nothing could be made, the place stays empty and is a hole in the mesh.
        if (made && dtStatusFailed(nav_->addTile(data, dataSize, DT_TILE_FREE_DATA, 0, nullptr))) dtFree(data);
    }
}

// extents are half sizes: kSearchExtents reaches 4 up and 4 down. Detour reports success even when
// it finds no polygon, so ref must be tested as well.
bool RecastNavBackend::Nearest(const Vec3& p, const float* extents, dtPolyRef& ref, float* out) const {
    if (!query_) return false;
    const float pos[3] = {p.x, p.y, p.z};
    ref = 0;
    return dtStatusSucceed(query_->findNearestPoly(pos, extents, &filter_, &ref, out)) && ref != 0;
}

bool RecastNavBackend::SamplePosition(const Vec3& point, float maxDistance, Vec3& onMesh) const {
    const float e[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref;
    float out[3];
    if (!Nearest(point, e, ref, out)) return false;
    onMesh = Vec3(out[0], out[1], out[2]);
    // The search covers a cube, whose corners lie beyond maxDistance: with 2, a hit offset by
    // (1.5, 1.5, 0) is 2.12 away and refused. onMesh has been written by then even though the
    // result is false.
    return glm::distance(onMesh, point) <= maxDistance;
}

// Both ends are first moved onto the mesh, so corners start there and not exactly at from. A true
// result may still be a path that stops short; complete tells the two apart.
bool RecastNavBackend::CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners,
                                     bool& complete) const {
    corners.clear();
    complete = false;
    dtPolyRef startRef, endRef;
    float start[3], end[3];
    if (!Nearest(from, kSearchExtents, startRef, start) || !Nearest(to, kSearchExtents, endRef, end)) return false;
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    // An unreachable goal is no failure for Detour: it gives the polygons leading to the nearest
    // point its search found.
    if (dtStatusFailed(query_->findPath(startRef, endRef, start, end, &filter_, polys, &npolys, kMaxPathPolys)) ||
        npolys == 0)
        return false;
    float last[3];
    dtVcopy(last, end);
    if (polys[npolys - 1] != endRef) {
        // Unreachable: go as near as the last polygon allows.
        query_->closestPointOnPoly(polys[npolys - 1], end, last, nullptr);
    } else {
        complete = true;
    }
    float straight[kMaxPathPolys * 3];
    int n = 0;
    // Pulls the chain of polygons tight, keeping just the points where the way bends, plus its
    // ends.
    query_->findStraightPath(start, last, polys, npolys, straight, nullptr, nullptr, &n, kMaxPathPolys);
    for (int i = 0; i < n; ++i) corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    return !corners.empty();
}

dtCrowdAgentParams RecastNavBackend::CrowdParams(const NavAgentParams& p) const {
    dtCrowdAgentParams c{};
    // The crowd sized its searches for maxAgentRadius_ at the start, so a larger radius is cut
    // down. This radius does not change the mesh, which was eroded by the build's radius.
    c.radius = std::min(p.radius, maxAgentRadius_);
    c.height = p.height;
    c.maxAcceleration = p.acceleration;
    c.maxSpeed = p.speed;
    // Ranges grow with the agent: a radius of 0.5 looks 6 units around for others and 15 ahead for
    // shortcuts.
    c.collisionQueryRange = c.radius * 12.f;
    c.pathOptimizationRange = c.radius * 30.f;
    c.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    c.obstacleAvoidanceType = 0;
    c.separationWeight = 2.f;
    return c;
}

// Places the agent on the nearest mesh point, not exactly at position. The result is -1 without a
// mesh, with no floor close enough or when the crowd is full.
int RecastNavBackend::AddAgent(const Vec3& position, const NavAgentParams& params) {
    if (!crowd_) return -1;
    dtPolyRef ref;
    float at[3];
    if (!Nearest(position, kSearchExtents, ref, at)) return -1;
    const dtCrowdAgentParams c = CrowdParams(params);
    return crowd_->addAgent(at, &c);
}

void RecastNavBackend::RemoveAgent(int id) {
    // Frees the slot for a later AddAgent, so an id kept after this may come to mean another
    // agent.
    if (crowd_ && id >= 0) crowd_->removeAgent(id);
}

void RecastNavBackend::SetAgentParams(int id, const NavAgentParams& params) {
    if (!crowd_ || id < 0) return;
    const dtCrowdAgentParams c = CrowdParams(params);
    crowd_->updateAgentParameters(id, &c);
}

// Only files the request; the path is found during later calls of Update, and AgentState shows it
// as pending until then. onMesh receives the point really aimed for, which can differ from target.
bool RecastNavBackend::SetAgentTarget(int id, const Vec3& target, Vec3& onMesh) {
    if (!crowd_ || id < 0) return false;
    dtPolyRef ref;
    float at[3];
    if (!Nearest(target, kSearchExtents, ref, at)) return false;
    onMesh = Vec3(at[0], at[1], at[2]);
    return crowd_->requestMoveTarget(id, ref, at);
}

void RecastNavBackend::ResetAgentTarget(int id) {
    if (crowd_ && id >= 0) crowd_->resetMoveTarget(id);
}

NavAgentState RecastNavBackend::AgentState(int id) const {
    NavAgentState s;
    if (!crowd_ || id < 0) return s;
    const dtCrowdAgent* a = crowd_->getAgent(id);
    // Slots outlive their agents, so a pointer alone does not prove that the id is in use.
    if (!a || !a->active) return s;
    s.valid = true;
    s.position = Vec3(a->npos[0], a->npos[1], a->npos[2]);
    s.velocity = Vec3(a->vel[0], a->vel[1], a->vel[2]);
    s.pathPending = a->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                    a->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                    a->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    s.hasPath = a->targetState == DT_CROWDAGENT_TARGET_VALID;
    s.partial = a->partial;
    if (s.hasPath) {
        // Along the corners the crowd keeps ahead of the agent, then straight on to the target.
        Vec3 at = s.position;
        // An estimate, as the crowd knows just the next few corners. Corners 3 and then 4 units
        // on, with the target 5 past the last, give 12; bends beyond the known corners are not
        // counted.
        float d = 0;
        bool reachedEnd = false;
        for (int i = 0; i < a->ncorners; ++i) {
            const Vec3 c(a->cornerVerts[i * 3], a->cornerVerts[i * 3 + 1], a->cornerVerts[i * 3 + 2]);
            d += glm::distance(at, c);
            at = c;
            // This corner is the end of the path, so no straight stretch may be added after it.
            if (a->cornerFlags[i] & DT_STRAIGHTPATH_END) reachedEnd = true;
        }
        if (!reachedEnd) d += glm::distance(at, Vec3(a->targetPos[0], a->targetPos[1], a->targetPos[2]));
        s.remainingDistance = d;
    }
    return s;
}

// Moves the agents and also advances their path requests and re-planning, so without these calls a
// pending path stays pending.
void RecastNavBackend::Update(float dt) {
    if (crowd_) crowd_->update(dt, nullptr);
}

void RecastNavBackend::DrawPolygons(IDebugLineSink& sink) const {
    if (!nav_) return;
    const dtNavMesh& nav = *nav_;
    for (int t = 0; t < nav.getMaxTiles(); ++t) {
        const dtMeshTile* tile = nav.getTile(t);
        // The loop runs over slots, and those without a loaded tile have no header.
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            for (int j = 0; j < poly.vertCount; ++j) {
                const float* a = &tile->verts[poly.verts[j] * 3];
                // The remainder joins the last corner back to the first. An edge shared by two
                // polygons is drawn once from each.
                const float* b = &tile->verts[poly.verts[(j + 1) % poly.vertCount] * 3];
                // Outer edges darker than the edges between polygons.
                const Color c = poly.neis[j] == 0 ? debugcolors::kNavEdge : debugcolors::kNavPolygon;
                sink.Line(Vec3(a[0], a[1], a[2]), Vec3(b[0], b[1], b[2]), c);
            }
        }
    }
}

}  // namespace

// The class is hidden in this file, so callers get to it through INavBackend alone.
std::unique_ptr<INavBackend> MakeRecastNavBackend() { return std::make_unique<RecastNavBackend>(); }

}  // namespace eng
