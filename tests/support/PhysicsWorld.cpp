// The physics test world is header-only (see PhysicsWorld.h) so that benchmarks can use it; this
// file only checks that the header stands on its own.
#include "support/PhysicsWorld.h"
