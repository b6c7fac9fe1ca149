/*
 * Checks text assets and translations against real files in a temporary folder. The fixture points
 * the asset root there before each test, and the tests write files into it and read them back by
 * name. The asset root and the translation table outlive a test, so teardown puts the root back
 * and empties the table.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/data/Localization.h"
#include "engine/data/Resources.h"

namespace {

namespace fs = std::filesystem;

struct AssetFolder : ::testing::Test {
    // The process id keeps test runs going on side by side out of each other's folder.
    fs::path root = fs::temp_directory_path() / ("tansy-res-" + std::to_string(::getpid()));
    // Read when the fixture is built, before SetUp changes the root.
    std::string saved = eng::Resources::AssetRoot();
    void SetUp() override {
        fs::create_directories(root / "i18n");
        fs::create_directories(root / "kit" / "Resources");
        eng::Resources::SetAssetRoot(root.string());
    }
    void TearDown() override {
        eng::Resources::SetAssetRoot(saved);
        eng::Localization::SetTable({});
        fs::remove_all(root);
    }
    // The temporary stream closes at the end of the statement, so the text is written out before a
    // test loads it.
    void Write(const fs::path& rel, const std::string& text) { std::ofstream(root / rel) << text; }
};

TEST_F(AssetFolder, TextResourcesByNameWithOrWithoutExtension) {
    Write("kit/Resources/max_conf.json", "{\"a\":1}");
    Write("notes.txt", "hello");
    eng::Resources::AddSearchFolder("kit/Resources");
    EXPECT_EQ(eng::Resources::LoadText("max_conf").value_or(""), "{\"a\":1}");
    EXPECT_EQ(eng::Resources::LoadText("notes").value_or(""), "hello");
    EXPECT_EQ(eng::Resources::LoadText("notes.txt").value_or(""), "hello");
    EXPECT_FALSE(eng::Resources::LoadText("missing").has_value());
    EXPECT_FALSE(eng::Resources::LoadText("../etc/passwd").has_value());  // no climbing out of the assets
}

TEST_F(AssetFolder, TranslationsGiveTheTermOrEmptyAndSurviveBadTables) {
    Write("i18n/English.json", R"({"HINT_1":"Press the red button","COUNT":"3"})");
    Write("i18n/Broken.json", R"({"HINT_1":)");
    eng::Localization::SetLanguage("English");
    EXPECT_EQ(eng::Localization::Get("HINT_1"), "Press the red button");
    EXPECT_EQ(eng::Localization::Get("NOPE"), "");
    eng::LogCapture log;
    eng::Localization::SetLanguage("Broken");
    // The failed load must not leave the English term showing.
    EXPECT_EQ(eng::Localization::Get("HINT_1"), "");
    EXPECT_TRUE(log.ContainsPart("i18n/Broken.json are malformed"));
}

}  // namespace
