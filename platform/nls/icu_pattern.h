// Turns ICU's date and time patterns into pictures of the platform's picture
// language. Years always become yyyy (the device shows four-digit years);
// fields the picture language lacks (time zones, fractions of a second) are
// left out.
#pragma once

#include <string>
#include <string_view>

namespace nls {

std::u16string PictureFromIcuPattern(std::u16string_view pattern);

// No-break, narrow and thin spaces become plain blanks.
std::u16string PlainSpaces(std::u16string_view text);

}  // namespace nls
