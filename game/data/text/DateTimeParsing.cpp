/*
 * Reads a date and time out of text by following a format pattern. ParseExactDateTime first swaps
 * a one-letter format for its full pattern, then ExactParser moves one cursor through the pattern
 * and one through the text, collecting values in Fields. Validate afterwards fills the gaps,
 * applies AM or PM and checks the calendar. Rules that need several parts at once, such as a
 * weekday agreeing with its date, wait for Validate because the parts may come in any order.
 */
#include "game/data/text/DateTimeParsing.h"

#include <array>
#include <ctime>
#include <string>

namespace game::text {

namespace {

// Order matters in both tables: MatchName returns the position, which becomes month - 1 here and
// the 0 = Sunday numbering of DayOfWeek below.
constexpr std::array<std::string_view, 12> monthNames = {"January",   "February", "March",    "April",
                                                         "May",       "June",     "July",     "August",
                                                         "September", "October",  "November", "December"};
constexpr std::array<std::string_view, 7> dayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                      "Thursday", "Friday", "Saturday"};
// Seven digits of a second are exactly one 100-nanosecond unit.
constexpr int maxFractionDigits = 7;
constexpr int maxOffsetMinutes = 14 * 60;

enum class TimeMark { NotSet = -1, Am = 0, Pm = 1 };

// -1 marks a part the text has not given; SetOnce and Validate both depend on it. A missing
// fraction is simply zero, so fractionTicks needs no marker.
struct Fields {
    int year = -1;
    int month = -1;
    int day = -1;
    int hour = -1;
    int minute = -1;
    int second = -1;
    int dayOfWeek = -1;
    int fractionTicks = 0;
    int timeMark = -1;
    bool hour12 = false;
};

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}
bool IsDigitChar(char c) {
    return c >= '0' && c <= '9';
}

// An empty view means the letter is no standard format, which ParseExactDateTime turns into a
// failed parse.
std::string_view StandardPattern(char c) {
    switch (c) {
        case 'd':
            return "MM/dd/yyyy";
        case 'D':
            return "dddd, dd MMMM yyyy";
        case 'f':
            return "dddd, dd MMMM yyyy HH:mm";
        case 'F':
            return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g':
            return "MM/dd/yyyy HH:mm";
        case 'G':
            return "MM/dd/yyyy HH:mm:ss";
        case 'm':
        case 'M':
            return "MMMM dd";
        case 'o':
        case 'O':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss.fffffffK";
        case 'r':
        case 'R':
            return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't':
            return "HH:mm";
        case 'T':
            return "HH:mm:ss";
        case 'u':
            return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'y':
        case 'Y':
            return "yyyy MMMM";
        default:
            return {};
    }
}

// Walks the format and the text together; every step consumes both or fails.
class ExactParser {
public:
    // Both views are borrowed, so their sources must outlive the parser.
    ExactParser(std::string_view text, std::string_view format) : text(text), format(format) {}

    // Using up the format is not enough: text left over also fails. Result() is meant to be read
    // only after this returns true.
    bool Run() {
        while (fpos < format.size()) {
            if (!Step()) return false;
        }
        return pos == text.size();
    }
    const Fields& Result() const { return fields; }

private:
    bool Step() {
        const char ch = format[fpos];
        if (ch == '%') return Percent();
        if (ch == '\\') return Escaped();
        if (ch == '\'' || ch == '"') return Quoted(ch);
        // RepeatCount moves fpos past the whole run first, so "yyyy" reaches Specifier as one call
        // with count 4.
        return Specifier(ch, RepeatCount(ch));
    }

    int RepeatCount(char ch) {
        int count = 0;
        while (fpos < format.size() && format[fpos] == ch) {
            ++fpos;
            ++count;
        }
        return count;
    }

    // Takes a single character as a specifier of count 1. This lets "%d" mean the day number,
    // while the format "d" alone selects a standard pattern. A trailing "%" or "%%" fails.
    bool Percent() {
        ++fpos;
        if (fpos >= format.size() || format[fpos] == '%') return false;
        const char ch = format[fpos++];
        return Specifier(ch, 1);
    }

    bool Escaped() {
        ++fpos;
        if (fpos >= format.size()) return false;
        return MatchChar(format[fpos++]);
    }

    bool Quoted(char quote) {
        ++fpos;
        while (fpos < format.size() && format[fpos] != quote) {
            // The increment inside the condition steps over the backslash, so the next line
            // matches the escaped character literally even when it is the closing quote.
            if (format[fpos] == '\\' && ++fpos >= format.size()) return false;
            if (!MatchChar(format[fpos++])) return false;
        }
        if (fpos >= format.size()) return false;  // unclosed quote
        ++fpos;
        return true;
    }

    bool Specifier(char ch, int count) {
        switch (ch) {
            case 'y':
                return Year(count);
            case 'M':
                return Month(count);
            case 'd':
                return Day(count);
            case 'h':
                // h and H share the hour field, so this flag is what tells AdjustHour to read the
                // value on a 12-hour clock.
                fields.hour12 = true;
                return TwoDigitField(count, fields.hour);
            case 'H':
                return TwoDigitField(count, fields.hour);
            case 'm':
                return TwoDigitField(count, fields.minute);
            case 's':
                return TwoDigitField(count, fields.second);
            case 'f':
            case 'F':
                return Fraction(count, ch == 'f');
            case 't':
                return TimeMarkToken(count);
            case 'z':
                return Offset(count);
            case 'K':
                // K accepts "Z", nothing at all, or a signed offset such as "+02:00". The middle
                // test consumes no text and succeeds unless a sign follows, so Offset runs only
                // when there is a sign to read.
                return count == 1 && (MatchChar('Z') || AtEndOrNotSign() || Offset(3));
            case 'g':
                // The era is matched but not recorded.
                return MatchWordIgnoreCase("A.D.") || MatchWordIgnoreCase("AD");
            default: {
                // Any other character, including ':' and '/', must appear in the text as often as
                // in the format.
                for (int i = 0; i < count; ++i) {
                    if (!MatchChar(ch)) return false;
                }
                return true;
            }
        }
    }

    // A single y takes one or two digits; longer runs take exactly that many. With one or two y's
    // the century is chosen around 50: 49 becomes 2049 and 50 becomes 1950.
    bool Year(int count) {
        int value = 0;
        if (!Digits(count == 1 ? 1 : count, count == 1 ? 2 : count, value)) return false;
        if (count <= 2) value = value < 50 ? 2000 + value : 1900 + value;
        return SetOnce(fields.year, value);
    }

    bool Month(int count) {
        int value = 0;
        if (count <= 2) {
            if (!Digits(count, 2, value)) return false;
        } else if (!MatchName(monthNames, count == 3, value)) {
            return false;
        } else {
            // MatchName counts from zero, so March arrives as 2 and is stored as 3.
            ++value;
        }
        return SetOnce(fields.month, value);
    }

    // One or two d's read the day number, three or more a weekday name. The weekday goes to its
    // own field and is compared with the finished date in Validate.
    bool Day(int count) {
        int value = 0;
        if (count <= 2) return Digits(count, 2, value) && SetOnce(fields.day, value);
        return MatchName(dayNames, count == 3, value) && SetOnce(fields.dayOfWeek, value);
    }

    // A single letter accepts one or two digits, a longer run exactly two. Ranges are left to
    // Validate.
    bool TwoDigitField(int count, int& field) {
        int value = 0;
        return Digits(count < 2 ? 1 : 2, 2, value) && SetOnce(field, value);
    }

    // Reads at most count digits; f demands all of them, while F accepts fewer or none.
    bool Fraction(int count, bool required) {
        if (count > maxFractionDigits) return false;
        int value = 0;
        int digits = 0;
        while (digits < count && pos < text.size() && IsDigitChar(text[pos])) {
            value = value * 10 + (text[pos++] - '0');
            ++digits;
        }
        if (required && digits < count) return false;
        // Scales to seven digits whatever was read: "25" under "ff" gives 25, then five more
        // zeros, 2500000 ticks or a quarter of a second.
        for (int i = digits; i < maxFractionDigits; ++i) value *= 10;
        fields.fractionTicks = value;
        return true;
    }

    // One t reads just the first letter, two or more read the whole "AM" or "PM". Without a mark
    // in the text the parse fails.
    bool TimeMarkToken(int count) {
        int mark = -1;
        if (count == 1) {
            if (pos < text.size() && LowerAscii(text[pos]) == 'a') mark = 0;
            if (pos < text.size() && LowerAscii(text[pos]) == 'p') mark = 1;
            if (mark >= 0) ++pos;
        } else if (MatchWordIgnoreCase("AM")) {
            mark = 0;
        } else if (MatchWordIgnoreCase("PM")) {
            mark = 1;
        }
        return mark >= 0 && SetOnce(fields.timeMark, mark);
    }

    bool AtEndOrNotSign() const { return pos >= text.size() || (text[pos] != '+' && text[pos] != '-'); }

    // z: +h, zz: +hh, zzz: +hh:mm (or +hhmm). The offset only has to be valid.
    bool Offset(int count) {
        if (pos >= text.size() || (text[pos] != '+' && text[pos] != '-')) return false;
        ++pos;
        int hours = 0;
        int minutes = 0;
        if (!Digits(count == 1 ? 1 : 2, 2, hours)) return false;
        if (count >= 3) {
            if (pos < text.size() && text[pos] == ':') ++pos;
            if (!Digits(2, 2, minutes)) return false;
        }
        // Hours and minutes are bounded together: +14:00 is 840 minutes and passes, +14:01 does
        // not. The result is not stored, so the parsed time stays as written.
        return minutes < 60 && hours * 60 + minutes <= maxOffsetMinutes;
    }

    // Takes digits greedily up to maxCount. Characters read before a failure are not given back,
    // which is fine because each caller then gives up the whole parse.
    bool Digits(int minCount, int maxCount, int& value) {
        value = 0;
        int count = 0;
        while (count < maxCount && pos < text.size() && IsDigitChar(text[pos])) {
            value = value * 10 + (text[pos++] - '0');
            ++count;
            // Stops long year runs before the int can overflow.
            if (value > 99999) return false;
        }
        return count >= minCount;
    }

    template <std::size_t N>
    bool MatchName(const std::array<std::string_view, N>& names, bool abbreviated, int& index) {
        // Abbreviations are the first three letters of each name, so "Sep" is September; index is
        // set only on a match.
        for (std::size_t i = 0; i < N; ++i) {
            if (MatchWordIgnoreCase(abbreviated ? names[i].substr(0, 3) : names[i])) {
                index = static_cast<int>(i);
                return true;
            }
        }
        return false;
    }

    // pos moves only when the whole word matches, so callers can try one alternative after another
    // from the same place. The subtraction cannot wrap, since pos never passes the end of the
    // text.
    bool MatchWordIgnoreCase(std::string_view word) {
        if (text.size() - pos < word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (LowerAscii(text[pos + i]) != LowerAscii(word[i])) return false;
        }
        pos += word.size();
        return true;
    }

    bool MatchChar(char c) {
        if (pos >= text.size() || text[pos] != c) return false;
        ++pos;
        return true;
    }

    // A part may appear twice if both agree: "dd dd" accepts "05 05" and rejects "05 06".
    static bool SetOnce(int& field, int value) {
        if (field != -1 && field != value) return false;
        field = value;
        return true;
    }

    std::string_view text;
    std::string_view format;
    std::size_t pos = 0;
    std::size_t fpos = 0;
    Fields fields;
};

std::tm Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// The clock is read only when something is missing. A format with only a month gives that month's
// first day in the current year.
void FillDefaultDate(Fields& f) {
    if (f.year != -1 && f.month != -1 && f.day != -1) return;
    const std::tm today = Today();
    if (f.year == -1 && f.month == -1 && f.day == -1) {
        // std::tm counts years from 1900 and months from 0.
        f.year = today.tm_year + 1900;
        f.month = today.tm_mon + 1;
        f.day = today.tm_mday;
        return;
    }
    if (f.year == -1) f.year = today.tm_year + 1900;
    if (f.month == -1) f.month = 1;
    if (f.day == -1) f.day = 1;
}

// A 12-hour clock value (h, or any hour with t/tt) is 0..12 and moves by the AM/PM mark.
bool AdjustHour(Fields& f) {
    // An h without any mark counts as morning, so 12 becomes 0.
    if (f.hour12 && f.timeMark == -1) f.timeMark = 0;
    if (f.timeMark == -1) return true;
    if (f.hour > 12) return false;
    if (f.hour == -1) f.hour = 0;
    // 12 AM gives 0, 12 PM stays 12 and 3 PM gives 15.
    f.hour = f.timeMark == 0 ? (f.hour == 12 ? 0 : f.hour) : (f.hour == 12 ? 12 : f.hour + 12);
    return true;
}

// Takes a copy because the defaults and the hour shift change the fields. Defaults go in first, so
// a lone weekday is tested against today.
std::optional<DateTimeValue> Validate(Fields f) {
    FillDefaultDate(f);
    if (!AdjustHour(f)) return std::nullopt;
    DateTimeValue v{f.year,
                    f.month,
                    f.day,
                    f.hour < 0 ? 0 : f.hour,
                    f.minute < 0 ? 0 : f.minute,
                    f.second < 0 ? 0 : f.second,
                    f.fractionTicks};
    // The month must be checked before DaysInMonth is called, which throws for a month outside
    // 1..12.
    if (v.year < 1 || v.year > 9999 || v.month < 1 || v.month > 12) return std::nullopt;
    if (v.day < 1 || v.day > DaysInMonth(v.year, v.month)) return std::nullopt;
    if (v.hour > 23 || v.minute > 59 || v.second > 59) return std::nullopt;
    if (f.dayOfWeek != -1 && f.dayOfWeek != DayOfWeek(v.year, v.month, v.day)) return std::nullopt;
    return v;
}

}  // namespace

// February is decided first, so the table needs only its common-year length: 2024 gives 29, 1900
// gives 28. at() throws std::out_of_range for a bad month.
int DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year)) return 29;
    return days.at(static_cast<std::size_t>(month - 1));
}

int DayOfWeek(int year, int month, int day) {
    // Sakamoto's method on the proleptic Gregorian calendar.
    static constexpr std::array<int, 12> offsets = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count with the previous year, so a leap day falls at the end of the
    // counted year. For 1 March 2024 the sum is 2024 + 506 - 20 + 5 + 2 + 1 = 2518, and 2518 % 7 =
    // 5, a Friday.
    if (month < 3) year -= 1;
    return (year + year / 4 - year / 100 + year / 400 + offsets.at(static_cast<std::size_t>(month - 1)) + day) % 7;
}

std::optional<DateTimeValue> ParseExactDateTime(std::string_view text, std::string_view format) {
    if (format.empty()) return std::nullopt;
    // A single character is looked up as a standard format and never read as a custom one.
    if (format.size() == 1) {
        format = StandardPattern(format[0]);
        if (format.empty()) return std::nullopt;
    }
    ExactParser parser(text, format);
    if (!parser.Run()) return std::nullopt;
    return Validate(parser.Result());
}

}  // namespace game::text
