// Chapter description assets and a chapter scene written as a scene file: every quest, object
// and panel type of the chapter flow loads by name with its fields and references.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "SavedDataFixture.h"
#include "engine/core/Log.h"
#include "engine/data/Localization.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFile.h"
#include "engine/motor/KinematicCharacterMotor.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/core/ActiveQuest.h"
#include "game/core/AdsItemInforSO.h"
#include "game/core/ChapterInforSO.h"
#include "game/core/ClaimItemPanel.h"
#include "game/core/CollectQuest.h"
#include "game/core/ConnectQuest.h"
#include "game/core/DataAsset.h"
#include "game/core/EscapeQuest.h"
#include "game/core/FightQuest.h"
#include "game/core/GameManager.h"
#include "game/core/InfoPanel.h"
#include "game/core/IngamePanelManager.h"
#include "game/core/WinPanel.h"
#include "game/interaction/CollectableObject.h"
#include "game/interaction/GrabSwitchPoint.h"
#include "game/interaction/HandConnector.h"
#include "game/minigames/Door.h"
#include "game/minigames/PasswordBoard.h"
#include "game/minigames/PasswordEnterPanel.h"
#include "game/minigames/PasswordShowPanel.h"
#include "game/ui/PlayerItem.h"

namespace {

namespace fs = std::filesystem;

// A scratch asset root with a chapters/ folder; the previous root comes back afterwards.
struct AssetScratch {
    // The process id in the name keeps test programs running at the same time out of each other's
    // folder. Within one process the path is the same each time, so two of these must not be alive
    // together: the first to go would delete the files of the other.
    fs::path root = fs::temp_directory_path() / ("tansy-chapters-" + std::to_string(::getpid()));
    // Read while the members are initialised, before the constructor body swaps the root, so it
    // still holds the old value.
    std::string saved = eng::Resources::AssetRoot();
    AssetScratch() {
        // Creates the root as well as the chapters folder below it, so both exist before the
        // engine is pointed there.
        fs::create_directories(root / "chapters");
        eng::Resources::SetAssetRoot(root.string());
    }
    ~AssetScratch() {
        // The old root goes back first, so the engine is never left pointing at a folder that has
        // been deleted.
        eng::Resources::SetAssetRoot(saved);
        fs::remove_all(root);
    }
    // Takes the name without folder or extension: "Chapter 1" becomes chapters/Chapter 1.json,
    // which the tests then load as "chapters/Chapter 1". The stream is a temporary, so the file is
    // flushed and closed before this returns and can be loaded at once. Writing the same name
    // again replaces the old text.
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(root / "chapters" / (name + ".json")) << text;
    }
};

// Shared by two tests. One checks the second quest entry, the other needs the key hint_lever in
// the first, so a change here has to be matched in both.
const char* kChapterAsset = R"({
  "chapterTitle": "chapter_1_title", "chapterEndTitle": "The toy room", "chapterImg": "chapter_1",
  "requiredToyAmount": 0,
  "allQuest": [
    {"questTitle": "Lever", "questHint": "hint_lever", "questIcon": "icon_lever"},
    {"questTitle": "Plate", "questHint": "hint_plate", "questIcon": "icon_plate"}]})";

TEST(ChapterData, ChapterDescriptionLoadsFromItsAsset) {
    AssetScratch assets;
    assets.Write("Chapter 1", kChapterAsset);
    ChapterInforSO info;
    ASSERT_TRUE(DataAsset::Load("chapters/Chapter 1", info));
    EXPECT_EQ(info.chapterTitle, "chapter_1_title");
    EXPECT_EQ(info.chapterImg, "chapter_1");
    // Has to be an ASSERT: the lines below index entry 1, which must exist.
    ASSERT_EQ(info.allQuest.size(), 2u);
    // The second entry is the one checked, as a loader that kept filling the first would still get
    // the size right.
    EXPECT_EQ(info.allQuest[1].questHint, "hint_plate");
    EXPECT_EQ(info.allQuest[1].questIcon, "icon_plate");
}

// One asset that must fail to load, with a piece of text the log has to contain.
struct BadAssetCase {
    // Becomes the suffix of the generated test name, so it must be unique and made of letters,
    // digits and underscores.
    const char* name;
    const char* text;  // null: no file at all
    // For faults inside a record this is the path of the member, so that the log leads to the
    // exact place.
    const char* logPart;
};

class BadChapterAsset : public ::testing::TestWithParam<BadAssetCase> {};

// The record starts with the title "kept", while each broken text carries the title "x" ahead of
// its fault. A loader that filled the record as it went would leave "x" behind, so finding "kept"
// proves that a failed load changes nothing.
TEST_P(BadChapterAsset, IsReportedWithItsFileAndLeavesTheRecordAlone) {
    const BadAssetCase& c = GetParam();
    AssetScratch assets;
    // With no text the chapters folder still exists and just the file is absent.
    if (c.text) assets.Write("Broken", c.text);
    ChapterInforSO info;
    info.chapterTitle = "kept";
    // Opened before the load, so that the report made during it is captured.
    eng::LogCapture log;
    EXPECT_FALSE(DataAsset::Load("chapters/Broken", info));
    EXPECT_EQ(info.chapterTitle, "kept");
    EXPECT_TRUE(log.ContainsPart("Broken")) << "the line names the asset";
    EXPECT_TRUE(log.ContainsPart(c.logPart));
}

// An unknown member fails the load just as a wrong type does, so a typing error in an asset can't
// pass silently. In WrongType the number 3 stands where a string belongs, and the expected path
// includes the array index, allQuest[0]. Malformed expects no more than the asset name, which
// leaves the parser's wording free to change.
INSTANTIATE_TEST_SUITE_P(
    ChapterData, BadChapterAsset,
    ::testing::Values(BadAssetCase{"Missing", nullptr, "not found"},
                      BadAssetCase{"Malformed", R"({"chapterTitle": "x",)", "Broken"},
                      BadAssetCase{"MisspelledMember", R"({"chapterTitle": "x", "allQuests": []})", "allQuests"},
                      BadAssetCase{"WrongType", R"({"chapterTitle": "x", "allQuest": [{"questHint": 3}]})",
                                   "allQuest[0].questHint"}),
    [](const ::testing::TestParamInfo<BadAssetCase>& p) { return std::string(p.param.name); });

TEST(ChapterData, ItemMeshListLoadsFromItsAsset) {
    AssetScratch assets;
    assets.Write("Items", R"({"meshRenderersAdsItem": ["bear", "car", "ball"]})");
    AdsItemInforSO items;
    ASSERT_TRUE(DataAsset::Load("chapters/Items", items));
    // Compares the whole list, so the order in the file has to be kept too.
    EXPECT_EQ(items.meshRenderersAdsItem, (std::vector<std::string>{"bear", "car", "ball"}));
}

// One chapter scene with every quest kind, bound objects and the panels, as a scene file.
const char* kChapterScene = R"({"objects":[
  {"name":"Player","id":"player","tag":"Player","components":[{"type":"KinematicCharacterMotor"}]},
  {"name":"Script","id":"script","components":[{"type":"ChapterController"}]},
  {"name":"Canvas","components":[
      {"type":"IngamePanelManager","infoPanel":"#info","passwordPanel":"#display",
       "passwordEnterPanel":"#keypad","winPanel":"#win"}],
   "children":[
      {"name":"InfoPanel","id":"info","components":[{"type":"InfoPanel","textQuestTest":"#hint","questIcon":"#icon"}],
       "children":[{"name":"Hint","id":"hint","components":[{"type":"Text"}]},
                   {"name":"Icon","id":"icon","components":[{"type":"Image"}]}]},
      {"name":"Win","id":"win","active":false,"components":[
          {"type":"WinPanel","passStageImg":"#icon","passStages":["pass_0"],"stickPassStages":["stick_0"]}]},
      {"name":"Display","id":"display","active":false,"components":[{"type":"PasswordShowPanel","pwdImage":["#c0"]}],
       "children":[{"name":"C0","id":"c0","components":[{"type":"Image"}]}]},
      {"name":"Keypad","id":"keypad","active":false,"components":[
          {"type":"PasswordEnterPanel","passwordShowPanel":"#display","buttons":["#k0"]}],
       "children":[{"name":"K0","id":"k0","components":[{"type":"Image"},{"type":"Button"}]}]}]},
  {"name":"Q0","id":"q0","components":[
      {"type":"CollectQuest","startPos":"#s0","collectableObjects":["#item","#anchor"],"outDoor":"#door0"}],
   "children":[{"name":"S0","id":"s0","position":[1,0,2]},
      {"name":"Item","id":"item","components":[{"type":"CollectableObject"}]},
      {"name":"Anchor","id":"anchor","tag":"SwingObj","components":[{"type":"GrabSwitchPoint","isRotate":true,"endPos":"#s0"}]},
      {"name":"Door0","id":"door0","components":[{"type":"BoxCollider","isTrigger":false},
          {"type":"Door","leaf":"#leaf","openAngles":[0,-90,0],"openDuration":0.5,"doorCollider":"#door0"}],
       "children":[{"name":"Leaf","id":"leaf"}]}]},
  {"name":"Q1","id":"q1","components":[{"type":"ConnectQuest","startPos":"#s1","outDoor":"#door1",
      "holdable1":"#plate","holdable2":"#pad"}],
   "children":[{"name":"S1","id":"s1","position":[5,0,0]},
      {"name":"Plate","id":"plate","components":[{"type":"HandConnector","connectorType":1,"holdingTime":2.5,
          "handImg":"#symbol","blueHandImg":"b","redHandImg":"r","lightHandImg":"l","loadingImg":["#ring"]}],
       "children":[{"name":"Symbol","id":"symbol","components":[{"type":"SpriteRenderer"}]},
                   {"name":"Ring","id":"ring","components":[{"type":"SpriteRenderer"}]}]},
      {"name":"Pad","id":"pad","components":[{"type":"HoldableObject","holdingTime":1}]},
      {"name":"Door1","id":"door1","components":[{"type":"Door"}]}]},
  {"name":"Q2","id":"q2","components":[{"type":"ActiveQuest","startPos":"#s0","collectableObjects":[]}]},
  {"name":"Q3","id":"q3","components":[{"type":"EscapeQuest","startPos":"#s0","doors":["#exit"],"key":null}],
   "children":[{"name":"Exit","id":"exit","components":[{"type":"Door","needPassword":false}]}]},
  {"name":"Q4","id":"q4","components":[{"type":"FightQuest","startPos":"#s0"}]},
  {"name":"Board","components":[{"type":"PasswordBoard","_balls":["#item"]}]},
  {"name":"GameManager","components":[{"type":"GameManager","character":"#player","chapterIndex":0,
      "chapterController":"#script","questList":["#q0","#q1","#q2","#q3","#q4"],
      "_chapterInfor":{"allQuest":[{"questHint":"h0"},{"questHint":"h1"},{"questHint":"h2"},{"questHint":"h3"},
                                    {"questHint":"h4"}]}}]}]})";

// Progress and texts are set up before the load because the manager picks its quest while the
// scene loads. No frame is stepped afterwards, so everything checked below must be in place by the
// time LoadJson returns.
TEST(ChapterData, ChapterSceneFileLoadsEveryTypeAndBindsItsQuests) {
    gametest::SavedDataScope data;
    data.StartManager();
    // Chapter 0, quest 1. The scene has chapterIndex 0, so play resumes at Q1 and Q0 counts as
    // finished, which the checks on its item, anchor and door rely on.
    data.player().Set_CurrentPlayerData(0, 1);
    // h1 is the hint key of quest 1. The panel shows the translated text followed by the progress
    // count, which gives "Hold both (0/2)" for the plate and the pad.
    eng::Localization::SetTable({{"h1", "Hold both"}});
    std::string error;
    // Opened ahead of the load, since a quest object left unbound would be reported during it.
    eng::LogCapture log;
    ASSERT_TRUE(eng::SceneFile::LoadJson(eng::ParseJson(kChapterScene), "chapter.json", error)) << error;

    auto* gm = data.w.engine.FindObjectOfType<GameManager>();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->CurrentQuest(), 1);
    ASSERT_EQ(gm->questList.size(), 5u);
    // Q1 starts at S1, which lies at x = 5. The start of Q0 is at x = 1 and the player has no
    // position of its own in the file, so 5 can come from the resumed quest alone.
    EXPECT_NEAR(gm->character->transform().position().x, 5.f, 1e-4f);
    EXPECT_EQ(data.w.engine.Find("Hint")->GetComponent<eng::Text>()->text, "Hold both (0/2)")
        << "two contacts to hold, none lit yet";

    auto* item = data.w.engine.FindObjectOfType<CollectableObject>(true);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->GetState());  // quest 0 restored as done
    auto* anchor = data.w.engine.FindObjectOfType<GrabSwitchPoint>();
    ASSERT_NE(anchor, nullptr);
    // The anchor is in the collectable list of Q0, so it is restored as collected together with
    // the item.
    EXPECT_TRUE(anchor->IsCollect());
    EXPECT_TRUE(anchor->IsRotate());
    // Collectables are numbered from 0 by their place in the quest's list; the anchor comes
    // second, after the item.
    EXPECT_EQ(anchor->indexInQuest, 1);
    auto* plate = data.w.engine.FindObjectOfType<HandConnector>();
    ASSERT_NE(plate, nullptr);
    // The scene key is connectorType, as "type" already names the component class; the value 1
    // reads as red.
    EXPECT_EQ(plate->type, HandConnectorType::red);
    EXPECT_FLOAT_EQ(plate->holdingTime, 2.5f);
    // The plate is bound through holdable1 and not through a list, and carries the index 1.
    EXPECT_EQ(plate->indexInQuest, 1);
    // The red connector takes its picture from redHandImg, "r", and not from the blue "b" or the
    // light "l".
    EXPECT_EQ(plate->handImg->texture, "r");
    auto* door0 = data.w.engine.Find("Door0")->GetComponent<Door>();
    // Door0 is the way out of Q0, so it is restored along with that finished quest.
    EXPECT_TRUE(door0->GetState());
    // The door is set as outDoor and is not in the collectable list, so it has no place number and
    // keeps -1.
    EXPECT_EQ(door0->indexInQuest, -1);
    // The file gives this door needPassword false, so true shows that setup has overridden it.
    // Exit is the door listed in the escape quest's doors.
    EXPECT_TRUE(data.w.engine.Find("Exit")->GetComponent<Door>()->needPassword);
    EXPECT_EQ(data.w.engine.FindObjectOfType<PasswordBoard>()->_balls.size(), 1u);
    EXPECT_FALSE(log.ContainsPart("not bound")) << "every quest object was bound";
    // The table is shared by the whole process; emptying it keeps these texts out of later tests.
    eng::Localization::SetTable({});
}

// The manager gets its chapter by the name in chapterInfor instead of an inline record. The asset
// has two quest entries and the scene one quest, and the hint still comes from the entry with the
// quest's own index, 0.
TEST(ChapterData, GameManagerReadsTheNamedChapterAsset) {
    // Declared before the saved data so that it is destroyed after it: the scratch root outlasts
    // the world that loads from it.
    AssetScratch assets;
    assets.Write("Chapter 1", kChapterAsset);
    gametest::SavedDataScope data;
    data.StartManager();
    eng::Localization::SetTable({{"hint_lever", "Pull the lever"}});
    std::string error;
    ASSERT_TRUE(eng::SceneFile::LoadJson(eng::ParseJson(R"({"objects":[
        {"name":"Canvas","components":[{"type":"IngamePanelManager","infoPanel":"#info"}],"children":[
            {"name":"Info","id":"info","components":[{"type":"InfoPanel","textQuestTest":"#hint"}],
             "children":[{"name":"Hint","id":"hint","components":[{"type":"Text"}]}]}]},
        {"name":"Q0","id":"q0","components":[{"type":"FightQuest","startPos":"#q0"}]},
        {"name":"GameManager","components":[{"type":"GameManager","chapterInfor":"Chapter 1","questList":["#q0"]}]}]})"),
                                         "chapter.json", error))
        << error;
    auto* gm = data.w.engine.FindObjectOfType<GameManager>();
    ASSERT_EQ(gm->_chapterInfor.allQuest.size(), 2u);
    EXPECT_EQ(data.w.engine.Find("Hint")->GetComponent<eng::Text>()->text, "Pull the lever");
    eng::Localization::SetTable({});
}

// The chapter file's start point wins over the quest's start object; a malformed one is
// reported and the start object is used.
TEST(ChapterData, TheChapterFilePlacesThePlayerAtTheQuestStart) {
    struct Case {
        // JSON text pasted as it stands into the scene below, so it can also hold a malformed
        // array.
        const char* startPoint;
        eng::Vec3 position;
        // Degrees around the vertical axis, compared with the y Euler angle.
        float heading;
        // Whether a complaint about the start point must be in the log.
        bool error;
    };
    // The first array gives position (3, 0, 4) and heading 90, and beats S0 at (1, 0, 2). An empty
    // array means that no start point is set, so S0 is used without a complaint. Two numbers are
    // too few: S0 is used again, but this time it is logged.
    for (const Case& c : {Case{"[3, 0, 4, 90]", {3, 0, 4}, 90, false}, Case{"[]", {1, 0, 2}, 0, false},
                          Case{"[3, 0]", {1, 0, 2}, 0, true}}) {
        // Created inside the loop, so each case gets its own world, saved data and log, and no
        // case sees the placement or messages of the one before.
        gametest::SavedDataScope data;
        data.StartManager();
        std::string error;
        eng::LogCapture log;
        const std::string scene = std::string(R"({"objects":[
            {"name":"Player","id":"player","components":[{"type":"KinematicCharacterMotor"}]},
            {"name":"Q0","id":"q0","components":[{"type":"FightQuest","startPos":"#s0"}],
             "children":[{"name":"S0","id":"s0","position":[1,0,2]}]},
            {"name":"GameManager","components":[{"type":"GameManager","character":"#player","questList":["#q0"],
                "_chapterInfor":{"allQuest":[{"questHint":"h0","startPoint":)") +
                                  c.startPoint + "}]}}]}]}";
        ASSERT_TRUE(eng::SceneFile::LoadJson(eng::ParseJson(scene), "chapter.json", error)) << error;
        const eng::Transform& player = data.w.engine.FindObjectOfType<GameManager>()->character->transform();
        EXPECT_NEAR(glm::distance(player.position(), c.position), 0.f, 1e-4f) << c.startPoint;
        EXPECT_NEAR(player.eulerAngles().y, c.heading, 1e-3f) << c.startPoint;
        // Compared both ways: the malformed array must be reported, and the valid and the empty
        // one must not.
        EXPECT_EQ(log.ContainsPart("needs x, y, z and a heading"), c.error) << c.startPoint;
    }
}

// The shared in-game canvas wires every panel into its manager; only the hint panel shows at
// the start of a chapter.
TEST(ChapterData, TheInGameCanvasPrefabHoldsEveryPanelWithOnlyTheHintShowing) {
    gametest::SavedDataScope data;
    eng::LogCapture log;
    ASSERT_NE(eng::SceneFile::InstantiatePrefab("IngameCanvas"), nullptr);
    auto* panels = data.w.engine.FindObjectOfType<IngamePanelManager>();
    ASSERT_NE(panels, nullptr);
    ASSERT_TRUE(panels->infoPanel);
    // Looks at the parents too, so a switched-off canvas would fail here. The hidden panels below
    // are checked by their own flag instead, so each must be off by itself and not merely through
    // a parent.
    EXPECT_TRUE(panels->infoPanel->gameObject().activeInHierarchy());
    // These three are dereferenced to fill the list below, so they must be bound before it is
    // built.
    ASSERT_TRUE(panels->passwordPanel && panels->passwordEnterPanel && panels->claimPanel);
    // Panels held as components are asked for their object, while those held as plain objects give
    // their pointer, which is null when the prefab leaves them unwired. The loop therefore checks
    // for null before reading the flag.
    const std::vector<eng::GameObject*> hidden{&panels->passwordPanel->gameObject(),
                                               &panels->passwordEnterPanel->gameObject(),
                                               panels->winPanel.Get(),
                                               &panels->claimPanel->gameObject(),
                                               panels->revivePanel.Get(),
                                               panels->diePanel.Get(),
                                               panels->fuzzleUI.Get(),
                                               panels->warningImage.Get(),
                                               panels->openChapterPanel.Get()};
    for (size_t i = 0; i < hidden.size(); ++i) {
        ASSERT_NE(hidden[i], nullptr) << i;
        EXPECT_FALSE(hidden[i]->activeSelf()) << hidden[i]->name();
    }
    const InfoPanel& info = *panels->infoPanel;
    EXPECT_EQ(info.freeItems.size(), 4u);
    EXPECT_FALSE(info.tutorials.empty());
    for (const auto& hint : info.freeItems)
        EXPECT_TRUE(hint && !hint->gameObject().activeSelf()) << "badges wait for items";
    for (const auto& hint : info.tutorials)
        EXPECT_TRUE(hint && !hint->activeSelf()) << "tutorials wait for a first play";
    // Lines below error level are allowed; an error while the prefab is built fails the test and
    // prints its text.
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, eng::LogLevel::Error) << line.text;
}

}  // namespace
