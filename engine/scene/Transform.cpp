/*
 * Stores a pose relative to the parent and derives the world pose, the matrix and its inverse from
 * it on demand. A change pushes stale flags down the tree through MarkDirty, and a read pulls
 * fresh values from the ancestors through UpdateWorld and UpdateMatrix, so several moves between
 * two reads cost one recomputation. World-space setters first convert into the parent's space, so
 * only local values are authoritative. Watched transforms that change also enter one static queue
 * shared with the physics. Reparenting moves an object between a parent's child list and its
 * scene's root list, then marks its subtree stale.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/memory/ReservedVector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Bit for bit: a zero of the other sign is a change. (memcpy: the browser build's libc++ has no bit_cast.)
bool SameBits(float a, float b) {
    // 0.0f and -0.0f compare equal with == but differ in the sign bit, so they count as different
    // here; a NaN matches itself when its bits are the same.
    std::uint32_t bitsA = 0;
    std::uint32_t bitsB = 0;
    std::memcpy(&bitsA, &a, sizeof a);
    std::memcpy(&bitsB, &b, sizeof b);
    return bitsA == bitsB;
}

bool SameBits(const Vector3& a, const Vector3& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

bool SameBits(const Quaternion& a, const Quaternion& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}

}  // namespace

// Setting what is there already changes nothing, so nothing below is marked: objects set their parts
// to the same place in every frame (a car's camera target, parked cars' parts).
void Transform::SetLocalPosition(const Vector3& position) {
    if (SameBits(localPosition_, position)) {
        return;
    }
    localPosition_ = position;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    // Normalized before the comparison because the stored value is normalized too: (0, 0, 0, 2)
    // becomes (0, 0, 0, 1) and matches a stored identity.
    const Quaternion normalized = rotation.normalized();
    if (SameBits(localRotation_, normalized)) {
        return;
    }
    localRotation_ = normalized;
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& scale) {
    if (SameBits(localScale_, scale)) {
        return;
    }
    localScale_ = scale;
    MarkDirty();
}

namespace {
constexpr std::size_t kReservedPhysicsChanges = 1024;
}  // namespace

std::vector<Transform*>& Transform::PhysicsChangeQueue() {
    // Room for a race's moving parts from the start, so that a step never grows it.
    static std::vector<Transform*> queue = ReservedVector<Transform*>(kReservedPhysicsChanges);
    return queue;
}

Transform::~Transform() {
    // The queue holds raw pointers, so a queued transform must leave it before its memory goes.
    // The flag spares the others the linear search.
    if (physicsQueued_) {
        std::erase(PhysicsChangeQueue(), this);
    }
}

// Invariant: a wholly dirty transform (pose, matrix and change flag) has only wholly dirty
// descendants, so the walk can stop at such a child. Cleaning either part cleans the ancestors'
// matrices too, which keeps it.
void Transform::MarkDirty() {
    // One entry stands for any number of changes until ClearPhysicsQueued(). Whoever drains the
    // queue must call that on each entry, or the transform will not be queued again.
    if (physicsWatched_ && !physicsQueued_) {
        physicsQueued_ = true;
        PhysicsChangeQueue().push_back(this);
    }
    dirty_ = true;
    matrixDirty_ = true;
    hasChanged_ = true;
    // Counts even when this transform was already stale, while a wholly dirty child is skipped
    // below: two moves without a read in between add 2 here but only 1 to a child that was clean
    // before them.
    ++changeCount_;
    for (Transform* child : children_) {
        if (!child->dirty_ || !child->matrixDirty_ || !child->hasChanged_) {
            child->MarkDirty();
        }
    }
}

void Transform::UpdateWorld() const {
    if (!dirty_) {
        return;
    }
    if (parent_) {
        // Both calls are needed: the first refreshes the parent's world rotation and scale, the
        // second the matrix that places this position. With an unrotated root parent at x = 10 and
        // scale 2, a local x of 3 gives 10 + 2 * 3 = 16.
        parent_->UpdateWorld();
        parent_->UpdateMatrix();
        worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
        worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
        worldPosition_ = parent_->localToWorld_.MultiplyPoint3x4(localPosition_);
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldPosition_ = localPosition_;
    }
    // Const getters write these mutable caches, so reads from several threads need outside
    // synchronization.
    dirty_ = false;
}

void Transform::UpdateMatrix() const {
    if (!matrixDirty_) {
        return;
    }
    // Built from local values alone, so it does not depend on dirty_: the matrix and the world
    // pose can be refreshed independently.
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        parent_->UpdateMatrix();
        localToWorld_ = parent_->localToWorld_ * local;
    } else {
        localToWorld_ = local;
    }
    matrixDirty_ = false;
    // The inverse is only flagged here and computed when worldToLocalMatrix() is next called.
    inverseDirty_ = true;
}

Vector3 Transform::position() const {
    UpdateWorld();
    return worldPosition_;
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return worldScale_;
}

void Transform::SetPosition(const Vector3& position) {
    // Undoes the parent's matrix: under an unrotated root parent at x = 10 with scale 2, a world x
    // of 16 is stored as (16 - 10) / 2 = 3.
    const Vector3 local = parent_ ? parent_->InverseTransformPoint(position) : position;
    if (SameBits(localPosition_, local)) {
        return;
    }
    localPosition_ = local;
    MarkDirty();
}

void Transform::SetRotation(const Quaternion& rotation) {
    // UpdateWorld computes world = parent * local, so local = inverse(parent) * world, with the
    // inverse on the left.
    const Quaternion local =
        parent_ ? (Quaternion::Inverse(parent_->rotation()) * rotation).normalized() : rotation.normalized();
    if (SameBits(localRotation_, local)) {
        return;
    }
    localRotation_ = local;
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    // Either order gives the same pose, as both conversions depend on the parent and not on this
    // transform's other values.
    SetPosition(position);
    SetRotation(rotation);
}

// The reference is to the cache, which a later refresh overwrites; copy the matrix to keep an old
// pose.
const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateMatrix();
    return localToWorld_;
}

// Kept until the matrix changes: children placed in a still parent share one inverse.
const Matrix4x4& Transform::worldToLocalMatrix() const {
    // Must come before the test below, since a matrix refresh is what sets inverseDirty_.
    UpdateMatrix();
    if (inverseDirty_) {
        worldToLocal_ = localToWorld_.inverse();
        inverseDirty_ = false;
    }
    return worldToLocal_;
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    return localToWorldMatrix().MultiplyPoint3x4(point);
}
Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    return worldToLocalMatrix().MultiplyPoint3x4(point);
}
Vector3 Transform::TransformDirection(const Vector3& direction) const {
    return rotation() * direction;
}
Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return Quaternion::Inverse(rotation()) * direction;
}
Vector3 Transform::TransformVector(const Vector3& vector) const {
    return localToWorldMatrix().MultiplyVector(vector);
}
Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    return worldToLocalMatrix().MultiplyVector(vector);
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    // A Self translation is turned by the world rotation but not scaled, so its length is in world
    // units whatever the scale.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(const Vector3& eulerAngles, Space relativeTo) {
    const Quaternion delta = Quaternion::Euler(eulerAngles);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the transform's own axes, on the left about the
        // world axes.
        SetLocalRotation(localRotation_ * delta);
    } else {
        SetRotation(delta * rotation());
    }
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    const Vector3 direction = worldPosition - position();
    // A target at this very position gives no direction, so the rotation is kept.
    if (direction.sqrMagnitude() > 0.0f) {
        SetRotation(Quaternion::LookRotation(direction, worldUp));
    }
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) {
        t = t->parent_;
    }
    return t;
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? children_[index] : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (current && !path.empty()) {
        const std::size_t slash = path.find('/');
        // For "a/b" the first pass looks for "a" and leaves "b"; the second finds no slash, takes
        // the whole rest and empties the path. The first match among siblings is final: if a
        // second "a" holds the "b", the result is nullptr.
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->name() == name) {
                next = child;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves this transform and counts as not found.
    return current == this ? nullptr : const_cast<Transform*>(current);
}

// The walk starts at this transform itself, so it counts as its own child; SetParent relies on
// that to refuse itself as parent. A null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == ancestor) {
            return true;
        }
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        return static_cast<int>(std::find(parent_->children_.begin(), parent_->children_.end(), this) -
                                parent_->children_.begin());
    }
    const Scene* scene = gameObject()->scene();
    if (!scene) {
        return 0;
    }
    const auto& roots = scene->GetRootGameObjects();
    return static_cast<int>(std::find(roots.begin(), roots.end(), gameObject()) - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        return;
    }
    auto& list = parent_->children_;
    list.erase(std::find(list.begin(), list.end(), this));
    // Clamped after the removal, when the list is one shorter: with three children
    // SetAsLastSibling passes 3, which becomes 2, the end of the remaining two.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) {
        SetSiblingIndex(parent_->childCount());
    }
}

// Leaves the transform in neither list and its caches unmarked; SetParent follows up with both.
void Transform::DetachFromParent() {
    if (parent_) {
        auto& list = parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        parent_ = nullptr;
    } else {
        SceneManager::RemoveRoot(gameObject());
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) {
        return;
    }
    // A cycle would make the walks up the parents, such as root(), run forever.
    if (parent && parent->IsChildOf(this)) {
        Debug::LogError("SetParent: a transform cannot become a child of its own descendant.");
        return;
    }
    // Read before detaching, because stale caches would otherwise be computed against the new
    // parent.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        Scene* scene = parent->gameObject()->scene();
        if (scene != gameObject()->scene()) {
            SceneManager::AddRoot(scene, gameObject());  // retags the subtree's scene
            // The object now hangs under a parent, so it must not stay listed as a root.
            SceneManager::RemoveRoot(gameObject());
        }
    } else {
        Scene* scene = gameObject()->scene() ? gameObject()->scene() : SceneManager::GetActiveScene();
        SceneManager::AddRoot(scene, gameObject());
    }
    if (worldPositionStays) {
        if (parent) {
            localPosition_ = parent->InverseTransformPoint(worldPosition);
            localRotation_ = (Quaternion::Inverse(parent->rotation()) * worldRotation).normalized();
            const Vector3 ps = parent->lossyScale();
            // A zero parent scale cannot be divided out, so the world value is kept as the local
            // one. Otherwise a world scale of 6 under a parent scale of 2 becomes 3.
            auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
            localScale_ = Vector3(divide(worldScale.x, ps.x), divide(worldScale.y, ps.y), divide(worldScale.z, ps.z));
        } else {
            localPosition_ = worldPosition;
            localRotation_ = worldRotation;
            localScale_ = worldScale;
        }
    }
    // Needed even when the local values stayed the same, since the world pose now follows another
    // parent. It also keeps MarkDirty's invariant when the new parent is itself wholly dirty.
    MarkDirty();
    gameObject()->RefreshActivation();
}

}  // namespace engine
