#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

enum class Space { World, Self };

// Position, rotation and scale of a GameObject, relative to its parent. World values are cached and
// recomputed lazily after any change up the hierarchy.
class Transform final : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& position);
    void SetLocalRotation(const Quaternion& rotation);
    void SetLocalScale(const Vector3& scale);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& euler) { SetLocalRotation(Quaternion::Euler(euler)); }

    Vector3 position() const;
    Quaternion rotation() const;
    // World scale ignoring skew from rotated, non-uniformly scaled parents.
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& euler) { SetRotation(Quaternion::Euler(euler)); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(const Vector3& forward) { SetRotation(Quaternion::LookRotation(forward)); }

    const Matrix4x4& localToWorldMatrix() const;
    const Matrix4x4& worldToLocalMatrix() const;

    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const;  // rotation only
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    Vector3 TransformVector(const Vector3& vector) const;  // rotation and scale
    Vector3 InverseTransformVector(const Vector3& vector) const;

    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerAngles, Space relativeTo = Space::Self);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());

    Transform* parent() const { return parent_; }
    Transform* root();
    // Keeps the world pose when `worldPositionStays`, else keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Direct child by name, or a path of names separated by '/'; nullptr when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Set on any change of this transform or an ancestor; cleared by whoever watches it (physics).
    bool hasChanged() const { return hasChanged_; }
    // Grows on changes of this transform or an ancestor: at least once for every change after its
    // matrix or pose was last read. Equal counts mean the same pose.
    std::uint32_t changeCount() const { return changeCount_; }
    void SetHasChanged(bool changed) { hasChanged_ = changed; }
    // A watched transform queues itself once on its next change (or an ancestor's), so the physics
    // visits only the static colliders that moved instead of all of them before every query.
    void SetPhysicsWatched(bool watched) { physicsWatched_ = watched; }
    static std::vector<Transform*>& PhysicsChangeQueue();
    void ClearPhysicsQueued() { physicsQueued_ = false; }
    // The physics scene's record of the body this transform is a part of, or nullptr: read for every
    // queued change before each query, where a map lookup cost more than the rest of the walk.
    void* physicsPart() const { return physicsPart_; }
    void SetPhysicsPart(void* part) { physicsPart_ = part; }

    ~Transform() override;

private:
    friend class GameObject;
    friend class SceneRuntime;

    void MarkDirty();
    // World position, rotation and scale; they need the parent's matrix but not this one's.
    void UpdateWorld() const;
    // localToWorld_, made only when asked for: many transforms are only ever asked where they are.
    void UpdateMatrix() const;
    void DetachFromParent();

    Vector3 localPosition_;
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable bool dirty_ = true;  // world pose stale
    mutable bool matrixDirty_ = true;
    mutable bool inverseDirty_ = true;  // worldToLocal_ stale
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_ = Quaternion::identity();
    mutable Vector3 worldScale_ = Vector3::one();
    mutable Matrix4x4 localToWorld_ = Matrix4x4::identity();
    mutable Matrix4x4 worldToLocal_ = Matrix4x4::identity();
    bool hasChanged_ = true;
    std::uint32_t changeCount_ = 1;
    bool physicsWatched_ = false;
    bool physicsQueued_ = false;
    void* physicsPart_ = nullptr;
};

}  // namespace engine
