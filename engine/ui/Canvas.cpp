/*
 * Computes where each UI element under a canvas lands on screen, and finds the element under a
 * point. Layout settles the scale and size, then Visit walks the children depth first: Finish
 * writes each element's rects, and elements_ records it with its clip and turn. Layout also stores
 * the inputs it used, so LayoutCurrent can skip the work while nothing has changed. Raycast and
 * CanvasToWorld read the results of the last Layout, so it must run before them. Layout rects have
 * y running up; screen rects and clips are in pixels with y running down.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/HierarchyChanges.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiSystem.h"

namespace eng {

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Field("renderMode", &Canvas::renderMode)
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("sortOrder", &Canvas::sortOrder);
}

// Blends the two ratios in log space, so doubling one side and halving the other cancel out at
// match 0.5. A 1600x600 screen on an 800x600 reference has logs 1 and 0: match 0 gives 2, match 1
// gives 1, and 0.5 gives about 1.41. An empty screen or reference gives 1, which keeps the
// logarithms finite.
float Canvas::ScaleFor(Vec2 screen, Vec2 reference, float match) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float logW = std::log2(screen.x / reference.x);
    const float logH = std::log2(screen.y / reference.y);
    const float m = std::clamp(match, 0.f, 1.f);
    return std::exp2(logW + (logH - logW) * m);
}

Canvas* Canvas::Create(const std::string& name, int order) {
    GameObject* go = Engine::Get().CreateObject(name);
    go->AddComponent<RectTransform>();
    Canvas* c = go->AddComponent<Canvas>();
    c->sortOrder = order;
    return c;
}

// Clips are x, y, width, height, and a negative width means no clipping. Rects that do not meet
// must therefore give width 0, not a negative one: x spans 0 to 100 and 150 to 200 give x0 150 and
// x1 100, clamped to 0, which ClipContains rejects for every point.
Vec4 IntersectClip(const Vec4& a, const Vec4& b) {
    if (a.z < 0) return b;
    if (b.z < 0) return a;
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// The right and bottom edges are excluded, so a point on the seam of two adjoining clips belongs
// to one of them.
bool ClipContains(const Vec4& clip, Vec2 p) {
    if (clip.z < 0) return true;
    return p.x >= clip.x && p.y >= clip.y && p.x < clip.x + clip.z && p.y < clip.y + clip.w;
}

void Canvas::Finish(RectTransform& rt, Transform& t, const Rect& layout, Vec2& affScale, Vec2& affOffset,
                    float screenH) {
    rt.layout_ = layout;
    // The element's scale works about its pivot and carries on to its children.
    const Vec3 ls = t.localScale();
    const Vec2 local(ls.x, ls.y);
    const Vec2 pivotPoint = layout.min() + layout.size() * rt.pivot;
    // Points map as affOffset + affScale * p, and this keeps the pivot fixed while the scale
    // changes. For x from 100 to 200 with pivot 0.5, local scale 2 and an identity parent, the
    // offset becomes -150 and the scale 2, so the edges land on 50 and 250, still centred on 150.
    affOffset = affOffset + affScale * pivotPoint * (Vec2(1, 1) - local);
    affScale = affScale * local;
    const Vec2 a = affOffset + affScale * layout.min();
    const Vec2 b = affOffset + affScale * layout.max();
    // A negative scale swaps the corners, so they are sorted to keep width and height positive.
    const Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    rt.canvasRect_ = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    // Flips y: with screenH 1000 and scale_ 2, an element from y 50 to 100 has its top at pixel
    // 800 and is 100 pixels high.
    rt.screenRect_ = {lo.x * scale_, screenH - hi.y * scale_, (hi.x - lo.x) * scale_, (hi.y - lo.y) * scale_};
    rt.pixelScale_ = glm::abs(affScale) * scale_;
    rt.canvas_ = this;
}

// Packs the numbers that layout reads from one element for comparison with the last run. A new
// input to Visit or Finish must be added here too, or changing it would not trigger a layout. put
// checks no bounds, so bytes must have room for the total.
Canvas::Inputs Canvas::InputsOf(const RectTransform& rt) {
    const Transform& t = rt.transform();
    Inputs in;
    std::byte* at = in.bytes.data();
    auto put = [&at](const auto& v) {
        std::memcpy(at, &v, sizeof v);
        at += sizeof v;
    };
    put(rt.anchorMin);
    put(rt.anchorMax);
    put(rt.pivot);
    put(rt.anchoredPosition);
    put(rt.sizeDelta);
    put(t.localScale());
    put(t.localRotation());
    return in;
}

// sortOrder is left out because it does not affect any rect.
Canvas::Settings Canvas::SettingsFor(Vec2 screenPx) const {
    return {screenPx, renderMode, scaleMode, referenceResolution, matchWidthOrHeight, scaleFactor};
}

// Nothing was enabled, disabled, destroyed or reparented anywhere since the last layout (so
// every element is still alive and the set of elements is the same), and no element's own
// numbers moved: the rects are still right.
bool Canvas::LayoutCurrent(const Settings& settings) const {
    // The change counter is compared before the loop touches an element: once it has moved, the
    // raw pointers in elements_ may no longer be valid.
    if (!laidOut_ || laidOutAt_ != HierarchyChanges() || !(settings == settings_)) return false;
    for (size_t i = 0; i < elements_.size(); ++i) {
        const RectTransform& rt = *elements_[i].rect;
        if (rt.IsDestroying() || rt.gameObject().IsDestroying() || !(InputsOf(rt) == inputs_[i])) return false;
    }
    return true;
}

void Canvas::Layout(Vec2 screenPx) {
    // Taken before the world-space branch replaces screenPx with the panel's size, so the next
    // call compares the same kind of value.
    const Settings settings = SettingsFor(screenPx);
    if (LayoutCurrent(settings)) return;
    auto* own = GetComponent<RectTransform>();
    if (worldSpace()) {
        // One unit per canvas "pixel": the text is rasterised at its font size in units, and
        // the Transform's scale alone decides how big the panel is in the world.
        scale_ = 1;
        screenPx = own ? glm::max(own->sizeDelta, Vec2(0, 0)) : Vec2(100, 100);
    } else {
        // The floor keeps the division below from dividing by zero when scaleFactor is 0 or
        // negative.
        scale_ = scaleMode == CanvasScaleMode::ConstantPixelSize
                     ? std::max(scaleFactor, 1e-4f)
                     : ScaleFor(screenPx, referenceResolution, matchWidthOrHeight);
    }
    size_ = screenPx / scale_;
    elements_.clear();
    const Rect full{0, 0, size_.x, size_.y};
    Vec2 affScale(1, 1), affOffset(0, 0);
    Vec4 clip(0, 0, -1, -1);
    if (auto* rt = own) {
        // The canvas itself always covers its screen; its own anchors are ignored.
        rt->layout_ = full;
        rt->canvasRect_ = full;
        rt->screenRect_ = {0, 0, screenPx.x, screenPx.y};
        rt->pixelScale_ = {scale_, scale_};
        rt->canvas_ = this;
        elements_.push_back({rt, clip});
        // The canvas's own entry is already stored without a clip; its mask limits only what lies
        // below it.
        if (rt->mask_ && rt->mask_->isActiveAndEnabled()) clip = {0, 0, screenPx.x, screenPx.y};
    }
    Visit(transform(), full, affScale, affOffset, clip, screenPx.y, Element{nullptr, clip});
    // inputs_ runs parallel to elements_, and LayoutCurrent pairs them by index.
    inputs_.clear();
    inputs_.reserve(elements_.size());
    for (const Element& el : elements_) inputs_.push_back(InputsOf(*el.rect));
    settings_ = settings;
    laidOutAt_ = HierarchyChanges();
    laidOut_ = true;
}

namespace {

// A local turn about z (the game's shakes and spins) as a turn in pixels about `pivot`.
bool TurnAbout(const Transform& t, Vec2 pivot, glm::mat3& out) {
    // The angle is read from where the rotation sends the x axis. Below 1e-5 radians the result is
    // false and out is left unset.
    const Vec3 x = t.localRotation() * Vec3(1, 0, 0);
    const float angle = std::atan2(x.y, x.x);
    if (std::abs(angle) < 1e-5f) return false;
    // y runs down in pixels, so a counter-clockwise turn is a negative one here.
    const float c = std::cos(angle), s = std::sin(-angle);
    // glm takes matrices column by column, so the last three numbers are the translation. For a
    // quarter turn counter-clockwise c is 0 and s is -1, which sends a point right of the pivot to
    // above it.
    const glm::mat3 toOrigin(1, 0, 0, 0, 1, 0, -pivot.x, -pivot.y, 1);
    const glm::mat3 rot(c, s, 0, -s, c, 0, 0, 0, 1);
    const glm::mat3 back(1, 0, 0, 0, 1, 0, pivot.x, pivot.y, 1);
    out = back * rot * toOrigin;
    return true;
}

}  // namespace

void Canvas::Visit(Transform& t, const Rect& parentLayout, Vec2 affScale, Vec2 affOffset, Vec4 clip, float screenH,
                   const Element& parent) {
    for (Transform* child : t.children()) {
        GameObject& go = child->gameObject();
        if (!go.activeInHierarchy() || go.IsDestroying()) continue;
        auto* rt = go.GetComponent<RectTransform>();
        if (!rt) continue;  // not a UI object: nothing below it is laid out either
        const Rect layout = ComputeChildRect(parentLayout, rt->anchorMin, rt->anchorMax, rt->pivot,
                                             rt->anchoredPosition, rt->sizeDelta);
        // Finish changes these copies, so each sibling starts from the parent's own scale and
        // offset.
        Vec2 s = affScale, o = affOffset;
        Finish(*rt, *child, layout, s, o, screenH);
        Element el{rt, clip, parent.turn, parent.turned};
        const Rect& sr = rt->screenRect_;
        glm::mat3 own;
        // The pivot's y counts from the bottom and the screen rect's from the top, hence 1 -
        // pivot.y.
        if (TurnAbout(*child, sr.min() + sr.size() * Vec2(rt->pivot.x, 1 - rt->pivot.y), own)) {
            // The element's own turn applies first, about its unturned pivot, and the parent's
            // turn then carries the result. screenRect_ itself stays unturned.
            el.turn = parent.turn * own;
            el.turned = true;
        }
        // Stored with the clip from above; the element's own mask narrows only childClip. Parents
        // come before their children, an order Raycast relies on.
        elements_.push_back(el);
        Vec4 childClip = clip;
        if (rt->mask_ && rt->mask_->isActiveAndEnabled()) {
            const Rect& r = rt->screenRect_;
            childClip = IntersectClip(clip, Vec4(r.x, r.y, r.width, r.height));
        }
        Visit(*child, layout, s, o, childClip, screenH, el);
    }
}

// For a 200 by 100 panel with its pivot in the middle, layout point (0, 0) becomes local (-100,
// 50) and (200, 100) becomes (100, -50).
Mat4 Canvas::CanvasToWorld() const {
    const auto* rt = GetComponent<RectTransform>();
    const Vec2 pivot = rt ? rt->pivot : Vec2(0.5f, 0.5f);
    // Layout points run y down from the top-left; the panel's local plane runs y up from its pivot.
    const Mat4 flip = glm::translate(Mat4(1), Vec3(-size_.x * pivot.x, size_.y * (1 - pivot.y), 0)) *
                      glm::scale(Mat4(1), Vec3(1, -1, 1));
    return transform().localToWorldMatrix() * flip;
}

RectTransform* Canvas::Raycast(Vec2 p) const {
    if (worldSpace()) return nullptr;  // its rects are not on the screen
    // Runs backwards so that children win over parents and later siblings over earlier ones.
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        RectTransform* rt = it->rect;
        Graphic* g = rt->graphic();
        if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
        if (rt->screenRect().Contains(p) && ClipContains(it->clip, p)) return rt;
    }
    return nullptr;
}

// Visit does not stop at a nested canvas, so an enabled canvas further up can already lay out this
// one's children. The search starts at the parent, so the canvas does not count itself.
bool Canvas::IsRoot() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return false;
    return true;
}

void Canvas::OnEnable() { UiSystem::Get().Register(this); }

void Canvas::OnDisable() {
    // TryGet allows for the UI system being gone already. Clearing the elements drops raw pointers
    // that could go stale while disabled, and laidOut_ forces a full layout afterwards.
    if (UiSystem* s = UiSystem::TryGet()) s->Unregister(this);
    elements_.clear();
    laidOut_ = false;
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::Canvas)
ENG_ENUM_NAMES(eng::CanvasRenderMode, {"ScreenSpaceOverlay", eng::CanvasRenderMode::ScreenSpaceOverlay},
               {"WorldSpace", eng::CanvasRenderMode::WorldSpace})
