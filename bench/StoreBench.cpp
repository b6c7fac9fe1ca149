// What saving costs the frame that saves (run by hand, not in CTest). The game saves on the
// main thread, so each figure is time a frame loses:
//   SaveRecordOnDisk: one player record written to the store in the data folder's file
//     system (a committed, synced transaction), with the slowest one as worst_ms. Budget: a
//     few milliseconds at most, worst included.
//   SaveRecordInMemory: the same write once the store has stopped saving (disk full or the
//     like), for comparison: what is left of a save's cost with no disk in it.
//   FlushOnPause: folding the write-ahead log into the store file, as a pause does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "engine/store/Prefs.h"

namespace {

namespace fs = std::filesystem;

// A record the size of a chapter-1 player record with a few items.
std::string Record(int n) {
    std::string save = R"({"currentChapter":0,"currentQuest":)" + std::to_string(n % 9) +
                       R"(,"isRatedGame":false,"playTimes":)" + std::to_string(n) + R"(,"stageData":[)";
    for (int i = 0; i < 4; ++i) save += R"({"stage":)" + std::to_string(i) + R"(,"isUnlock":true,"isCleared":false},)";
    save += R"({"stage":4,"isUnlock":false,"isCleared":false}],"itemCollected":[{"id":0,"count":2}]})";
    return save;
}

// The benchmark's data folder beside the working folder, so it sits on a real disk rather
// than a memory-backed /tmp.
struct BenchDir {
    fs::path path = fs::current_path() / ("tansy-store-bench-" + std::to_string(::getpid()));
    BenchDir() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~BenchDir() { fs::remove_all(path); }
};

void SaveRecordOnDisk(benchmark::State& state) {
    BenchDir dir;
    eng::PrefsStore store((dir.path / "prefs.db").string());
    if (store.InMemory()) state.SkipWithError("the store did not open on disk");
    int n = 0;
    double worst = 0;  // a frame's budget is about the slowest save, not the mean
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        store.SetString("PlayerData", Record(++n));
        worst = std::max(worst,
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["worst_ms"] = worst;
}
BENCHMARK(SaveRecordOnDisk)->Unit(benchmark::kMillisecond)->Iterations(300);

void SaveRecordInMemory(benchmark::State& state) {
    eng::PrefsStore store;
    int n = 0;
    for (auto _ : state) store.SetString("PlayerData", Record(++n));
}
BENCHMARK(SaveRecordInMemory)->Unit(benchmark::kMillisecond);

void FlushOnPause(benchmark::State& state) {
    BenchDir dir;
    eng::PrefsStore store((dir.path / "prefs.db").string());
    if (store.InMemory()) state.SkipWithError("the store did not open on disk");
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 5; ++i) store.SetString("PlayerData", Record(++n));
        state.ResumeTiming();
        store.Flush();
    }
}
BENCHMARK(FlushOnPause)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
