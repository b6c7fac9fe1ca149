/*
 * Keeps the registered canvases in drawing order, lays them out and gathers their graphics into
 * one screen list and one list per world canvas. Layout and BuildDrawList both walk
 * SortedCanvases, which caches its result. Render lays out first and then builds and submits the
 * lists, because graphics are populated from the rectangles layout leaves; with no renderer it
 * only marks the lists stale.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/HierarchyChanges.h"
#include "engine/core/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace eng {

UiSystem::UiSystem() : events_(std::make_unique<EventSystem>()) {}
UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Get() {
    Engine& e = Engine::Get();
    if (auto* s = e.GetSubsystem<UiSystem>()) return *s;
    return *e.AddSubsystem<UiSystem>();
}

UiSystem* UiSystem::TryGet() {
    Engine* e = Engine::TryGet();
    return e ? e->GetSubsystem<UiSystem>() : nullptr;
}

void UiSystem::Register(Canvas* c) {
    // A second registration keeps the first sequence number, and so the canvas's place among equal
    // sort orders.
    for (const auto& en : canvases_)
        if (en.canvas == c) return;
    canvases_.push_back({c, nextSeq_++});
    sortedValid_ = false;
}

void UiSystem::Unregister(Canvas* c) {
    std::erase_if(canvases_, [c](const Entry& en) { return en.canvas == c; });
    sortedValid_ = false;
}

std::vector<Canvas*> UiSystem::SortedCanvases() const {
    // Which canvases are active, and which are roots, changes only with the hierarchy.
    const uint64_t changes = HierarchyChanges();
    bool current = sortedValid_ && sortedAt_ == changes;
    // Sort orders are plain fields that can change without a hierarchy change, so each is compared
    // with the value it was sorted by.
    for (size_t i = 0; current && i < sorted_.size(); ++i)
        current = !sorted_[i]->IsDestroying() && sorted_[i]->sortOrder == sortedOrders_[i];
    if (current) return sorted_;
    std::vector<Entry> live;
    for (const auto& en : canvases_)
        if (en.canvas->isActiveAndEnabled() && !en.canvas->IsDestroying() && en.canvas->IsRoot()) live.push_back(en);
    std::sort(live.begin(), live.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->sortOrder != b.canvas->sortOrder) return a.canvas->sortOrder < b.canvas->sortOrder;
        // std::sort is not stable; the sequence number fixes the order of equals.
        return a.seq < b.seq;
    });
    sorted_.clear();
    sortedOrders_.clear();
    for (const auto& en : live) {
        sorted_.push_back(en.canvas);
        sortedOrders_.push_back(en.canvas->sortOrder);
    }
    sortedAt_ = changes;
    sortedValid_ = true;
    return sorted_;
}

void UiSystem::Layout() {
    const ScreenState& s = Engine::Get().screen();
    const Vec2 screen(static_cast<float>(s.width), static_cast<float>(s.height));
    // The list is a copy, so a canvas registering during layout does not disturb this loop.
    for (Canvas* c : SortedCanvases()) c->Layout(screen);
}

namespace {

void Populate(const Canvas& c, ScreenDrawList& list) {
    for (const Canvas::Element& el : c.elements()) {
        Graphic* g = el.rect->graphic();
        if (!g || !g->isActiveAndEnabled()) continue;
        if (el.clip.z >= 0 && (el.clip.z <= 0 || el.clip.w <= 0)) continue;  // wholly masked
        // Marks where this graphic's vertices begin, so its turn is not applied to those already
        // in the list.
        const size_t first = list.vertices.size();
        g->Populate(list, el.clip);
        if (!el.turned) continue;
        for (size_t i = first; i < list.vertices.size(); ++i) {
            const Vec3 p = el.turn * Vec3(list.vertices[i].pos, 1);
            list.vertices[i].pos = {p.x, p.y};
        }
    }
}

}  // namespace

void UiSystem::BuildDrawList() {
    listStale_ = false;
    drawList_.Clear();
    // World lists are kept between frames so their buffers are reused.
    size_t used = 0;
    for (Canvas* c : SortedCanvases()) {
        if (!c->worldSpace()) {
            Populate(*c, drawList_);
            continue;
        }
        if (used == worldLists_.size()) worldLists_.emplace_back();
        WorldDrawList& w = worldLists_[used++];
        w.list.Clear();
        w.toWorld = c->CanvasToWorld();
        Populate(*c, w.list);
    }
    // Drops lists left from a frame with more world canvases: three then and two now removes the
    // third.
    worldLists_.resize(used);
}

void UiSystem::Input() {
    // ProcessInput lays the canvases out first.
    events_->ProcessInput(eng::Input::State());
}

void UiSystem::Render() {
    // Done even without a renderer, so a list asked for later is built from this frame's
    // rectangles.
    Layout();
    Renderer* r = Renderer::TryGet();
    if (!r) {
        listStale_ = true;  // nothing draws them: built if someone asks
        return;
    }
    BuildDrawList();
    r->SubmitScreenList(drawList_);
    r->SubmitWorldLists(worldLists_);
}

}  // namespace eng
