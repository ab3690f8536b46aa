// Writing dates and times through a picture, and the TIME_ flags' effect on
// a time picture.
#pragma once

#include <string>
#include <vector>

#include "nls/locale_data.h"
#include "nls/picture.h"

namespace nls {

// Appends `date` formatted with the date picture. The weekday is computed
// from the date, not taken from wDayOfWeek.
void FormatDate(std::u16string& out, const LocaleData& data, const WCHAR* picture, const SYSTEMTIME& date);

// The time picture's tokens with what `flags` drop already removed: each
// dropped field goes with the literal text that joins it to the field before
// it (or after it, when it comes first). TIME_FORCE24HOURFORMAT turns h into H
// and drops the designator.
void TimeTokens(std::vector<PictureToken>& tokens, const WCHAR* picture, DWORD flags);

void FormatTime(std::u16string& out, const LocaleData& data, const std::vector<PictureToken>& tokens,
                const SYSTEMTIME& time);

}  // namespace nls
