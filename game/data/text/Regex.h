#pragma once

// <regex> under GCC 12 with sanitizers reports a false -Wmaybe-uninitialized inside its
// std::function states (a known compiler false positive); silenced for this header only so that
// -Werror sanitizer builds pass.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#else
#include <regex>
#endif
