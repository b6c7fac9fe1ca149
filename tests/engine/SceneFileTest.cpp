/*
 * Builds scenes from JSON and checks the objects, components and references that come out, as well
 * as the errors for bad files. One small component has plain fields and the other refers to it, so
 * a load can be checked by following references. Some tests pass the text directly, while others
 * write prefab and scene files to a temporary folder, point the asset root at it and put the old
 * root back at the end. A failed load is expected to leave none of its objects behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "TestWorld.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFile.h"
#include "engine/data/TypeRegistry.h"
#include "tools/SceneLint.h"

namespace {

class Lamp : public eng::Behaviour {
public:
    float intensity = 1;
    std::vector<std::string> tags;
    eng::Ref<eng::GameObject> target;
    // 1 if the target was set when Awake ran, -1 if it was empty, 0 if Awake has not run.
    int awakeSawTargetName = 0;
    void Awake() override { awakeSawTargetName = target ? 1 : -1; }
    static void Describe(eng::TypeBuilder<Lamp>& t) {
        t.Field("intensity", &Lamp::intensity).Field("tags", &Lamp::tags).Field("target", &Lamp::target);
    }
};

// Holds references to a component, while a file gives the id of an object. The loader has to find
// the Lamp on that object, and it is an error if there is none.
class Switchboard : public eng::Behaviour {
public:
    eng::Ref<Lamp> lamp;
    std::vector<eng::Ref<Lamp>> lamps;
    static void Describe(eng::TypeBuilder<Switchboard>& t) {
        t.Field("lamp", &Switchboard::lamp).Field("lamps", &Switchboard::lamps);
    }
};

}  // namespace

ENG_REGISTER_COMPONENT(Lamp)
ENG_REGISTER_COMPONENT(Switchboard)

namespace {

bool Load(const char* text, std::string& error) {
    return eng::SceneFile::LoadJson(eng::ParseJson(text), "test.json", error);
}

// Board comes first and names ids that appear only later in the text, so its references can be
// resolved only once those objects exist. Lamp2 is also inactive and must be found all the same.
TEST(SceneFile, BuildsObjectsFieldsAndReferencesBeforeAwake) {
    test::TestWorld w;
    std::string error;
    ASSERT_TRUE(Load(R"({"objects":[
        {"name":"Board","components":[{"type":"Switchboard","lamp":"#l2","lamps":["#l1","#l2"]}]},
        {"name":"Room","position":[1,2,3],"rotation":[0,90,0],"children":[
            {"name":"Lamp1","id":"l1","tag":"Light","layer":4,"components":[{"type":"Lamp","intensity":2.5,"tags":["a","b"],"target":"#l2"}]},
            {"name":"Lamp2","id":"l2","active":false,"components":[{"type":"Lamp"}]}]}]})",
                     error))
        << error;
    auto* board = w.engine.FindObjectOfType<Switchboard>();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->lamp);
    EXPECT_EQ(board->lamp->name(), "Lamp2");
    ASSERT_EQ(board->lamps.size(), 2u);
    EXPECT_EQ(board->lamps[0]->name(), "Lamp1");
    Lamp* l1 = board->lamps[0].Get();
    EXPECT_FLOAT_EQ(l1->intensity, 2.5f);
    EXPECT_EQ(l1->tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(l1->awakeSawTargetName, 1);  // references were wired before Awake
    EXPECT_EQ(l1->gameObject().tag(), "Light");
    EXPECT_EQ(l1->gameObject().layer(), 4);
    EXPECT_FALSE(board->lamp->gameObject().activeSelf());
    // Lamp1 has no position of its own, so it sits at its parent's origin, and the parent's 90
    // degree turn does not move it away from 1, 2, 3.
    const eng::Vec3 p = l1->transform().position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
}

// An object holding `levels` objects nested one in the other.
const char* DeepText(int levels) {
    // The error table below keeps a bare pointer to one of these texts, so the string must outlive
    // the call. A map does not move its entries when it grows, so earlier pointers stay good.
    static std::map<int, std::string> texts;
    std::string& t = texts[levels];
    // Built once per depth. With `levels` at 2 the loops give two wrappers around a bare {}, so
    // three objects are nested in all.
    if (t.empty()) {
        for (int i = 0; i < levels; ++i) t += R"({"name":"n","children":[)";
        t += "{}";
        for (int i = 0; i < levels; ++i) t += "]}";
        t = R"({"objects":[)" + t + "]}";
    }
    return t.c_str();
}

struct ErrorCase {
    const char* name;
    const char* text;
    const char* messagePart;
};

class SceneFileErrors : public ::testing::TestWithParam<ErrorCase> {};

// Each bad text must fail with a message that names the file and the faulty place. Neither a Lamp
// nor a root object may remain, even if some were made before the fault was found.
TEST_P(SceneFileErrors, FailWithOneErrorNamingFileObjectAndFieldAndLeaveNothing) {
    test::TestWorld w;
    std::string error;
    EXPECT_FALSE(Load(GetParam().text, error));
    EXPECT_NE(error.find("test.json"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().messagePart), std::string::npos) << error;
    EXPECT_EQ(w.engine.FindObjectOfType<Lamp>(true), nullptr);
    EXPECT_TRUE(w.engine.activeScene().GetRootGameObjects().empty());
}

// The number cases cover values that a plain conversion would spoil. 32 is just past the layer
// table, 1e300 fits no integer type, and 4294967296 is 2 to the power 32, which cut to 32 bits
// would pass as layer 0. A float ends near 3.4e38, so 1e39 and -1e39 lie outside it. The reference
// cases separate an id that no object has from an id whose object lacks the wanted component. The
// last case nests 257 wrappers, one more than the cap of 256, around a bare object.
INSTANTIATE_TEST_SUITE_P(
    SceneFile, SceneFileErrors,
    ::testing::Values(
        ErrorCase{"UnknownType", R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})",
                  "object 'A': unknown component type 'Nope'"},
        ErrorCase{"UnknownField", R"({"objects":[{"name":"A","components":[{"type":"Lamp","brightness":1}]}]})",
                  "object 'A': component 'Lamp': unknown field 'brightness'"},
        ErrorCase{"WrongFieldType", R"({"objects":[{"name":"A","components":[{"type":"Lamp","intensity":"high"}]}]})",
                  "field 'intensity'"},
        ErrorCase{
            "MissingReference",
            R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Lamp","target":"#ghost"}]}]}]})",
            "object 'A/B': component 'Lamp': field target: no object with id \"ghost\""},
        ErrorCase{
            "ReferenceToWrongType",
            R"({"objects":[{"name":"A","id":"a"},{"name":"S","components":[{"type":"Switchboard","lamp":"#a"}]}]})",
            "object 'S': component 'Switchboard': field lamp"},
        ErrorCase{"DuplicateId", R"({"objects":[{"name":"A","id":"x"},{"name":"B","id":"x"}]})", "duplicate id 'x'"},
        ErrorCase{"UnknownObjectMember", R"({"objects":[{"name":"A","colour":1}]})", "unknown member 'colour'"},
        ErrorCase{"NoObjectsArray", R"({"things":[]})", "\"objects\""},
        ErrorCase{"LayerPastTheTable", R"({"objects":[{"name":"A","layer":32}]})", "object 'A': field 'layer'"},
        ErrorCase{"LayerHugeFloat", R"({"objects":[{"name":"A","layer":1e300}]})", "object 'A': field 'layer'"},
        ErrorCase{"LayerWraps", R"({"objects":[{"name":"A","layer":4294967296}]})", "object 'A': field 'layer'"},
        ErrorCase{"PositionPastFloat", R"({"objects":[{"name":"A","position":[0,1e39,0]}]})",
                  "object 'A': field 'position[1]'"},
        ErrorCase{"FieldPastFloat", R"({"objects":[{"name":"A","components":[{"type":"Lamp","intensity":-1e39}]}]})",
                  "object 'A': component 'Lamp': field 'intensity'"},
        ErrorCase{"NestedPastTheCap", DeepText(eng::SceneFile::kMaxDepth + 1), "nest deeper than 256 levels"}),
    [](const ::testing::TestParamInfo<ErrorCase>& i) { return std::string(i.param.name); });

// Copies a tree whose components refer to things inside and outside it. Inner references must lead
// to the copied lamp, while outer ones must still lead to the original object.
TEST(SceneFile, InstantiateCopiesTreeAndRemapsInnerReferences) {
    test::TestWorld w;
    auto* outside = w.Create("Outside");
    auto* root = w.Create("Rig");
    root->transform().SetPosition({5, 0, 0});
    auto* child = w.Create("Bulb", &root->transform());
    auto* lamp = child->AddComponent<Lamp>();
    lamp->intensity = 3;
    lamp->target = outside;
    auto* board = root->AddComponent<Switchboard>();
    board->lamp = lamp;

    eng::GameObject* copy = eng::SceneFile::Instantiate(*root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Rig(Clone)");
    EXPECT_NEAR(copy->transform().position().x, 5, 1e-5);
    auto* copyBoard = copy->GetComponent<Switchboard>();
    ASSERT_NE(copyBoard, nullptr);
    ASSERT_TRUE(copyBoard->lamp);
    EXPECT_NE(copyBoard->lamp.Get(), lamp);  // points into the copy
    // The copied lamp sits on the copied Bulb, whose parent is the copied root.
    EXPECT_EQ(&copyBoard->lamp->transform().parent()->gameObject(), copy);
    EXPECT_FLOAT_EQ(copyBoard->lamp->intensity, 3);
    EXPECT_EQ(copyBoard->lamp->target.Get(), outside);  // outside the tree: the same object
}

// The scene places a prefab under a new name and changes one field. The placement's id must
// resolve to the prefab's root, so that the board finds the Lamp which came with the prefab.
TEST(SceneFile, PrefabInstancesTakeOverridesAndSceneResolverLoadsFiles) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("tansy-scene-" + std::to_string(::getpid()));
    fs::create_directories(root / "prefabs");
    fs::create_directories(root / "scenes" / "_Game" / "Scenes");
    std::ofstream(root / "prefabs" / "LampPost.json")
        << R"({"objects":[{"name":"LampPost","components":[{"type":"Lamp","intensity":4}],"children":[{"name":"Glass"}]}]})";
    std::ofstream(root / "scenes" / "_Game" / "Scenes" / "Chapter 9.json")
        << R"({"objects":[{"prefab":"LampPost","name":"Post","id":"p","components":[{"type":"Lamp","intensity":9}]},
                          {"name":"Board","components":[{"type":"Switchboard","lamp":"#p"}]}]})";
    const std::string savedRoot = eng::Resources::AssetRoot();
    eng::Resources::SetAssetRoot(root.string());
    {
        // The inner scope ends the world before the asset root is put back and the folder is
        // removed.
        test::TestWorld w;
        // With the resolver installed, a scene name is looked up as a file under scenes/ in the
        // asset root, with .json added.
        eng::SceneFile::InstallSceneResolver();
        EXPECT_TRUE(w.engine.LoadSceneNow("_Game/Scenes/Chapter 9"));
        EXPECT_EQ(w.engine.activeScene().name(), "_Game/Scenes/Chapter 9");
        auto* board = w.engine.FindObjectOfType<Switchboard>();
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(board->lamp);
        EXPECT_EQ(board->lamp->name(), "Post");
        // The prefab says 4; the placement's 9 must win on the same component.
        EXPECT_FLOAT_EQ(board->lamp->intensity, 9);
        EXPECT_EQ(board->lamp->gameObject().GetComponents<Lamp>().size(), 1u);  // overridden, not added twice
        EXPECT_NE(board->lamp->transform().Find("Glass"), nullptr);

        eng::LogCapture log;
        EXPECT_FALSE(w.engine.LoadSceneNow("No Such Scene"));
        EXPECT_TRUE(log.ContainsPart("No Such Scene"));
        EXPECT_EQ(w.engine.activeScene().name(), "_Game/Scenes/Chapter 9");
    }
    eng::Resources::SetAssetRoot(savedRoot);
    fs::remove_all(root);
}

// Nesting up to the cap loads; the objects are all there and the deepest sits at the bottom.
TEST(SceneFile, NestingUpToTheCapLoads) {
    test::TestWorld w;
    std::string error;
    // 255 wrappers and the bare object inside them make 256 objects, exactly the cap.
    ASSERT_TRUE(Load(DeepText(eng::SceneFile::kMaxDepth - 1), error)) << error;
    EXPECT_EQ(w.engine.objects().size(), static_cast<size_t>(eng::SceneFile::kMaxDepth));
}

// A prefab that places itself, directly or through another, is an error naming the chain, in
// the game and in the linter; a chain of different prefabs past the cap is one too.
TEST(SceneFile, PrefabCyclesAndDeepPrefabChainsFailWithTheChain) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("tansy-cycle-" + std::to_string(::getpid()));
    fs::create_directories(root / "prefabs");
    // Writes a prefab whose only child is a placement of `inner`.
    auto place = [&](const std::string& name, const std::string& inner) {
        std::ofstream(root / "prefabs" / (name + ".json"))
            << R"({"objects":[{"name":")" + name + R"(","children":[{"prefab":")" + inner + R"("}]}]})";
    };
    place("Self", "Self");
    place("Ping", "Pong");
    place("Pong", "Ping");
    // With the cap at 32 the chain is 33: Link0 to Link32 each place the next one, and Link33 ends
    // the chain. No name comes up twice, so only the depth can be the fault.
    const int chain = eng::SceneFile::kMaxPrefabNesting + 1;
    for (int i = 0; i < chain; ++i) place("Link" + std::to_string(i), "Link" + std::to_string(i + 1));
    std::ofstream(root / "prefabs" / ("Link" + std::to_string(chain) + ".json")) << R"({"objects":[{"name":"End"}]})";
    const std::string savedRoot = eng::Resources::AssetRoot();
    eng::Resources::SetAssetRoot(root.string());
    struct Case {
        const char* prefab;
        // All parts must appear in the game's error; the linter is held only to the first.
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"Self", {"prefab 'Self' places itself", "Self.json -> ", "Self.json"}},
        {"Ping", {"prefab 'Ping' places itself", "Ping.json -> ", "Pong.json -> "}},
        {"Link0", {"prefabs nest deeper than 32 levels"}},
    };
    for (const Case& c : cases) {
        {
            test::TestWorld w;
            eng::LogCapture log;
            EXPECT_EQ(eng::SceneFile::InstantiatePrefab(c.prefab), nullptr) << c.prefab;
            std::vector<std::string> errors;
            for (const auto& line : log.Lines())
                if (line.level == eng::LogLevel::Error) errors.push_back(line.text);
            // One fault must give one error, however many prefabs were being placed when it was
            // found.
            ASSERT_EQ(errors.size(), 1u) << c.prefab;
            for (const auto& part : c.parts) EXPECT_NE(errors[0].find(part), std::string::npos) << errors[0];
            EXPECT_TRUE(w.engine.activeScene().GetRootGameObjects().empty()) << c.prefab;
        }
        const auto problems = tools::LintPrefabs({c.prefab});
        ASSERT_FALSE(problems.empty()) << c.prefab;
        EXPECT_NE(problems[0].message.find(c.parts[0]), std::string::npos) << problems[0].message;
    }
    eng::Resources::SetAssetRoot(savedRoot);
    fs::remove_all(root);
}

// Rooms group their props: a prefab placed under a parent takes its place in the tree and its
// overrides, and a later fault in the file still removes the whole of it, prefab copies included.
TEST(SceneFile, PrefabsUnderAParentLoadAndGoWithAFailedFile) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("tansy-nested-" + std::to_string(::getpid()));
    fs::create_directories(root / "prefabs" / "Props");
    std::ofstream(root / "prefabs" / "Props" / "LampPost.json")
        << R"({"objects":[{"name":"LampPost","components":[{"type":"Lamp","intensity":4}],"children":[{"name":"Glass"}]}]})";
    const std::string savedRoot = eng::Resources::AssetRoot();
    eng::Resources::SetAssetRoot(root.string());
    {
        test::TestWorld w;
        std::string error;
        // The two references cross: Post's override points to Board, and Board points back to the
        // Lamp that came with the prefab. Neither order of building would let both be resolved on
        // the way.
        const auto good = eng::ParseJson(R"({"objects":[{"name":"Room","children":[
            {"name":"Shelf","children":[{"prefab":"Props/LampPost","name":"Post","id":"p","position":[1,2,3],
                                         "components":[{"type":"Lamp","intensity":7,"target":"#board"}]}]},
            {"name":"Board","id":"board","components":[{"type":"Switchboard","lamp":"#p"}]}]}]})");
        ASSERT_TRUE(eng::SceneFile::LoadJson(good, "room", error)) << error;
        auto* board = w.engine.FindObjectOfType<Switchboard>();
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(board->lamp);
        EXPECT_EQ(board->lamp->transform().parent()->name(), "Shelf");
        EXPECT_FLOAT_EQ(board->lamp->intensity, 7);
        EXPECT_EQ(board->lamp->target.Get(), &board->gameObject());
        // Room and Shelf have no position of their own, so the placement's position is also the
        // world position.
        EXPECT_EQ(board->lamp->transform().position(), eng::Vec3(1, 2, 3));
        EXPECT_NE(board->lamp->transform().Find("Glass"), nullptr);

        // Counted with the good room loaded, so the check below shows that the failed load adds
        // nothing and leaves the good room's objects in place.
        const size_t before = w.engine.objects().size();
        // The valid prefab is listed before the faulty component, so its copy can already be in
        // the world when the fault is found.
        const auto bad = eng::ParseJson(R"({"objects":[{"name":"Room2","children":[
            {"prefab":"Props/LampPost","name":"Post2"}, {"name":"Broken","components":[{"type":"NoSuchType"}]}]}]})");
        EXPECT_FALSE(eng::SceneFile::LoadJson(bad, "room2", error));
        EXPECT_NE(error.find("NoSuchType"), std::string::npos) << error;
        EXPECT_EQ(w.engine.Find("Post2"), nullptr);
        // The count also covers Room2 and the prefab's Glass child, which the search for Post2
        // would miss.
        EXPECT_EQ(w.engine.objects().size(), before);
    }
    eng::Resources::SetAssetRoot(savedRoot);
    fs::remove_all(root);
}

}  // namespace
