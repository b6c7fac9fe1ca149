#pragma once
// Position, rotation and scale relative to the parent; world values are composed on demand.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectPool.h"

namespace eng {

class Transform final : public Component {
public:
    Transform() { kind_ = Kind::Transform; }
    Transform* parent() const { return parent_; }
    using ChildList = std::vector<Transform*, PoolAllocator<Transform*>>;  // from the object pools
    const ChildList& children() const {
        if (childHoles_) CompactChildren();
        return children_;
    }
    int childCount() const { return static_cast<int>(children().size()); }
    Transform* GetChild(int i) const { return children().at(static_cast<size_t>(i)); }
    Transform* Find(const std::string& childName) const;  // direct children, or a "a/b/c" path
    Transform* root();
    bool IsChildOf(const Transform* other) const;  // itself or a descendant of other

    // Keeps the world pose by default, as a designer moving objects in a tree expects.
    void SetParent(Transform* newParent, bool worldPositionStays = true);

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p) {
        localPosition_ = p;
        Touch();
    }
    void SetLocalRotation(const Quat& q) {
        localRotation_ = glm::normalize(q);
        Touch();
    }
    void SetLocalScale(const Vec3& s) {
        localScale_ = s;
        Touch();
    }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& worldPosition);
    void SetRotation(const Quat& worldRotation);
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 eulerAngles() const { return math::ToEulerDegrees(rotation()); }
    Vec3 localEulerAngles() const { return math::ToEulerDegrees(localRotation_); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(math::FromEulerDegrees(degrees)); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::FromEulerDegrees(degrees)); }

    Vec3 forward() const { return rotation() * math::kForward; }
    Vec3 right() const { return rotation() * math::kRight; }
    Vec3 up() const { return rotation() * math::kUp; }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = math::kUp);
    void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(const Vec3& localEulerDegrees) {
        SetLocalRotation(localRotation_ * math::FromEulerDegrees(localEulerDegrees));
    }

    // Bumped whenever this transform or one of its parents changes; physics uses it to
    // notice static colliders moved by code or tweens.
    uint64_t changeCount() const;

    // Watching, for a subsystem that mirrors transforms (physics): a change to a watched
    // transform, or to any of its parents, puts the changed transform on one process-wide list,
    // so the watcher looks only at what moved instead of polling every transform it holds.
    // Counted: a transform may be watched for several components at once.
    void Watch();
    void Unwatch();
    bool watched() const { return watchSelf_ != 0; }
    // The changed transforms since the last call, each once; their watched descendants (see
    // ForEachWatchedBelow) may have moved too. Destroyed transforms leave the list.
    static std::vector<Transform*> TakeWatchedChanges();
    template <typename F>
    void ForEachWatchedBelow(F&& f) {
        if (watchSelf_) f(*this);
        if (watchBelow_ == watchSelf_) return;
        for (Transform* c : children())
            if (c->watchBelow_) c->ForEachWatchedBelow(f);
    }
    ~Transform() override;

private:
    friend class GameObject;
    friend class Engine;
    void Touch() {
        ++version_;
        if (watchBelow_ && !queued_) Queue();
    }
    void Queue();
    void AddWatchUp(int32_t delta);  // this and every parent
    void DetachFromParent();
    void AttachTo(Transform* parent);
    void CompactChildren() const;
    Transform* parent_ = nullptr;
    // A child leaving from the middle leaves a hole, closed on the next read, so removing
    // many children never shifts the rest once per child.
    mutable ChildList children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    uint32_t version_ = 0;
    mutable uint32_t childHoles_ = 0;
    uint32_t watchBelow_ = 0;  // watches in this subtree, its own included
    uint16_t watchSelf_ = 0;
    bool queued_ = false;  // on the changed list
};

}  // namespace eng
