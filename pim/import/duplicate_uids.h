// One item per UID in an import. Two items of one kind that share a UID (and
// are no occurrence override) cannot both be stored: the later revision wins
// (higher SEQUENCE, then later LAST-MODIFIED or DTSTAMP, then the one read
// last), and the other is reported as a warning naming where it stood.
#pragma once

#include "pim/import/parsed_items.h"

namespace pim {

void KeepOneItemPerUid(ParsedItems& items);

}  // namespace pim
