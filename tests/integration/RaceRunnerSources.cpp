// The headless race runner belongs to the executable (app/race); this suite runs races in-process
// through it, so it compiles the runner's sources in.
#include "app/race/HeadlessRace.cpp"
#include "app/race/RaceAutopilot.cpp"
#include "app/race/RaceOptions.cpp"
#include "app/race/RaceResult.cpp"
