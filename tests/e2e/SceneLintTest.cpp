/*
 * Lints asset folders two ways: the shipped content has to come out without a problem, and a small
 * chapter held in memory has to bring one expected line once a single piece of its text is
 * replaced. Each case edits a copy of the fixture map and hands it to LintFixture, which writes it
 * to a temporary folder, points the process's asset root there, collects the messages and points
 * the root back. The command itself runs as a separate process, for its exit code and printed
 * output, and is told of a broken fixture through an environment variable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "RunTansy.h"
#include "engine/StoreScratch.h"
#include "engine/data/Resources.h"
#include "tools/SceneLint.h"

// Every scene and prefab shipped in assets/ loads, runs its first frames without an error line
// and passes the content checks.
TEST(SceneLint, EveryShippedSceneAndPrefabIsClean) {
    // With nothing listed the loop below would have nothing to report and the test would pass, so
    // both lists have to hold something first.
    ASSERT_FALSE(tools::ListScenes().empty());
    ASSERT_FALSE(tools::ListPrefabs().empty());
    // ADD_FAILURE does not stop the test, so one run shows every problem found.
    for (const auto& p : tools::LintAll()) ADD_FAILURE() << p.file << ": " << p.message;
}

TEST(SceneLint, CommandExitsZeroOnShippedContent) {
    const test::TansyRun r = test::RunTansy("lint");
    EXPECT_EQ(r.code, 0) << r.out;
}

namespace {

// A small chapter: one quest binding one switch, a floor over a kill volume, a lamp with a sound,
// an icon, a lever prefab, two languages and a walkthrough. Each case breaks one thing in one file.
const std::map<std::string, std::string> kFixture = {
    {"chapters/Fixture.json", R"({"chapterTitle":"fx_title","allQuest":[{"questHint":"fx_hint"}]})"},
    {"i18n/English.json", R"({"fx_title":"Room","fx_hint":"Press it"})"},
    {"i18n/Other.json", R"({"fx_title":"Raum","fx_hint":"Drueck es"})"},
    {"scenes/Room.json", R"({"objects":[
        {"name":"Body","id":"body","components":[{"type":"KinematicCharacterMotor"}]},
        {"name":"Game","components":[{"type":"GameManager","chapterInfor":"Fixture","character":"#body",
                                      "questList":["#q0"]}]},
        {"name":"Quest0","id":"q0","components":[{"type":"CollectQuest","collectableObjects":["#c0"]}]},
        {"name":"Switch","id":"c0","tag":"FreeItem","layer":"HandTarget","components":[{"type":"CollectableObject"}]},
        {"name":"Lamp","components":[{"type":"Light","kind":"Point"},{"type":"AudioSource","clipName":"Beep"}]},
        {"name":"Badge","components":[{"type":"Image","spriteName":"ui_disc"}]},
        {"name":"Floor","position":[0,-1,0],"components":[{"type":"BoxCollider","size":[6,0.5,6]}]},
        {"name":"Pit","position":[0,-6,0],"components":[{"type":"BoxCollider","size":[20,2,20],"isTrigger":true},
                                                        {"type":"DeathItem"}]}]})"},
    {"sounds/Beep.json", R"({"name":"Beep","layers":[{"wave":"sine","frequency":440,"duration":0.1}]})"},
    {"scenes/Room.walk.json",
     R"({"controls":{"joystick":"Game","dragArea":"Game"},"steps":[{"do":"goto","target":"Switch"}]})"},
    {"prefabs/Lever.json", R"({"objects":[{"name":"Lever","components":[{"type":"Lever","leverStick":"#stick"}],
        "children":[{"name":"Stick","id":"stick"}]}]})"},
};

// Shared by the three cases that spoil the Pit under the Floor.
const char* const kFallsOffFloor =
    "scenes/Room: object 'Floor': the player can walk off its edge and fall outside every kill volume";

// One edit and the line it has to bring. `file` is a key of kFixture, and `from` must occur in
// that file's text exactly, quotes included. The first occurrence alone is replaced, so `from` has
// to be specific enough to hit the object meant.
struct LintCase {
    const char* name;
    const char* file;
    const char* from;  // replaced in the file's text...
    const char* to;    // ...by this
    // Looked for as a part of a "file: message" line, so a case may leave out the leading file, as
    // EmptyRequiredRef does.
    const char* expected;
};

// The files under a fresh temporary asset root, removed again at scope end.
struct FixtureRoot {
    // The process id keeps test processes running side by side apart. Within one process the path
    // is the same each time, so two of these must not be alive together: the second would wipe the
    // first one's files.
    std::filesystem::path root = std::filesystem::temp_directory_path() / ("tansy-lint-" + std::to_string(getpid()));
    explicit FixtureRoot(const std::map<std::string, std::string>& files) {
        // Clears what a run that died early under the same process id may have left.
        std::filesystem::remove_all(root);
        for (const auto& [path, text] : files) {
            // The keys carry subfolders such as scenes/, and ofstream does not create folders.
            std::filesystem::create_directories((root / path).parent_path());
            // The unnamed stream closes at the end of the statement, so the text is on disk before
            // anything reads it.
            std::ofstream(root / path) << text;
        }
    }
    ~FixtureRoot() { std::filesystem::remove_all(root); }
};

// Returns each problem as one "file: message" string. The strings are built while the fixture
// exists, so they stay valid after its folder is gone.
std::vector<std::string> LintFixture(const std::map<std::string, std::string>& files) {
    const FixtureRoot fixture(files);
    const std::string shipped = eng::Resources::AssetRoot();
    eng::Resources::SetAssetRoot(fixture.root.string());
    std::vector<std::string> lines;
    for (const auto& p : tools::LintAll()) lines.push_back(p.file + ": " + p.message);
    // Put back before `fixture` is destroyed at the return, so the asset root does not name a
    // removed folder.
    eng::Resources::SetAssetRoot(shipped);
    return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

class SceneLintFinds : public ::testing::TestWithParam<LintCase> {};

// Lints twice, with the edit and without it, so a line the fixture brings by itself cannot pass
// for the result of the edit.
TEST_P(SceneLintFinds, OneLineNamingFileObjectAndField) {
    const LintCase& c = GetParam();
    // A copy, because kFixture is shared by all cases.
    auto files = kFixture;
    // at() throws on a name that is not in the fixture, where [] would quietly add an empty file.
    std::string& text = files.at(c.file);
    const size_t at = text.find(c.from);
    // replace() would throw on npos; stopping here shows the text that was not found.
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, std::string(c.from).size(), c.to);
    const auto broken = LintFixture(files);
    EXPECT_TRUE(Has(broken, c.expected)) << ::testing::PrintToString(broken);
    // The fixture itself does not have the problem: it is the change that brings it.
    EXPECT_FALSE(Has(LintFixture(kFixture), c.expected));
}

// Replacements carry their own quotes, so an edit can change the JSON type: "HandTarget" becomes
// the number 3, "#stick" becomes null. FloorOverNoKillVolume keeps the Pit's trigger box and takes
// away its DeathItem; the narrower Pit is 4 deep in z under a Floor 6 deep; the raised one goes
// from y -6 to 6, over a Floor at -1. Case names become test names, so they must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    SceneLint, SceneLintFinds,
    ::testing::Values(
        LintCase{"QuestListShorterThanChapter", "chapters/Fixture.json", R"({"questHint":"fx_hint"})",
                 R"({"questHint":"fx_hint"},{"questHint":"fx_hint"})",
                 "scenes/Room: object 'Game': component 'GameManager': field 'questList' has 1 quest(s); "
                 "chapters/Fixture describes 2"},
        LintCase{"ObjectBoundToNoQuest", "scenes/Room.json", R"({"name":"Lamp")",
                 R"({"name":"Stray","components":[{"type":"CollectableObject"}]},{"name":"Lamp")",
                 "scenes/Room: object 'Stray': component 'CollectableObject': bound to no quest"},
        LintCase{"UnknownTag", "scenes/Room.json", R"("FreeItem")", R"("Glitter")",
                 "scenes/Room: object 'Switch': tag 'Glitter' is not in the tag table"},
        LintCase{"UnknownLayer", "scenes/Room.json", R"("HandTarget")", R"("Sky")",
                 "scenes/Room: object 'Switch': layer 'Sky' is not in the layer table"},
        LintCase{"BareLayerNumber", "scenes/Room.json", R"("HandTarget")", "3",
                 "scenes/Room: object 'Switch': layer 3 is a bare number; write \"HandTarget\""},
        LintCase{"UnknownEnumName", "scenes/Room.json", R"("Point")", R"("Sideways")",
                 "scenes/Room: object 'Lamp': component 'Light': field 'kind': unknown name 'Sideways' (one of "
                 "Directional, Point, Spot)"},
        LintCase{"BareEnumNumber", "scenes/Room.json", R"("Point")", "1",
                 "scenes/Room: object 'Lamp': component 'Light': field 'kind': 1 is a bare number; write \"Point\""},
        LintCase{"MissingTranslationKey", "i18n/Other.json", R"("fx_hint")", R"("fx_tip")",
                 "chapters/Fixture: field 'allQuest': field 'questHint': translation key 'fx_hint' is missing from "
                 "i18n/Other.json"},
        LintCase{"UnknownSound", "scenes/Room.json", R"("Beep")", R"("Boop")",
                 "scenes/Room: object 'Lamp': component 'AudioSource': field 'clipName': no sound named 'Boop'"},
        LintCase{"UnknownSprite", "scenes/Room.json", R"("ui_disc")", R"("ui_blob")",
                 "scenes/Room: object 'Badge': component 'Image': field 'spriteName': no sprite named 'ui_blob'"},
        LintCase{"EmptyRequiredRef", "prefabs/Lever.json", R"("#stick")", "null",
                 "object 'Lever': component 'Lever': required field 'leverStick' is empty"},
        LintCase{"FloorOverNoKillVolume", "scenes/Room.json", R"({"type":"DeathItem"})",
                 R"({"type":"Light","kind":"Point"})", kFallsOffFloor},
        LintCase{"KillVolumeNarrowerThanFloor", "scenes/Room.json", "[20,2,20]", "[20,2,4]", kFallsOffFloor},
        LintCase{"KillVolumeAboveFloor", "scenes/Room.json", "[0,-6,0]", "[0,6,0]", kFallsOffFloor},
        LintCase{"WalkthroughNamesMissingObject", "scenes/Room.walk.json", R"("Switch")", R"("Ghost")",
                 "scenes/Room.walk: step 1 (goto Ghost): target 'Ghost' is no object of the scene"}),
    [](const ::testing::TestParamInfo<LintCase>& i) { return std::string(i.param.name); });

TEST(SceneLint, CommandExitsOneAndPrintsTheProblem) {
    auto files = kFixture;
    std::string& room = files.at("scenes/Room.json");
    // 10 is the length of "FreeItem" with its two quotes.
    room.replace(room.find("\"FreeItem\""), 10, "\"Glitter\"");
    const FixtureRoot fixture(files);
    // The binary is another process, which SetAssetRoot in this one would not reach. `fixture` is
    // declared first, so its folder outlives the run.
    const storetest::ScopedEnv assets("TANSY_ASSETS", fixture.root.string());
    const test::TansyRun r = test::RunTansy("lint");
    EXPECT_EQ(r.code, 1) << r.out;
    // The newline at the end pins the message to the end of its printed line.
    EXPECT_NE(r.out.find("scenes/Room: object 'Switch': tag 'Glitter' is not in the tag table\n"), std::string::npos)
        << r.out;
}

}  // namespace
