// Obstacles cut out of the nav mesh: agents route around them, stop short when there is no way
// round, and walk on once the obstacle goes or moves aside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/nav/NavBackend.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"

using eng::Vec3;

namespace {

// A 20 x 20 m floor (top at y = 0) with a wall along z = 0 and a 2 m doorway at x in [-1, 1].
// The wall runs out to |x| = wallEnd: short of the floor's edge there is a long way round.
class DoorwayFixture : public ::testing::Test {
protected:
    void Build(float wallEnd) {
        Solid("floor", {0, -0.5f, 0}, {20, 1, 20});
        const float half = (wallEnd - 1.f) * 0.5f;
        Solid("wallL", {-1.f - half, 1, 0}, {2 * half, 2, 0.5f});
        Solid("wallR", {1.f + half, 1, 0}, {2 * half, 2, 0.5f});
        // The door's own collider sits in the doorway too: only its obstacle may close it.
        door = Solid("door", {0, 1, 0}, {2, 2, 0.2f});
        obstacle = door->AddComponent<eng::NavMeshObstacle>();
        obstacle->size = {2, 2, 0.2f};
    }
    eng::GameObject* Solid(const std::string& name, Vec3 pos, Vec3 size) {
        auto* go = w.Create(name);
        go->transform().SetPosition(pos);
        go->AddComponent<eng::BoxCollider>()->size = size;
        return go;
    }
    eng::NavMeshAgent* Agent(Vec3 pos) {
        auto* go = w.Create("ghoul");
        go->transform().SetPosition(pos);
        return go->AddComponent<eng::NavMeshAgent>();
    }
    static bool InDoorway(const Vec3& p) { return std::abs(p.x) < 1.f && std::abs(p.z) < 0.3f; }
    static float Flat(const Vec3& a, const Vec3& b) { return glm::distance(Vec3(a.x, 0, a.z), Vec3(b.x, 0, b.z)); }

    // Runs `seconds`, noting how far out the agent went and whether it went through the doorway.
    void Walk(eng::NavMeshAgent* a, double seconds) {
        for (double t = 0; t < seconds; t += w.dt) {
            w.Step();
            const Vec3 p = a->transform().position();
            widest = std::max(widest, std::abs(p.x));
            throughDoorway = throughDoorway || InDoorway(p);
        }
    }

    test::TestWorld w;
    eng::GameObject* door = nullptr;
    eng::NavMeshObstacle* obstacle = nullptr;
    float widest = 0;
    bool throughDoorway = false;
};

TEST_F(DoorwayFixture, OpenDoorwayIsTheShortWay) {
    Build(6);
    obstacle->SetEnabled(false);
    auto* a = Agent({0, 0, -4});
    const Vec3 goal(0, 0, 4);
    ASSERT_TRUE(a->SetDestination(goal));
    Walk(a, 4);
    EXPECT_TRUE(throughDoorway);
    EXPECT_LT(widest, 1.f);
    EXPECT_LT(Flat(a->transform().position(), goal), 0.1f);
}

TEST_F(DoorwayFixture, ClosedDoorwaySendsTheAgentTheLongWay) {
    Build(6);
    auto* a = Agent({0, 0, -4});
    const Vec3 goal(0, 0, 4);
    eng::NavMeshPath path;
    ASSERT_TRUE(eng::NavMesh::CalculatePath({0, 0, -4}, goal, path));
    EXPECT_EQ(path.status, eng::NavMeshPathStatus::Complete);
    ASSERT_TRUE(a->SetDestination(goal));
    Walk(a, 12);
    EXPECT_FALSE(throughDoorway);
    EXPECT_GT(widest, 6.f) << "went round the end of the wall";
    EXPECT_LT(Flat(a->transform().position(), goal), 0.1f);
}

// Corners of the way from `from` to `to` as the mesh stands.
std::vector<Vec3> Corners(const Vec3& from, const Vec3& to) {
    eng::NavMeshPath path;
    EXPECT_TRUE(eng::NavMesh::CalculatePath(from, to, path));
    return path.corners;
}

// An obstacle moving far from an agent's way leaves the way as it was, however it moves.
TEST_F(DoorwayFixture, FarObstacleLeavesThePathAlone) {
    Build(6);
    obstacle->SetEnabled(false);
    auto* crate = Solid("crate", {7, 0.5f, 7}, {1, 1, 1});
    crate->AddComponent<eng::NavMeshObstacle>()->size = {1, 1, 1};
    const Vec3 from(0, 0, -4), to(0, 0, 4);
    w.Step();
    const std::vector<Vec3> before = Corners(from, to);
    ASSERT_GE(before.size(), 2u);
    for (const Vec3& at : {Vec3(7.01f, 0.5f, 7), Vec3(7, 0.5f, -7), Vec3(-7, 0.5f, 7)}) {
        crate->transform().SetPosition(at);
        for (int i = 0; i < 30; ++i) w.Step();
        const std::vector<Vec3> now = Corners(from, to);
        ASSERT_EQ(now.size(), before.size()) << at.x << ", " << at.z;
        for (size_t i = 0; i < now.size(); ++i) EXPECT_LT(glm::distance(now[i], before[i]), 1e-4f) << i;
    }
}

// A door shut, opened and shut again: the mesh made for the second closing is the first one's.
TEST_F(DoorwayFixture, ReclosedDoorGivesTheSameLongWay) {
    Build(6);
    const Vec3 from(0, 0, -4), to(0, 0, 4);
    w.Step();
    const std::vector<Vec3> shut = Corners(from, to);
    ASSERT_GT(shut.size(), 2u) << "round the end of the wall";
    obstacle->SetEnabled(false);
    for (int i = 0; i < 30; ++i) w.Step();
    EXPECT_LT(Corners(from, to).size(), shut.size()) << "straight through";
    obstacle->SetEnabled(true);
    for (int i = 0; i < 30; ++i) w.Step();
    const std::vector<Vec3> again = Corners(from, to);
    ASSERT_EQ(again.size(), shut.size());
    for (size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i], shut[i]) << i;
}

// Cuts are made when the mesh is next read: a door opened and shut again unseen leaves the way
// of the shut door, and one opened unseen is open at the next read.
TEST_F(DoorwayFixture, DoorChangedBetweenReadsIsSeenAsItLastStood) {
    Build(6);
    const Vec3 from(0, 0, -4), to(0, 0, 4);
    w.Step();
    const std::vector<Vec3> shut = Corners(from, to);
    obstacle->SetEnabled(false);
    for (int i = 0; i < 30; ++i) w.Step();
    obstacle->SetEnabled(true);
    for (int i = 0; i < 30; ++i) w.Step();
    const std::vector<Vec3> again = Corners(from, to);
    ASSERT_EQ(again.size(), shut.size());
    for (size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i], shut[i]) << i;
    obstacle->SetEnabled(false);
    for (int i = 0; i < 30; ++i) w.Step();
    EXPECT_LT(Corners(from, to).size(), shut.size()) << "straight through";
}

// The doorway closes while the agent is on its way to it: it turns for the long way.
struct CloseCase {
    const char* name;
    Vec3 before;  // where the door stands while the agent sets off
    bool enabledBefore;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class NavObstacleCloses : public DoorwayFixture, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(NavObstacleCloses, AgentHeadingForTheDoorwayReplans) {
    Build(6);
    door->transform().SetPosition(GetParam().before);
    obstacle->SetEnabled(GetParam().enabledBefore);
    auto* a = Agent({0, 0, -5});
    const Vec3 goal(0, 0, 5);
    ASSERT_TRUE(a->SetDestination(goal));
    Walk(a, 0.5);
    ASSERT_LT(widest, 0.5f) << "set off straight for the doorway";
    door->transform().SetPosition({0, 1, 0});
    obstacle->SetEnabled(true);
    Walk(a, 14);
    EXPECT_FALSE(throughDoorway);
    EXPECT_GT(widest, 6.f);
    EXPECT_LT(Flat(a->transform().position(), goal), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Nav, NavObstacleCloses,
                         ::testing::Values(CloseCase{"Enabled", {0, 1, 0}, false},
                                           CloseCase{"MovedIn", {0, 1, -8}, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// With the wall across the whole floor there is no way round: the agent waits at the door and
// goes through once it opens, however it opens.
struct OpenCase {
    const char* name;
    void (*open)(test::TestWorld& w, eng::GameObject& door, eng::NavMeshObstacle& obstacle);
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class NavObstacleOpens : public DoorwayFixture, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(NavObstacleOpens, AgentStopsShortThenWalksThrough) {
    Build(10);
    auto* a = Agent({0, 0, -5});
    const Vec3 goal(0, 0, 5);
    eng::NavMeshPath path;
    ASSERT_TRUE(eng::NavMesh::CalculatePath({0, 0, -5}, goal, path));
    EXPECT_EQ(path.status, eng::NavMeshPathStatus::Partial);
    ASSERT_TRUE(a->SetDestination(goal));
    Walk(a, 10);  // long enough to have come to rest at the door
    const Vec3 waiting = a->transform().position();
    EXPECT_FALSE(throughDoorway);
    EXPECT_LT(waiting.z, -0.3f);
    EXPECT_GT(waiting.z, -1.5f) << "came as near as the closed door lets it";
    EXPECT_LT(glm::length(a->velocity()), 0.05f);

    GetParam().open(w, *door, *obstacle);
    Walk(a, 5);
    EXPECT_TRUE(throughDoorway);
    EXPECT_LT(Flat(a->transform().position(), goal), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Nav, NavObstacleOpens,
                         ::testing::Values(OpenCase{"Disabled", [](test::TestWorld&, eng::GameObject&,
                                                                   eng::NavMeshObstacle& o) { o.SetEnabled(false); }},
                                           OpenCase{"Destroyed", [](test::TestWorld& w, eng::GameObject& d,
                                                                    eng::NavMeshObstacle&) { w.engine.Destroy(&d); }},
                                           OpenCase{"MovedAside",
                                                    [](test::TestWorld&, eng::GameObject& d, eng::NavMeshObstacle&) {
                                                        d.transform().SetPosition({4, 1, 2});
                                                    }},
                                           // A leaf hinged at the doorway's edge, swung open a quarter turn.
                                           OpenCase{"SwungOpen",
                                                    [](test::TestWorld&, eng::GameObject& d, eng::NavMeshObstacle& o) {
                                                        o.center = {1, 0, 0};
                                                        o.size = {2, 2, 0.1f};
                                                        d.transform().SetPosition({-1, 1, 0});
                                                        d.transform().SetEulerAngles({0, 90, 0});
                                                    }}),
                         [](const auto& p) { return std::string(p.param.name); });

// The cut follows the box however it moves: its own fields, or a parent carrying it, with its
// own transform left as it was.
struct FollowCase {
    const char* name;
    void (*move)(eng::Transform& hinge, eng::NavMeshObstacle& obstacle);
};

void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.name; }

class NavObstacleFollows : public DoorwayFixture, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(NavObstacleFollows, DoorwayOpensWhenTheBoxMovesAside) {
    Build(10);
    auto* hinge = w.Create("hinge");
    door->transform().SetParent(&hinge->transform(), true);
    const Vec3 from(0, 0, -5), to(0, 0, 5);
    eng::NavMeshPath path;
    w.Step();
    ASSERT_TRUE(eng::NavMesh::CalculatePath(from, to, path));
    ASSERT_EQ(path.status, eng::NavMeshPathStatus::Partial);
    GetParam().move(hinge->transform(), *obstacle);
    for (int i = 0; i < 30; ++i) w.Step();
    ASSERT_TRUE(eng::NavMesh::CalculatePath(from, to, path));
    EXPECT_EQ(path.status, eng::NavMeshPathStatus::Complete);
}

INSTANTIATE_TEST_SUITE_P(Nav, NavObstacleFollows,
                         ::testing::Values(FollowCase{"ParentMoved",
                                                      [](eng::Transform& h, eng::NavMeshObstacle&) {
                                                          h.SetPosition({4, 0, 2});
                                                      }},
                                           FollowCase{"CentreMoved",
                                                      [](eng::Transform&, eng::NavMeshObstacle& o) {
                                                          o.center = {4, 0, 2};
                                                      }}),
                         [](const auto& p) { return std::string(p.param.name); });

// The real back end, counting the cuts it is asked for.
class CountingBackend : public eng::INavBackend {
public:
    explicit CountingBackend(int& cuts) : cuts_(cuts) {}
    bool Build(const eng::NavGeometry& g, const eng::NavBuildSettings& s, std::string& e) override {
        return inner_->Build(g, s, e);
    }
    bool HasMesh() const override { return inner_->HasMesh(); }
    void Clear() override { inner_->Clear(); }
    bool SamplePosition(const Vec3& p, float d, Vec3& on) const override { return inner_->SamplePosition(p, d, on); }
    bool CalculatePath(const Vec3& a, const Vec3& b, std::vector<Vec3>& c, bool& complete) const override {
        return inner_->CalculatePath(a, b, c, complete);
    }
    void SetObstacles(const std::vector<eng::NavObstacleBox>& boxes) override {
        ++cuts_;
        inner_->SetObstacles(boxes);
    }
    int AddAgent(const Vec3& p, const eng::NavAgentParams& a) override { return inner_->AddAgent(p, a); }
    void RemoveAgent(int id) override { inner_->RemoveAgent(id); }
    void SetAgentParams(int id, const eng::NavAgentParams& a) override { inner_->SetAgentParams(id, a); }
    bool SetAgentTarget(int id, const Vec3& t, Vec3& on) override { return inner_->SetAgentTarget(id, t, on); }
    void ResetAgentTarget(int id) override { inner_->ResetAgentTarget(id); }
    eng::NavAgentState AgentState(int id) const override { return inner_->AgentState(id); }
    void Update(float dt) override { inner_->Update(dt); }
    void DrawPolygons(eng::IDebugLineSink& sink) const override { inner_->DrawPolygons(sink); }

private:
    int& cuts_;
    std::unique_ptr<eng::INavBackend> inner_ = eng::MakeRecastNavBackend();
};

// A door sliding open over `seconds` while the mesh is read every frame is cut out a few times
// on its way, not once a step, and the doorway is open once it has come to rest.
struct SlideCase {
    const char* name;
    double seconds;
    int fewestCuts, mostCuts;
};

void PrintTo(const SlideCase& c, std::ostream* os) { *os << c.name; }

class NavObstacleSlides : public DoorwayFixture, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(NavObstacleSlides, CutAFewTimesOnTheWayAndOnceAtRest) {
    int cuts = 0;
    eng::NavMesh::Get().SetBackend(std::make_unique<CountingBackend>(cuts));
    Build(10);
    const Vec3 from(0, 0, -5), to(0, 0, 5);
    eng::NavMeshPath path;
    w.Step();
    ASSERT_TRUE(eng::NavMesh::CalculatePath(from, to, path));
    ASSERT_EQ(path.status, eng::NavMeshPathStatus::Partial);
    cuts = 0;
    const int frames = std::max(1, int(GetParam().seconds / w.dt + 0.5));
    for (int i = 1; i <= frames; ++i) {
        door->transform().SetPosition({3.f * float(i) / float(frames), 1, 0});
        w.Step();
        ASSERT_TRUE(eng::NavMesh::CalculatePath(from, to, path));
    }
    for (int i = 0; i < 30; ++i) {
        w.Step();
        ASSERT_TRUE(eng::NavMesh::CalculatePath(from, to, path));
    }
    EXPECT_EQ(path.status, eng::NavMeshPathStatus::Complete);
    EXPECT_GE(cuts, GetParam().fewestCuts);
    EXPECT_LE(cuts, GetParam().mostCuts);
}

INSTANTIATE_TEST_SUITE_P(Nav, NavObstacleSlides,
                         ::testing::Values(SlideCase{"AtOnce", 0, 1, 1}, SlideCase{"InASecond", 1.0, 2, 3},
                                           SlideCase{"InThreeSeconds", 3.0, 5, 7}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
