/*
 * Forwards focus and quit notifications to the owner while there is one. OnDestroy clears the
 * pointers on both sides, so when the destructor calls it again, it finds no owner and does
 * nothing.
 */
#include "game/data/save/ApplicationEventsListener.h"

#include "game/data/save/GameDataSystem.h"

namespace game {

ApplicationEventsListener::~ApplicationEventsListener() {
    OnDestroy();
}

void ApplicationEventsListener::OnApplicationFocus(bool hasFocus) {
    if (owner) {
        owner->OnFocusChanged(hasFocus);
    }
}

void ApplicationEventsListener::OnApplicationQuit() {
    if (owner) {
        owner->OnApplicationQuit();
    }
}

void ApplicationEventsListener::OnDestroy() {
    if (owner) {
        owner->listener = nullptr;
        owner = nullptr;
    }
}

}  // namespace game
