#include "engine/audio/ClipLoader.h"

#include <algorithm>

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
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_ || std::find(queue_.begin(), queue_.end(), clip) != queue_.end()) return;
        queue_.push_back(std::move(clip));
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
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
