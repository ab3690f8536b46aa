// One item per UID in an import. Two items of one kind that share a UID (and
// are no occurrence override) cannot both be stored: the later revision wins
// (higher SEQUENCE, then later LAST-MODIFIED or DTSTAMP, then the one read
// last), and the other is reported as a warning naming where it stood.
// Items are stored as they are read, so a winner read later replaces the
// item stored for the loser.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "pim/import/parsed_items.h"

namespace pim {

enum class UidVerdict {
    StoreNew,      // the first item with this UID in the import
    StoreReplacing,  // outranks the one stored earlier in this import
    Skip,          // loses to the one stored earlier
};

class UidRevisions {
public:
    // The verdict for an item read now; a loser is reported to `sink`.
    UidVerdict Admit(PimKind kind, const std::string& uid, const Revision& revision, const SourcePos& pos,
                     ItemSink& sink);
    // Whether an item of that kind and UID was stored by this import.
    bool Seen(PimKind kind, const std::string& uid) const { return seen_.count({kind, uid}) != 0; }

private:
    struct Winner {
        Revision revision;
        SourcePos pos;
    };
    std::map<std::pair<PimKind, std::string>, Winner> seen_;
};

}  // namespace pim
