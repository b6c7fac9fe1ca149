#pragma once
// Runs the real `tansy` binary for end-to-end tests, and gives each test its own data folder.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace test {

struct TansyRun {
    int code = -1;    // exit code, -1 when it did not exit normally
    std::string out;  // standard output and error together
};

inline TansyRun RunTansy(const std::string& args) {
    TansyRun r;
    // Built by appending: GCC 12 misreads a chain of + on std::string as out of bounds.
    std::string cmd = TANSY_BINARY;
    cmd += ' ';
    cmd += args;
    cmd += " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A fresh, empty folder removed again at the end of the test.
struct TempDataDir {
    std::filesystem::path path;
    explicit TempDataDir(const std::string& tag = "run") {
        static std::atomic<int> counter{0};
        path = std::filesystem::temp_directory_path() /
               ("tansy-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path);
    }
    ~TempDataDir() { std::filesystem::remove_all(path); }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;
    std::string quoted() const { return "'" + path.string() + "'"; }
    std::string arg() const { return "--data-dir " + quoted(); }
};

// The quests a walk printed as completed ("Quest N completed"), in order.
inline std::vector<int> CompletedQuests(const std::string& out) {
    std::vector<int> done;
    const std::regex line("Quest (\\d+) completed");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it)
        done.push_back(std::stoi((*it)[1]));
    return done;
}

// The saved player record of a first run that has reached `quest` of `chapter` (0-based): the
// chapters before it cleared, that one unlocked.
inline std::string SaveAtQuest(int quest, int chapter = 0) {
    std::string save = R"({"currentChapter":)" + std::to_string(chapter) + R"(,"currentQuest":)";
    save += std::to_string(quest);
    save += R"(,"isRatedGame":false,"playTimes":0,"stageData":[)";
    for (int stage = 0; stage < 4; ++stage) {
        if (stage > 0) save += ",";
        save += R"({"stage":)" + std::to_string(stage) + R"(,"isUnlock":)" + (stage <= chapter ? "true" : "false") +
                R"(,"isCleared":)" + (stage < chapter ? "true" : "false") + "}";
    }
    save += R"(],"itemCollected":[]})";
    return save;
}

// Writes `record` as the saved player record of the data folder, through `tansy prefs`.
inline TansyRun StoreSave(const TempDataDir& d, const std::string& record) {
    std::string args = "prefs set PlayerData '";
    args += record;
    args += "' ";
    args += d.arg();
    return RunTansy(args);
}

}  // namespace test
