// Reading the small values of the command line and of scripts: integers,
// durations, screen sizes and local date-times. Each returns nothing for a
// text that does not read exactly as its form, so callers can name the bad
// word in their own message.
#pragma once

#include <optional>
#include <string>

#include "platform/types.h"

// A decimal integer with an optional sign, within int's range.
std::optional<int> ParseInteger(const std::string& text);
// A whole number with a unit: "500ms", "5s", "2m", "1h". In milliseconds;
// at most 30 days.
std::optional<ULONGLONG> ParseDuration(const std::string& text);
// "WxH" with both sides from 1 to 8192: "240x320".
std::optional<SIZE> ParseScreenSize(const std::string& text);
// "YYYY-MM-DDTHH:MM", a valid date from 1601 to 9999 and time; seconds 0,
// wDayOfWeek filled.
std::optional<SYSTEMTIME> ParseLocalDateTime(const std::string& text);
