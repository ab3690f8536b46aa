// vCard 3.0 text of stored contacts, one VCARD each, CRLF lines folded at 75
// octets. The card reader of pim/import reads it back into the same contact:
// names in N (FN is "First Last", empty when both are), the "file as" name
// in X-EVOLUTION-FILE-AS, dates without a year as --MMDD.
#pragma once

#include <string>

#include "pim/pim_store.h"

namespace pim {

// The contact must carry its UID.
std::string VcardText(const Contact& contact);

}  // namespace pim
