#pragma once
// Makes deferred clips' samples on one background thread, so a sound started while the game
// runs never holds up a frame for its rendering or its read from the cache. The thread starts
// with the first clip queued; destroying the loader finishes the clip in hand and drops the
// rest, which are then made when next asked for. Where no thread can be had (a build without
// threads) a queued clip is made at once instead.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/audio/AudioClip.h"

namespace eng {

class ClipLoader {
public:
    ClipLoader() = default;
    ClipLoader(const ClipLoader&) = delete;
    ClipLoader& operator=(const ClipLoader&) = delete;
    ~ClipLoader();

    // A clip already made or already waiting is not queued again.
    void Queue(AudioClipPtr clip);
    // Waits until every queued clip is made.
    void Drain();

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<AudioClipPtr> queue_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace eng
