#pragma once

// The whole catalogue of the game's event types.
#include "game/events/CarEventArgs.h"
#include "game/events/GameStateEventArgs.h"
#include "game/events/UIEventArgs.h"
