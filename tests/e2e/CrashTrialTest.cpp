#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "RunTansy.h"

// Crash trials: a game playing chapter 1 saves after every quest; it is killed (SIGKILL) at
// random moments, and after each kill the store must open, its records parse and hold a state
// some run saved (never behind the state before the run, never past what the run reached), and
// the next run must start from that state. Each worker plays one data folder from fresh to
// cleared, kill after kill, and starts again.
//
//   TANSY_CRASH_TRIALS=N   trials in all (default 200; 50 under the sanitizers)
//   TANSY_CRASH_SEED=S     the seed of the kill schedule, printed with every failure
//
// Kills land by the wall clock, so a replayed seed repeats the schedule, not every instant.
namespace {

constexpr int kWorkers = 2;
constexpr unsigned kDefaultSeed = 20261225;
#ifdef TANSY_SANITIZE
constexpr int kDefaultTrials = 50;
#else
constexpr int kDefaultTrials = 200;
#endif

const char* const kScene = "_Game/Scenes/Chapter 1";

using Clock = std::chrono::steady_clock;

long EnvNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    return (*end == 0 && n > 0) ? n : fallback;
}

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Outcome {
    bool killed = false;  // still running at the kill
    int code = -1;        // exit code when it ended by itself
    double seconds = 0;   // wall time from start to end
    std::string out;      // standard output and error
};

// Runs the walk on `dir`, killing it `killAfter` seconds in unless it has ended by then.
Outcome RunWalk(const std::filesystem::path& dir, const std::filesystem::path& outFile, double killAfter) {
    std::vector<std::string> args{TANSY_BINARY, "walk", kScene, "--data-dir", dir.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    Outcome o;
    pid_t pid = -1;
    const auto start = Clock::now();
    const int err = posix_spawn(&pid, TANSY_BINARY, &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (err != 0) {
        o.out = "could not start " + std::string(TANSY_BINARY);
        return o;
    }
    const auto deadline = start + std::chrono::duration<double>(killAfter);
    int status = 0;
    // Polled, so a run that ends early costs no more than its own length.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    o.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    o.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = ReadAll(outFile);
    return o;
}

// Saved progress as one number: quests done in chapter 1, and the quest count once it is cleared.
struct Saved {
    bool present = false;  // no record yet: a run killed before its first save
    int progress = 0;
    std::string error;  // why the store does not pass, empty when it does
};

Saved ReadStore(const test::TempDataDir& d, int questCount) {
    Saved s;
    const test::TansyRun list = test::RunTansy("prefs list " + d.arg());
    if (list.code != 0) {
        s.error = "prefs list failed (" + std::to_string(list.code) + "): " + list.out;
        return s;
    }
    if (list.out.find("corrupt") != std::string::npos) {
        s.error = "a record was set aside as damaged: " + list.out;
        return s;
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(d.path, ec))
        if (entry.path().filename().string().find("corrupt") != std::string::npos) {
            s.error = "the store was set aside as damaged: " + entry.path().string();
            return s;
        }
    for (const char* key : {"PlayerSetting", "PlayerData"}) {
        // A run killed before its first save leaves no record yet.
        if (list.out.find(std::string(key) + "\t") == std::string::npos) continue;
        const test::TansyRun get = test::RunTansy(std::string("prefs get ") + key + " " + d.arg());
        const nlohmann::json j = nlohmann::json::parse(get.out, nullptr, false);
        if (get.code != 0 || !j.is_object()) {
            s.error = std::string(key) + " does not parse: " + get.out;
            return s;
        }
        if (std::string(key) != "PlayerData") continue;
        s.present = true;
        const auto chapter = j.value("currentChapter", -1);
        const auto quest = j.value("currentQuest", -1);
        if (chapter == 0 && quest >= 0 && quest < questCount)
            s.progress = quest;
        else if (chapter == 1 && quest == 0 && j.at("stageData").at(0).value("isCleared", false))
            s.progress = questCount;
        else {
            s.error = "PlayerData holds a state no run saves: " + get.out;
            return s;
        }
    }
    return s;
}

std::vector<int> Completed(const std::string& out) { return test::CompletedQuests(out); }

int ResumedAt(const std::string& out) {
    static const std::regex line("Resumed at quest (\\d+)");
    std::smatch m;
    return std::regex_search(out, m, line) ? std::stoi(m[1]) : -1;
}

struct Tally {
    int trials = 0, killed = 0, resumed = 0, cleared = 0;
    std::vector<std::string> failures;
};

void Worker(int index, unsigned seed, int trials, Tally& tally) {
    std::mt19937 rng(seed + static_cast<unsigned>(index));
    test::TempDataDir dir("crash");
    test::TempDataDir scratch("crash-out");
    std::filesystem::create_directories(scratch.path);
    const std::filesystem::path outFile = scratch.path / "run.txt";
    auto fail = [&](int trial, double delay, const std::string& what, const std::string& out) {
        std::string tail = out.size() > 1500 ? out.substr(out.size() - 1500) : out;
        tally.failures.push_back("TANSY_CRASH_SEED=" + std::to_string(seed) + ", worker " + std::to_string(index) +
                                 ", trial " + std::to_string(trial) + ", killed after " + std::to_string(delay) +
                                 " s: " + what + "\n--- run output ---\n" + tail);
    };

    // An uninterrupted run first: how many quests the chapter has and how long a whole run takes.
    const Outcome whole = RunWalk(dir.path, outFile, 600);
    const int questCount = static_cast<int>(Completed(whole.out).size());
    if (whole.code != 0 || questCount == 0 || whole.out.find("Win panel opened") == std::string::npos) {
        fail(0, 0, "the uninterrupted walk did not clear the chapter", whole.out);
        return;
    }
    std::filesystem::remove_all(dir.path);
    // How long a run from each saved state lasts, learnt from the runs that end by themselves,
    // so kills spread over the whole of a resumed run rather than mostly missing a short one.
    std::vector<double> length(static_cast<size_t>(questCount) + 1, whole.seconds);

    int before = 0;  // progress in the store when the trial starts
    for (int trial = 1; trial <= trials; ++trial) {
        const double delay =
            std::uniform_real_distribution<double>(0.0, length[static_cast<size_t>(before)] * 1.1)(rng);
        const Outcome run = RunWalk(dir.path, outFile, delay);
        if (!run.killed) length[static_cast<size_t>(before)] = run.seconds;
        ++tally.trials;
        tally.killed += run.killed;
        if (!run.killed && run.code != 0) {
            fail(trial, delay, "the run failed by itself (exit " + std::to_string(run.code) + ")", run.out);
            return;
        }
        if (run.out.find("corrupt") != std::string::npos || run.out.find("Error On Load") != std::string::npos) {
            fail(trial, delay, "the run found a damaged record at start", run.out);
            return;
        }
        // The game starts from the saved state: a resumed run says where it picks up, and its
        // first completed quest is the saved one.
        const std::vector<int> done = Completed(run.out);
        const int resumed = ResumedAt(run.out);
        if (before > 0 && before < questCount && !done.empty() && (resumed != before || done.front() != before)) {
            fail(trial, delay, "the run did not start from the saved quest " + std::to_string(before), run.out);
            return;
        }
        tally.resumed += resumed > 0;
        // The bot reports a quest the frame after its save, so the store may be one quest ahead.
        const int reached = std::max(before, done.empty() ? 0 : done.back() + 1) + 1;

        const Saved saved = ReadStore(dir, questCount);
        if (!saved.error.empty()) {
            fail(trial, delay, saved.error, run.out);
            return;
        }
        if (!saved.present && before > 0) {
            fail(trial, delay, "the saved record is gone", run.out);
            return;
        }
        if (saved.progress < before || saved.progress > std::min(reached, questCount)) {
            fail(trial, delay,
                 "saved progress " + std::to_string(saved.progress) + " is outside " + std::to_string(before) + ".." +
                     std::to_string(std::min(reached, questCount)),
                 run.out);
            return;
        }
        if (before == questCount) {
            // A cleared chapter has been started once more from its save: begin a fresh game.
            ++tally.cleared;
            std::filesystem::remove_all(dir.path);
            before = 0;
        } else {
            before = saved.progress;
        }
    }
}

}  // namespace

TEST(CrashTrial, KilledSavingGameAlwaysKeepsASavedStateAndStartsFromIt) {
    const int trials = static_cast<int>(EnvNumber("TANSY_CRASH_TRIALS", kDefaultTrials));
    const unsigned seed = static_cast<unsigned>(EnvNumber("TANSY_CRASH_SEED", kDefaultSeed));
    std::vector<Tally> tallies(kWorkers);
    std::vector<std::thread> workers;
    for (int i = 0; i < kWorkers; ++i) {
        const int share = trials / kWorkers + (i < trials % kWorkers ? 1 : 0);
        workers.emplace_back(Worker, i, seed, share, std::ref(tallies[i]));
    }
    for (std::thread& t : workers) t.join();
    Tally all;
    for (const Tally& t : tallies) {
        all.trials += t.trials;
        all.killed += t.killed;
        all.resumed += t.resumed;
        all.cleared += t.cleared;
        for (const std::string& f : t.failures) ADD_FAILURE() << f;
    }
    std::printf("crash trials: %d runs, %d killed, %d resumed from a save, %d cleared saves restarted (seed %u)\n",
                all.trials, all.killed, all.resumed, all.cleared, seed);
    EXPECT_EQ(all.trials, trials) << "seed " << seed;
    // Without kills that land and runs that resume, the checks above would prove nothing.
    EXPECT_GT(all.killed, trials / 2) << "seed " << seed;
    EXPECT_GT(all.resumed, 0) << "seed " << seed;
}
