#pragma once

#include "engine/tasks/Task.h"

namespace game {

// The start-up sequence, from the start scene's first frame to the black cover: resources, save
// data, game variant, entity and form groups, settings, tables, the common systems and the cover.
// Each step awaits the one before; an error ends the chain with that error.
class GameStartUtility {
public:
    static engine::Task<void> StartLoadAsync();
    // At once in editor resource mode; otherwise waits for the resource loader's callback.
    static engine::Task<void> InitResourceAsync();
    static engine::Task<void> GameVariantLoadAsync();
    static engine::Task<void> GameStartUpAsync();
    static engine::Task<void> LoadTables();
};

}  // namespace game
