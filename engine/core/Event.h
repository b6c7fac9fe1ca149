#pragma once
// A static event with any number of handlers. Handlers are identified by the id Add returns,
// or by an owner pointer so that a behaviour can remove all of its handlers at once.
#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler h, const void* owner = nullptr) {
        const int id = nextId_++;
        handlers_.push_back({id, owner, std::move(h)});
        return id;
    }
    void Remove(int id) {
        Erase([id](const Entry& e) { return e.id == id; });
    }
    void RemoveOwner(const void* owner) {
        Erase([owner](const Entry& e) { return e.owner == owner; });
    }
    void Clear() { handlers_.clear(); }
    bool Empty() const { return handlers_.empty(); }
    size_t Count() const { return handlers_.size(); }

    // Handlers added during Invoke run from the next Invoke; removed ones do not run.
    void Invoke(Args... args) {
        const auto snapshot = handlers_;
        for (const auto& e : snapshot) {
            if (!Contains(e.id)) continue;
            e.handler(args...);
        }
    }

private:
    struct Entry {
        int id;
        const void* owner;
        Handler handler;
    };
    template <typename P>
    void Erase(P pred) {
        std::erase_if(handlers_, pred);
    }
    bool Contains(int id) const {
        for (const auto& e : handlers_)
            if (e.id == id) return true;
        return false;
    }
    std::vector<Entry> handlers_;
    int nextId_ = 1;
};

}  // namespace eng
