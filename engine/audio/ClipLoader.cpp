#include "engine/audio/ClipLoader.h"

#include <algorithm>
#include <system_error>

namespace eng {

ClipLoader::~ClipLoader() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void ClipLoader::Queue(AudioClipPtr clip) {
    if (!clip || clip->ready()) return;
    bool queued = false;
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_ || std::find(queue_.begin(), queue_.end(), clip) != queue_.end()) return;
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread([this] { Run(); });
            } catch (const std::system_error&) {
            }
        }
        if (thread_.joinable()) {
            queue_.push_back(clip);
            queued = true;
        }
    }
#endif
    if (queued)
        wake_.notify_one();
    else
        clip->samples();  // no thread to be had, or none in this build: made here, as its sound starts
}

void ClipLoader::Drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void ClipLoader::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) break;
        AudioClipPtr clip = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        clip->samples();  // a clip the game made meanwhile returns at once
        clip.reset();     // freed here if nobody else holds it, not under the lock
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

}  // namespace eng
