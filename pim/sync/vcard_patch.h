// A device edit written over the vCard a contact came from. The card is kept
// line by line as written; only the lines of fields the device changed are
// replaced (the name in N and FN only when the device changed a name, N's
// middle names, prefixes and suffixes kept), new ones go before END:VCARD,
// and REV is set. VERSION, TEL, EMAIL, PHOTO and every other line stay as
// they are.
#pragma once

#include <string>

#include "pim/pim_store.h"

namespace pim {

// The patched card; empty when `source` is no single card of the same UID:
// the caller then writes the contact anew.
std::string PatchedVcardText(const std::string& source, const Contact& device);

}  // namespace pim
