// The include arrows of docs/ARCHITECTURE.md hold for every source file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "e2e/IncludeRules.h"

namespace {

// Compared whole with the heading text once the # marks and blanks are trimmed, so renaming the
// section in the document fails the first test.
const char* kHeading = "Include arrows";

// The asset folder has to sit directly in the root and its path must not end in a slash, or
// parent_path would give the asset folder itself.
std::string SourceRoot() { return std::filesystem::path(TANSY_ASSET_DIR).parent_path().string(); }

TEST(IncludeRules, EverySourceFileKeepsTheArrowsOfTheArchitectureTable) {
    std::ifstream in(SourceRoot() + "/docs/ARCHITECTURE.md");
    ASSERT_TRUE(in) << "docs/ARCHITECTURE.md is missing";
    std::stringstream doc;
    doc << in.rdbuf();
    std::string error;
    const auto rows = test::ParseIncludeTable(doc.str(), kHeading, error);
    // Stopping here matters: with no rows CheckTree has no folders to walk and would report no
    // breaks.
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(test::FindCycle(rows), "") << "folders that include each other";
    // Each break is its own failure, so one run lists them all.
    for (const auto& b : test::CheckTree(rows, SourceRoot())) ADD_FAILURE() << b.Describe();
}

// A small table and a few files show each way an include is judged.
const char* kDoc = R"(# Notes
## Other
| Folder | May include |
|---|---|
| nope | - |

## Include arrows

Prose before the table.

| Folder | May include |
|---|---|
| lib/base | - |
| lib/gfx | `lib/base` |
| lib | lib |
| app | lib, - |

After the table.
)";

TEST(IncludeRules, TheTableIsReadFromUnderItsHeadingOnly) {
    std::string error;
    const auto rows = test::ParseIncludeTable(kDoc, kHeading, error);
    ASSERT_TRUE(error.empty()) << error;
    // The row under Other, the prose and the header and separator lines are left out, which leaves
    // lib/base, lib/gfx, lib and app.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].folder, "lib/base");
    EXPECT_TRUE(rows[0].allowed.empty());
    EXPECT_EQ(rows[1].allowed, std::vector<std::string>{"lib/base"});
    EXPECT_EQ(rows[3].allowed, std::vector<std::string>{"lib"});

    // lib/gfx/gl lies within both lib and lib/gfx, and the longer name wins whatever the row
    // order.
    EXPECT_EQ(test::RowFor(rows, "lib/gfx/gl")->folder, "lib/gfx") << "the longest row applies";
    EXPECT_EQ(test::RowFor(rows, "lib/audio")->folder, "lib");
    EXPECT_EQ(test::RowFor(rows, "libs"), nullptr) << "a row is a whole folder name, not a prefix";

    test::ParseIncludeTable("# Include arrows\nno table\n", kHeading, error);
    EXPECT_NE(error.find("no include table"), std::string::npos) << error;
    // Three cells in a data row are refused; the header above it is skipped without a count.
    test::ParseIncludeTable("# Include arrows\n| Folder | May include |\n|---|---|\n| a | b | c |\n", kHeading, error);
    EXPECT_NE(error.find("two cells"), std::string::npos) << error;
}

TEST(IncludeRules, RowsThatIncludeEachOtherAreALoop) {
    const auto rows = [](std::vector<test::IncludeRow> r) { return r; };
    EXPECT_EQ(test::FindCycle(rows({{"a", {"b"}}, {"b", {"c"}}, {"c", {}}})), "");
    EXPECT_EQ(test::FindCycle(rows({{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}})), "a -> b -> c -> a");
    // e/render/gl has no row, so RowFor hands it to e/render; the plain folder test alone would
    // miss this arrow.
    EXPECT_EQ(test::FindCycle(rows({{"e/ui", {"e/render/gl"}}, {"e/render", {"e/ui"}}})), "e/ui -> e/render -> e/ui")
        << "a listed folder without a row belongs to the row around it";
    EXPECT_EQ(test::FindCycle(rows({{"e/ui", {"e/render"}}, {"e/render", {"e"}}})), "e/ui -> e/render -> e/ui")
        << "a listed parent folder reaches every row inside it";
    // g reaches g/kit, which lies inside it, and g/kit reaches e, but nothing leads back to g.
    EXPECT_EQ(test::FindCycle(rows({{"g", {"g"}}, {"g/kit", {"e"}}, {"e", {}}})), "")
        << "a folder's own subfolder rows are below it";
}

TEST(IncludeRules, IncludesAreJudgedByTheRowOfTheIncludingFile) {
    std::string error;
    const auto rows = test::ParseIncludeTable(kDoc, kHeading, error);
    // Only include targets need to be listed: the including .cpp files are passed as text and
    // never looked up.
    const std::set<std::string> files = {"lib/base/Core.h", "lib/gfx/Draw.h", "lib/gfx/gl/Gl.h", "app/Main.h",
                                         "lib/base/Local.h"};
    const auto exists = [&files](const std::string& p) { return files.count(p) > 0; };
    struct Case {
        const char* file;
        const char* text;
        std::vector<int> badLines;
    };
    const Case cases[] = {
        {"lib/base/Core.cpp", "#include \"lib/base/Core.h\"\n#include <vector>\n", {}},
        {"lib/base/Core.cpp", "// one\n#include \"lib/gfx/Draw.h\"\n", {2}},
        {"lib/base/Core.cpp", "#include \"Local.h\"\n  #  include \"../gfx/Draw.h\"\n", {2}},
        {"lib/gfx/Draw.cpp", "#include \"lib/base/Core.h\"\n#include \"lib/gfx/gl/Gl.h\"\n", {}},
        {"lib/gfx/gl/Gl.cpp", "#include \"lib/gfx/Draw.h\"\n#include \"app/Main.h\"\n", {2}},
        {"lib/audio/Mix.cpp", "#include \"lib/gfx/Draw.h\"\n#include \"app/Main.h\"\n", {2}},
        {"app/Main.cpp", "#include \"lib/gfx/gl/Gl.h\"\n#include \"Main.h\"\n", {}},
    };
    for (const auto& c : cases) {
        std::vector<int> lines;
        for (const auto& b : test::CheckIncludes(rows, c.file, c.text, exists)) lines.push_back(b.line);
        EXPECT_EQ(lines, c.badLines) << c.file << ":\n" << c.text;
    }

    // The message shows the resolved path, not the "../gfx/Draw.h" that was written.
    const auto arrow = test::CheckIncludes(rows, "lib/base/Core.cpp", "#include \"../gfx/Draw.h\"\n", exists);
    ASSERT_EQ(arrow.size(), 1u);
    EXPECT_EQ(arrow[0].Describe(),
              "lib/base/Core.cpp:1: lib/base -> lib/gfx (#include \"lib/gfx/Draw.h\") is not an allowed arrow");
    // The row is looked up before the text is read, so even an empty file gives one break.
    const auto uncovered = test::CheckIncludes(rows, "tools/Gen.cpp", "", exists);
    ASSERT_EQ(uncovered.size(), 1u);
    EXPECT_EQ(uncovered[0].Describe(), "tools/Gen.cpp: no row of the include table covers tools");
}

}  // namespace
