#pragma once

#include <optional>
#include <string_view>

namespace game::text {

struct DateTimeValue {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int fractionTicks = 0;  // 100-nanosecond units
};

// Parses `text` exactly in the custom date and time `format` of the invariant culture (no styles):
// y.. M.. d.. h hh H HH m mm s ss f.. F.. t tt z zz zzz K g ':' '/' '%x' '\x' quoted literals, other
// characters literal; a single-character format is a standard one ("d", "G", "s", "u", "o"...).
// Missing date parts default to the current year, month 1, day 1 (today when none is given).
// None when the text does not match or names an impossible date or time.
std::optional<DateTimeValue> ParseExactDateTime(std::string_view text, std::string_view format);

constexpr bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}
int DaysInMonth(int year, int month);
int DayOfWeek(int year, int month, int day);  // 0 Sunday .. 6 Saturday

}  // namespace game::text
