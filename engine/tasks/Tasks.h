#pragma once

// Everything of the task library in one include.
#include "engine/tasks/Awaitables.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskCombinators.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "engine/tasks/TaskScheduler.h"
