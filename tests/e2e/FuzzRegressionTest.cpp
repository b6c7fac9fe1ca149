// Every input a fuzz run found a fault with is kept under fuzz/regressions/<target>/ and
// replayed here through the same entry point, so the normal build guards them without a
// fuzzing toolchain. A regression shows as a crash, a sanitizer report or a failed assertion.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/targets/FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

fs::path FuzzRoot() { return fs::path(TANSY_ASSET_DIR).parent_path() / "fuzz"; }

const fuzz::NamedTarget* TargetNamed(const std::string& name) {
    for (const auto& t : fuzz::AllTargets())
        if (name == t.name) return &t;
    return nullptr;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A folder named after no target would be inputs nobody replays.
TEST(FuzzRegressions, EveryFolderNamesATargetWithASeedCorpus) {
    ASSERT_TRUE(fs::is_directory(FuzzRoot() / "regressions"));
    for (const auto& dir : fs::directory_iterator(FuzzRoot() / "regressions"))
        EXPECT_NE(TargetNamed(dir.path().filename().string()), nullptr) << dir.path();
    for (const auto& t : fuzz::AllTargets())
        EXPECT_TRUE(fs::is_directory(FuzzRoot() / "corpus" / t.name)) << "no seed corpus for " << t.name;
}

TEST(FuzzRegressions, KeptInputsRunCleanThroughTheirTargets) {
    int replayed = 0;
    for (const auto& dir : fs::directory_iterator(FuzzRoot() / "regressions")) {
        const fuzz::NamedTarget* target = TargetNamed(dir.path().filename().string());
        if (!target) continue;
        for (const auto& file : fs::directory_iterator(dir.path())) {
            if (!file.is_regular_file() || file.path().filename() == "README.md") continue;
            SCOPED_TRACE(file.path().string());
            const std::string data = ReadAll(file.path());
            EXPECT_EQ(target->run(reinterpret_cast<const uint8_t*>(data.data()), data.size()), 0);
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0) << "fuzz/regressions holds no inputs";
}

}  // namespace
