/*
 * Supplies view links that do nothing, the live table that starts as a copy of them, and the
 * registration that restores them on a global reset.
 */
#include "game/car/change/CarChangeViewLinks.h"

#include "engine/core/GlobalState.h"

namespace game {

namespace {

IPerfectChangeCarHint* NoOpenHint() {
    return nullptr;
}
void NoCamera() {}

const engine::GlobalResetRegistrar resetViewLinks(engine::ResetOrder::Game, [] { CarChangeViewLinks::Reset(); });

}  // namespace

const CarChangeViewLinks::Table& CarChangeViewLinks::Defaults() {
    static const Table defaults{NoOpenHint, NoCamera};
    return defaults;
}

CarChangeViewLinks::Table& CarChangeViewLinks::Current() {
    // Being a copy, this table can be repointed without altering the defaults that Reset()
    // restores.
    static Table current = Defaults();
    return current;
}

}  // namespace game
