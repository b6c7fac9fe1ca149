/*
 * Maintains the parent and child tree and derives world-space values from local ones. Only local
 * position, rotation and scale are stored; world values are worked out on demand by walking up the
 * parents, and the setters convert back into the parent's space. Each child's slot_ must match its
 * index in the parent's list, and watchBelow_ counts the watches in a whole subtree, so attaching
 * and detaching have to update both.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {
namespace {
std::vector<Transform*>& WatchedChanges() {
    static std::vector<Transform*> list;
    return list;
}
}  // namespace

Transform::~Transform() {
    // The change list holds raw pointers, so a queued transform must leave it before it dies.
    if (!queued_) return;
    auto& list = WatchedChanges();
    // Usually among the latest changes.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (*it == this) {
            // base() of a reverse iterator points one past its element, so stepping on first gives
            // the forward iterator to this very entry.
            list.erase(std::next(it).base());
            break;
        }
}

void Transform::Queue() {
    queued_ = true;
    WatchedChanges().push_back(this);
}

std::vector<Transform*> Transform::TakeWatchedChanges() {
    std::vector<Transform*> out;
    // Takes the whole batch and leaves the list empty. Once queued_ is cleared, a transform that
    // dies no longer removes itself, so the caller must not keep the batch past its transforms'
    // lives.
    out.swap(WatchedChanges());
    for (Transform* t : out) t->queued_ = false;
    return out;
}

void Transform::AddWatchUp(int32_t delta) {
    // Summed in 64 bits so that a negative delta subtracts from the unsigned count: 3 with -2
    // gives 1.
    for (Transform* t = this; t; t = t->parent_) t->watchBelow_ = uint32_t(int64_t(t->watchBelow_) + delta);
}

void Transform::Watch() {
    ++watchSelf_;
    AddWatchUp(1);
}

void Transform::Unwatch() {
    ENG_ASSERT(watchSelf_ > 0, "unwatching a transform nobody watches");
    --watchSelf_;
    AddWatchUp(-1);
}

// Follows the path one name per level, taking the first child that matches: "a/b" finds child a,
// then b under it. A trailing slash adds an empty last part, which matches only a child with an
// empty name.
Transform* Transform::Find(const std::string& path) const {
    const Transform* at = this;
    size_t start = 0;
    while (at && start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : at->children())
            if (c->name() == part) {
                next = c;
                break;
            }
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(at == this ? nullptr : at);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as its own child here, so SetParent also refuses to put one under itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    GameObject& go = gameObject();
    const auto slot = static_cast<size_t>(go.slot_);
    ENG_ASSERT(slot < siblings.size() && siblings[slot] == this, "a child's slot must match its parent's list");
    if (slot + 1 == siblings.size()) {
        // The newest child leaves at no cost: no hole, and none left at the end.
        siblings.pop_back();
        // Holes in front of the leaving child are now last and go too: [a, null, b] without b
        // becomes [a].
        while (!siblings.empty() && !siblings.back()) {
            siblings.pop_back();
            --parent_->childHoles_;
        }
    } else {
        // Closing the gap would shift the later siblings' slots: [a, b, c] without a becomes
        // [null, b, c], and b and c keep 1 and 2.
        siblings[slot] = nullptr;
        ++parent_->childHoles_;
    }
    go.slot_ = -1;
    // Takes the whole subtree's watches off every former ancestor, which needs parent_ still set.
    if (watchBelow_) parent_->AddWatchUp(-int32_t(watchBelow_));
    parent_ = nullptr;
}

void Transform::AttachTo(Transform* parent) {
    parent_ = parent;
    gameObject().slot_ = static_cast<int>(parent->children_.size());
    parent->children_.push_back(this);
    if (watchBelow_) parent->AddWatchUp(int32_t(watchBelow_));
}

void Transform::CompactChildren() const {
    size_t w = 0;
    // Keeps the order: [a, null, c] becomes [a, c], and c's slot goes from 2 to 1. w never passes
    // the read position, so no unread child is overwritten.
    for (Transform* c : children_) {
        if (!c) continue;
        c->gameObject().slot_ = static_cast<int>(w);
        children_[w++] = c;
    }
    children_.resize(w);
    childHoles_ = 0;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // A cycle would make every walk up the parents endless.
    if (newParent && newParent->IsChildOf(this)) {
        Log::Errorf("Cannot parent '{}' under its own descendant '{}'", name(), newParent->name());
        return;
    }
    // Read before the move, because these derive from the old parent chain.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    GameObject& go = gameObject();
    const bool wasRoot = parent_ == nullptr;
    // A root leaves its scene's list before its slot becomes a sibling index.
    if (wasRoot && newParent) Engine::Get().SetRoot(&go, false);
    DetachFromParent();
    if (newParent) AttachTo(newParent);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // World scale 6 under a parent scale of 2 gives local 3. An axis where the parent's scale
        // is 0 takes the world scale as it is, avoiding the division.
        const Vec3 ps = newParent ? newParent->lossyScale() : Vec3(1);
        localScale_ =
            Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    Touch();
    go.OnParentChanged(wasRoot);
}

Mat4 Transform::localToWorldMatrix() const {
    Mat4 local =
        glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vec3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

// Scale, rotate, move, up the parents: the matrix product without building a matrix a level.
Vec3 Transform::TransformPoint(const Vec3& p) const {
    // With position (1,0,0), scale 2 and no rotation, the point (1,0,0) becomes (3,0,0).
    const Vec3 local = localPosition_ + localRotation_ * (localScale_ * p);
    return parent_ ? parent_->TransformPoint(local) : local;
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1)); }

void Transform::SetPosition(const Vec3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

void Transform::SetRotation(const Quat& q) {
    // Solves parent * local = q for local; normalising keeps rounding errors from building up.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    Touch();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 dir = target - position();
    // A target at this position gives no direction to normalise, so the rotation stays.
    if (glm::length(dir) < 1e-6f) return;
    // quatLookAtLH points +Z at the target, matching forward().
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

uint64_t Transform::changeCount() const {
    uint64_t v = version_;  // widened: the sum of a deep chain must not wrap
    // Adding the ancestors' versions lets a rise in any of them show here without visiting
    // descendants.
    for (const Transform* t = parent_; t; t = t->parent_) v += t->version_;
    return v;
}

}  // namespace eng
