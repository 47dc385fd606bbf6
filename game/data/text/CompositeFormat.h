#pragma once

#include <string>
#include <string_view>

namespace game::text {

// Rewrites composite-format items "{index[,alignment][:format]}" into fmt's
// "{index:[<>]width format}": a positive alignment right-aligns, a negative one left-aligns; the
// format part itself is in fmt's syntax.
// "{{" and "}}" stay escapes; anything malformed is passed on for fmt to reject.
std::string ToFmtFormat(std::string_view composite);

}  // namespace game::text
