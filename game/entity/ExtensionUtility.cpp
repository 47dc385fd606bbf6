/*
 * Implements the stateless helpers for effects, colliders, transforms and render targets that are
 * not templates. The array helpers skip null entries, so an array with unset slots can be passed
 * as it is. The hierarchy helpers fit together: GetHierarchyNames lists the names below a stop
 * node, FindChildByHierarchyNames walks such a list down again from a parent, and CreateHierarchy
 * builds a new chain from a path.
 */
#include "game/entity/ExtensionUtility.h"

#include <climits>

#include "engine/physics/Collider.h"
#include "engine/render/GL.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Graphic.h"
#include "game/core/ArgumentExceptions.h"
#include "game/entity/EntityUtility.h"

namespace game {

// The floor rounds towards negative infinity, so 1.9 s after the epoch gives 1 and 0.5 s before it
// gives -1, where a plain cast would give 0.
double ExtensionUtility::ConvertToUnixTimestamp(std::chrono::system_clock::time_point time) {
    return static_cast<double>(std::chrono::floor<std::chrono::seconds>(time.time_since_epoch()).count());
}

void ExtensionUtility::Play(std::span<engine::ParticleSystem* const> effects) {
    for (engine::ParticleSystem* fx : effects) {
        if (fx) fx->Play(true);
    }
}

void ExtensionUtility::Stop(std::span<engine::ParticleSystem* const> effects) {
    for (engine::ParticleSystem* fx : effects) {
        if (fx) fx->Stop(true, engine::ParticleSystemStopBehavior::StopEmitting);
    }
}

void ExtensionUtility::StopAndClear(std::span<engine::ParticleSystem* const> effects) {
    for (engine::ParticleSystem* fx : effects) {
        if (fx) fx->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    }
}

void ExtensionUtility::DisablePlayOnAwake(std::span<engine::ParticleSystem* const> effects) {
    for (engine::ParticleSystem* fx : effects) {
        if (fx) fx->main().playOnAwake = false;
    }
}

void ExtensionUtility::SetAlpha(engine::Graphic* graphic, float alpha) {
    if (!graphic) {
        return;
    }
    // The colour is read and written back whole so that red, green and blue survive; the alpha is
    // passed on without clamping.
    engine::Color color = graphic->color();
    color.a = alpha;
    graphic->SetColor(color);
}

void ExtensionUtility::SetActive(std::span<engine::GameObject* const> objects, bool isActive) {
    for (engine::GameObject* object : objects) {
        if (object) object->SetActive(isActive);
    }
}

void ExtensionUtility::SetEnable(std::span<engine::Collider* const> colliders, bool isEnable) {
    for (engine::Collider* collider : colliders) {
        if (collider) collider->SetEnabled(isEnable);
    }
}

// Skipped nulls do not count in the divisor: centres at x = 2 and x = 4 with a null between them
// give 6 / 2 = 3, not 6 / 3 = 2.
engine::Vector3 ExtensionUtility::GetAverageCenterPosition(const std::vector<engine::Collider*>* colliders) {
    if (!colliders) {
        throw ArgumentNullException("colliders");
    }
    engine::Vector3 sum;
    int count = 0;
    for (const engine::Collider* collider : *colliders) {
        if (collider) {
            sum += collider->bounds().center;
            ++count;
        }
    }
    // Without this test a list holding only nulls would divide by zero.
    return count == 0 ? engine::Vector3::zero() : sum / static_cast<float>(count);
}

// The engine's integer Range leaves out its upper bound, hence the + 1: {3, 5} draws from Range(3,
// 6) and gives 3, 4 or 5. With max = INT_MAX and min = INT_MAX - 1 the last line draws INT_MAX - 2
// or INT_MAX - 1, and the shift brings that back to the wanted pair.
int ExtensionUtility::Random(const RangeInt& range) {
    if (range.max <= range.min) {
        return range.min;
    }
    if (range.max < INT_MAX) {
        return engine::Random::Range(range.min, range.max + 1);
    }
    // max + 1 would overflow: draw one lower and shift (min > INT_MIN here since max > min).
    return engine::Random::Range(range.min - 1, range.max) + 1;
}

std::string ExtensionUtility::PathInScene(const engine::GameObject* gameObject) {
    if (!gameObject) {
        return "null game object";
    }
    // Parents can only be followed upwards, so the chain is gathered from the object to the root
    // and then read backwards. An object "Wheel" under the root "Car" gives "Car/Wheel/", with the
    // closing slash.
    std::vector<const engine::Transform*> chain;
    for (const engine::Transform* t = gameObject->transform(); t; t = t->parent()) {
        chain.push_back(t);
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        path += (*it)->name();
        path += '/';
    }
    return path;
}

void ExtensionUtility::ResetTransformLocal(engine::Transform* transform, bool ignorePosition, bool ignoreRotation,
                                           bool ignoreScale) {
    if (!transform) {
        return;
    }
    if (!ignorePosition) transform->SetLocalPosition(engine::Vector3::zero());
    if (!ignoreRotation) transform->SetLocalRotation(engine::Quaternion::identity());
    if (!ignoreScale) transform->SetLocalScale(engine::Vector3::one());
}

void ExtensionUtility::SetColor(engine::RenderTexture* texture, const engine::Color& color) {
    if (!texture) {
        return;
    }
    // The clear acts on whichever target is active, so the current one is remembered and put back
    // for the rendering that follows.
    engine::RenderTexture* previous = engine::RenderTexture::active();
    engine::RenderTexture::SetActive(texture);
    engine::GL::Clear(true, true, color);
    engine::RenderTexture::SetActive(previous);
}

void ExtensionUtility::Hide(GameEntityLogic* entity) {
    if (entity) {
        EntityUtility::HideEntity(entity);
    }
}

void ExtensionUtility::AlignTransforms(engine::Transform* from, const engine::Transform* target) {
    if (from && target) {
        from->SetPositionAndRotation(target->position(), target->rotation());
    }
}

// The walk ends at the root when stopNode is null or not an ancestor, and the list is empty when
// target is null or is stopNode itself. For Car/Body/Door with Car as stopNode, Door and Body are
// gathered, then reversed to {"Body", "Door"}.
std::vector<std::string> ExtensionUtility::GetHierarchyNames(const engine::Transform* target,
                                                             const engine::Transform* stopNode) {
    std::vector<std::string> names;
    for (const engine::Transform* t = target; t && t != stopNode; t = t->parent()) {
        names.push_back(t->name());
    }
    std::reverse(names.begin(), names.end());
    return names;
}

engine::Transform* ExtensionUtility::FindChildByHierarchyNames(const engine::Transform* parent,
                                                               std::span<const std::string> names) {
    // An empty name list gives null here, not the parent.
    if (!parent || names.empty()) {
        return nullptr;
    }
    const engine::Transform* current = parent;
    for (const std::string& name : names) {
        const engine::Transform* next = nullptr;
        for (const engine::Transform* child : current->children()) {
            // The first child with the name wins and the search never backtracks: if the first of
            // two children named "Arm" has no "Hand", the second is not tried.
            if (child->name() == name) {
                next = child;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
    }
    // The walk runs over const pointers because parent is const; the caller gets a mutable
    // transform all the same.
    return const_cast<engine::Transform*>(current);
}

// Existing children are not looked up, so calling this twice with one path builds two chains. For
// "a//b" start goes 0, 2, 3, 5: "a" is created, the empty name at 2 is skipped, "b" is created
// under "a", and 5 is past the size of 4.
engine::Transform* ExtensionUtility::CreateHierarchy(engine::Transform* root, std::string_view hierarchyPath) {
    engine::Transform* current = root;
    std::size_t start = 0;
    while (start <= hierarchyPath.size()) {
        // A missing slash gives npos, which min turns into the path's end, so the last name needs
        // no special case.
        const std::size_t end = std::min(hierarchyPath.find('/', start), hierarchyPath.size());
        const std::string_view name = hierarchyPath.substr(start, end - start);
        if (!name.empty()) {
            // The new object joins the scene of its parent; without a root the first one is
            // created with a null scene.
            engine::GameObject* object = engine::GameObject::Create(
                std::string(name), current && current->gameObject() ? current->gameObject()->scene() : nullptr);
            object->transform()->SetParent(current, false);
            ResetTransformLocal(object->transform());
            current = object->transform();
        }
        start = end + 1;
    }
    return current;
}

engine::Vector2 ExtensionUtility::ChannelMultiply(const engine::Vector2& a, const engine::Vector2& b) {
    return {a.x * b.x, a.y * b.y};
}
engine::Vector3 ExtensionUtility::ChannelMultiply(const engine::Vector3& a, const engine::Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
engine::Vector4 ExtensionUtility::ChannelMultiply(const engine::Vector4& a, const engine::Vector4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
}
// Divisor channels are not checked: under IEEE floats 1 / 0 gives infinity and 0 / 0 gives NaN, in
// the wider overloads too.
engine::Vector2 ExtensionUtility::ChannelDivide(const engine::Vector2& a, const engine::Vector2& b) {
    return {a.x / b.x, a.y / b.y};
}
engine::Vector3 ExtensionUtility::ChannelDivide(const engine::Vector3& a, const engine::Vector3& b) {
    return {a.x / b.x, a.y / b.y, a.z / b.z};
}
engine::Vector4 ExtensionUtility::ChannelDivide(const engine::Vector4& a, const engine::Vector4& b) {
    return {a.x / b.x, a.y / b.y, a.z / b.z, a.w / b.w};
}

}  // namespace game
