// The date picker's display picture split into fields and literal text, and
// the stepping of one field. Pure functions over SYSTEMTIME.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace controls {

enum class DateField { Literal, Day, Month, Year };

struct DateSegment {
    DateField field;
    int width;             // picture letters: d/dd, M/MM, yy/yyyy
    std::u16string text;   // literal text, quotes removed
};

// Day, month and year letters become fields; anything else (weekday or
// era letters, quoted text, separators) is kept as literal text.
std::vector<DateSegment> ParseDatePicture(const std::u16string& picture);
// The value in the segments' shapes.
std::u16string FormatSegment(const DateSegment& segment, const SYSTEMTIME& value);

enum class StepDirection { Down = -1, Up = 1 };
// One step of `field`, wrapping days and months and clamping years; the
// weekday is recomputed.
SYSTEMTIME StepDateField(const SYSTEMTIME& value, DateField field, StepDirection direction);

}  // namespace controls
