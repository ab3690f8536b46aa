// The encodings old cards still carry. A vCard 2.1 property may be
// QUOTED-PRINTABLE (its lines then continue after a trailing "=", with no
// leading blank) and name a CHARSET other than UTF-8; 3.0 and 4.0 writers
// sometimes keep both parameters. Values come out as UTF-8 text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pim/import/content_lines.h"

namespace pim {

// UnfoldLines, also joining the soft line breaks of quoted-printable values.
std::vector<ContentLine> UnfoldCardLines(std::string_view text);

// Decodes `line.value` in place: quoted-printable to bytes, then the named
// charset to UTF-8 through ICU's converters. False (value untouched) when the
// charset is unknown.
bool DecodeCardValue(ContentLine& line);

}  // namespace pim
