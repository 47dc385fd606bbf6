#pragma once

#include "engine/core/MainLoop.h"

namespace app::bot {

// Keys 1-8 press the race HUD's vehicle buttons in their order, as a tap on each would.
class KeyTaps {
public:
    KeyTaps();
    ~KeyTaps();
    KeyTaps(const KeyTaps&) = delete;
    KeyTaps& operator=(const KeyTaps&) = delete;

private:
    engine::MainLoop::HookId hook;
};

}  // namespace app::bot
