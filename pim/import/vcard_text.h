// The encodings old cards still carry. A vCard 2.1 property may be
// QUOTED-PRINTABLE (its lines then continue after a trailing "=", with no
// leading blank) and name a CHARSET other than UTF-8; 3.0 and 4.0 writers
// sometimes keep both parameters. Values come out as UTF-8 text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pim/import/content_lines.h"
#include "pim/import/line_reader.h"

namespace pim {

// Unfolded card lines, the soft line breaks of quoted-printable values joined.
class CardLineReader {
public:
    explicit CardLineReader(ContentLineReader& lines) : lines_(lines) {}
    bool Next(ContentLine& line);

private:
    ContentLineReader& lines_;
};

// Decodes `line.value` in place: quoted-printable to bytes, then the named
// charset to UTF-8 through ICU's converters. False (value untouched) when the
// charset is unknown.
bool DecodeCardValue(ContentLine& line);

}  // namespace pim
