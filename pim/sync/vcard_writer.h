// vCard 3.0 text of stored contacts, one VCARD each, CRLF lines folded at 75
// octets. The card reader of pim/import reads it back into the same contact:
// names in N (FN is "First Last", empty when both are), the "file as" name
// in X-EVOLUTION-FILE-AS, dates without a year as --MMDD.
#pragma once

#include <string>

#include "pim/pim_store.h"

namespace pim {

// A text value with vCard's escapes (\\ \, \; \n).
std::string VcardEscape(const std::u16string& text);
// "YYYY-MM-DD", or "--MMDD" for a date kept without its year.
std::string VcardDate(const PimDate& d);
// Appends `line` and CRLF, folded at 75 octets without splitting a UTF-8
// sequence.
void AddVcardLine(std::string& out, const std::string& line);

// The contact must carry its UID.
std::string VcardText(const Contact& contact);

}  // namespace pim
