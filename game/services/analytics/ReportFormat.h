#pragma once

#include <string>

namespace game {

// Number texts of the analytics parameters; the same on every locale.

// Two decimals, "0.00" pattern: 125 -> "125.00", 0 -> "0.00".
std::string FormatTwoDecimals(double value);
// The general numeric format: the shortest text that reads back as the same float ("41.2", "1",
// "-0.5"); scientific ("1E+15", "1E-05") outside 1e-5 <= |value| < 1e15; "NaN", "Infinity",
// "-Infinity".
std::string FormatGeneral(float value);

}  // namespace game
