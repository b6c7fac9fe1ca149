#pragma once
// The enabled instances of one behaviour type on active objects, kept by the type's OnEnable
// and OnDisable, so a pass that runs every frame (drawing, finding the main camera) reads a
// short list instead of scanning every object. It reads in the order FindObjectsOfType gives
// (objects in creation order, then their components in order), so what picks "the first one"
// picks the same one; the order is restored only after the set changed.
#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"

namespace eng {

template <typename T>
class EnabledList {
public:
    static void Add(T* item) {
        State& s = S();
        if (!s.slot.emplace(item, s.items.size()).second) return;
        s.items.push_back(item);
        s.sorted = s.sorted && (s.items.size() < 2 || Before(s.items[s.items.size() - 2], item));
    }
    static void Remove(T* item) {
        State& s = S();
        const auto it = s.slot.find(item);
        if (it == s.slot.end()) return;
        const size_t i = it->second;
        s.slot.erase(it);
        if (i + 1 != s.items.size()) {
            s.items[i] = s.items.back();
            s.slot[s.items[i]] = i;
            s.sorted = false;
        }
        s.items.pop_back();
    }
    // May include ones being destroyed this frame (they leave at the frame's end); check IsDestroying.
    static const std::vector<T*>& Items() {
        State& s = S();
        if (!s.sorted) {
            std::sort(s.items.begin(), s.items.end(), Before);
            for (size_t i = 0; i < s.items.size(); ++i) s.slot[s.items[i]] = i;
            s.sorted = true;
        }
        return s.items;
    }

private:
    struct State {
        std::vector<T*> items;
        std::unordered_map<const T*, size_t> slot;
        bool sorted = true;
    };
    // Object ids grow with creation, and an object's components are made in their list's order.
    static bool Before(const T* a, const T* b) {
        const uint64_t ga = a->gameObject().InstanceId(), gb = b->gameObject().InstanceId();
        return ga != gb ? ga < gb : a->InstanceId() < b->InstanceId();
    }
    static State& S() {
        static State s;
        return s;
    }
};

}  // namespace eng
