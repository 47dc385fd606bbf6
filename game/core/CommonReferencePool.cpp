/*
 * Keeps the type-erased side of the object pool: one map from exact type to a free list and the
 * function that deletes its objects. The templates in the header supply the type and cast the
 * pointers back.
 */
#include "game/core/CommonReferencePool.h"

#include <algorithm>

#include "engine/core/GlobalState.h"
#include "game/core/Exceptions.h"

namespace game {
namespace {

engine::GlobalResetRegistrar resetCommonPool(engine::ResetOrder::Game, [] { CommonReferencePool::Reset(); });

}  // namespace

std::unordered_map<std::type_index, CommonReferencePool::FreeList>& CommonReferencePool::AllLists() {
    static std::unordered_map<std::type_index, FreeList> lists;
    return lists;
}

CommonReferencePool::FreeList& CommonReferencePool::ListFor(std::type_index type, Deleter deleter) {
    // The first Get of a type creates its empty list here, and that entry is what later lets
    // ReleaseErased accept the type.
    FreeList& list = AllLists()[type];
    list.deleter = deleter;
    return list;
}

void CommonReferencePool::ReleaseErased(const std::type_info& type, void* object) {
    auto it = AllLists().find(std::type_index(type));
    if (it == AllLists().end()) {
        throw GameLogicException("release object " + ShortTypeName(type) + " is not get from pool");
    }
    auto& objects = it->second.objects;
    // A linear search, so releasing costs more as the free list grows.
    if (std::find(objects.begin(), objects.end(), object) == objects.end()) {
        objects.push_back(object);
    }
}

std::size_t CommonReferencePool::FreeCountOf(std::type_index type) {
    auto it = AllLists().find(type);
    return it == AllLists().end() ? 0 : it->second.objects.size();
}

// Objects still held by callers are not freed. Their types are forgotten too, so releasing one
// throws until Get is called for that type again.
void CommonReferencePool::Reset() {
    auto& lists = AllLists();
    for (auto& [type, list] : lists) {
        for (void* object : list.objects) {
            list.deleter(object);
        }
    }
    lists.clear();
}

}  // namespace game
