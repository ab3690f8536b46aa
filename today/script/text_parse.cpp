/*
 * Parses the small values of the command line and scripts into optionals: signed integers,
 * durations with a unit, WxH screen sizes and YYYY-MM-DDTHH:MM local times. Any text that does not
 * match its form exactly yields nullopt. AllDigits checks a range before DigitsAt reads it,
 * because DigitsAt itself trusts every character it reads. The month and day are not range-checked
 * here; a kernel round trip through FILETIME checks them instead.
 */
#include "today/script/text_parse.h"

#include <cctype>
#include <charconv>
#include <cstdio>

#include "platform/kernel.h"

namespace {

// 30 × 24 × 3600 × 1000 = 2,592,000,000 ms. This is more than an int can hold, so durations are
// ULONGLONG.
constexpr ULONGLONG kMaxDurationMs = 30ULL * 24 * 3600 * 1000;

// The range is half-open [from, to). An empty range counts as a failure, so "x320" or "240x" is
// rejected.
bool AllDigits(const std::string& text, size_t from, size_t to) {
    if (from >= to || to > text.size()) return false;
    for (size_t i = from; i < to; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

// Does no checking and reads `count` characters from `from`, not up to an end index. The
// four-digit limits in the callers keep the value far below int overflow.
int DigitsAt(const std::string& text, size_t from, size_t count) {
    int value = 0;
    for (size_t i = from; i < from + count; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

}  // namespace

std::optional<int> ParseInteger(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars takes no '+', and "+-1" must not slip through as -1.
    if (*begin == '+') {
        ++begin;
        if (begin != end && *begin == '-') return std::nullopt;
    }
    int value = 0;
    auto [stop, error] = std::from_chars(begin, end, value);
    // `begin == end` catches a lone "+". `stop != end` rejects trailing text such as "12a".
    // Out-of-range values come back from from_chars as an error.
    if (error != std::errc() || stop != end || begin == end) return std::nullopt;
    return value;
}

std::optional<ULONGLONG> ParseDuration(const std::string& text) {
    size_t digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    // Ten digits at most (9,999,999,999) keeps stoull within range. A text with no digits, such as
    // "ms", is refused.
    if (digits == 0 || digits > 10) return std::nullopt;
    ULONGLONG amount = std::stoull(text.substr(0, digits));
    std::string unit = text.substr(digits);
    ULONGLONG scale = 0;
    if (unit == "ms") scale = 1;
    else if (unit == "s") scale = 1000;
    else if (unit == "m") scale = 60 * 1000;
    else if (unit == "h") scale = 3600 * 1000;
    else return std::nullopt;
    // Compares by division so `amount * scale` can never overflow. For hours the limit is
    // 2,592,000,000 / 3,600,000 = 720, so "720h" passes and "721h" fails.
    if (amount > kMaxDurationMs / scale) return std::nullopt;
    return amount * scale;
}

std::optional<SIZE> ParseScreenSize(const std::string& text) {
    // Only the first 'x' splits the text. A second 'x' lands on the right side and fails
    // AllDigits.
    size_t x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    // At most four digits a side keeps both within int and within 8192 tests.
    if (x > 4 || text.size() - x - 1 > 4 || !AllDigits(text, 0, x) || !AllDigits(text, x + 1, text.size())) {
        return std::nullopt;
    }
    int width = DigitsAt(text, 0, x);
    int height = DigitsAt(text, x + 1, text.size() - x - 1);
    // For "240x320", x = 3, so width is read from 3 digits at 0 (240) and height from 3 digits at
    // 4 (320). "0x10" is rejected by the lower bound.
    if (width < 1 || height < 1 || width > 8192 || height > 8192) return std::nullopt;
    return SIZE{width, height};
}

std::optional<SYSTEMTIME> ParseLocalDateTime(const std::string& text) {
    // YYYY-MM-DDTHH:MM
    if (text.size() != 16 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':') {
        return std::nullopt;
    }
    if (!AllDigits(text, 0, 4) || !AllDigits(text, 5, 7) || !AllDigits(text, 8, 10) || !AllDigits(text, 11, 13) ||
        !AllDigits(text, 14, 16)) {
        return std::nullopt;
    }
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(DigitsAt(text, 0, 4));
    time.wMonth = static_cast<WORD>(DigitsAt(text, 5, 2));
    time.wDay = static_cast<WORD>(DigitsAt(text, 8, 2));
    time.wHour = static_cast<WORD>(DigitsAt(text, 11, 2));
    time.wMinute = static_cast<WORD>(DigitsAt(text, 14, 2));
    // FILETIME cannot express years before 1601, so such years are refused before the conversion.
    if (time.wYear < 1601 || time.wHour > 23 || time.wMinute > 59) return std::nullopt;
    // The kernel knows the calendar: it refuses 31 April and 29 February 2025.
    FILETIME file{};
    SYSTEMTIME checked{};
    // The round trip also fills wDayOfWeek. Seconds and milliseconds stay 0 because `time` was
    // zero-initialised.
    if (!SystemTimeToFileTime(&time, &file) || !FileTimeToSystemTime(&file, &checked)) return std::nullopt;
    return checked;
}
