#pragma once
// The UI's frame work and the screen and world draw lists it hands the renderer. UiSystem rebuilds
// the lists in its Render hook when there is a renderer; that hook runs before the renderer's as
// long as the renderer's Order() is above UiSystem::kOrder.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/ScreenDrawList.h"

namespace eng {

class Canvas;
class EventSystem;

// The UI's frame work: lays out and draws every active canvas and runs the event system.
// Created on first use; Canvas components register themselves with it.
class UiSystem final : public Subsystem {
public:
    static constexpr int kOrder = -100;

    UiSystem();
    ~UiSystem() override;
    static UiSystem& Get();
    static UiSystem* TryGet();  // null when none was made (teardown paths)

    // The lists are built each frame there is a renderer to draw them; without one (headless
    // runs) only when asked for, from the frame's last layout.
    const ScreenDrawList& DrawList() {
        if (listStale_) BuildDrawList();
        return drawList_;
    }
    // One list per active world canvas, in drawing order.
    const std::vector<WorldDrawList>& WorldLists() {
        if (listStale_) BuildDrawList();
        return worldLists_;
    }
    EventSystem& events() { return *events_; }

    // Lays out every active canvas now (the frame does it before input and before drawing;
    // call it after moving UI between frames when rects are needed at once).
    void Layout();
    // Rebuilds the draw lists (Render does this every frame a renderer is up).
    void BuildDrawList();
    // Active canvases in drawing order: sort order, then the order they were enabled in.
    std::vector<Canvas*> SortedCanvases() const;

    void Input() override;
    void Render() override;
    int Order() const override { return kOrder; }

    // For Canvas.
    void Register(Canvas* c);
    void Unregister(Canvas* c);

private:
    struct Entry {
        Canvas* canvas;
        uint64_t seq;
    };
    std::vector<Entry> canvases_;
    uint64_t nextSeq_ = 0;
    // The last sorted list with the sort orders it was sorted by and the engine's hierarchy
    // change count then; reused while neither moved.
    mutable std::vector<Canvas*> sorted_;
    mutable std::vector<int> sortedOrders_;
    mutable uint64_t sortedAt_ = 0;
    mutable bool sortedValid_ = false;
    ScreenDrawList drawList_;
    std::vector<WorldDrawList> worldLists_;
    bool listStale_ = false;  // the lists are older than the last frame's layout
    std::unique_ptr<EventSystem> events_;
};

}  // namespace eng
