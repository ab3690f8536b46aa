/*
 * Remembers, for each kind and UID seen in one import, which revision wins. It tells the caller to
 * store an item as new, let it replace the earlier one, or skip it, and reports each loser to the
 * sink as a warning.
 */
#include "pim/import/duplicate_uids.h"

#include <tuple>

namespace pim {
namespace {

bool Outranks(const Revision& a, const Revision& b) {
    // A higher sequence wins, and a tie is settled by modified. Equal revisions do not outrank, so
    // the later one wins.
    return std::tie(a.sequence, a.modified) > std::tie(b.sequence, b.modified);
}

ImportWarning LoserWarning(const std::string& uid, const SourcePos& loser, const SourcePos& winner) {
    return {{loser.file, loser.line,
             "UID \"" + uid + "\" is also at " + winner.file + ":" + std::to_string(winner.line) +
                 ", which wins; this one is not stored"},
            ImportRepair::DuplicateReplaced};
}

}  // namespace

UidVerdict UidRevisions::Admit(PimKind kind, const std::string& uid, const Revision& revision, const SourcePos& pos,
                               ItemSink& sink) {
    // Items without a UID are never tracked and are always stored.
    if (uid.empty()) return UidVerdict::StoreNew;
    auto [it, fresh] = seen_.try_emplace({kind, uid}, Winner{revision, pos});
    if (fresh) return UidVerdict::StoreNew;
    Winner& kept = it->second;
    if (Outranks(kept.revision, revision)) {
        sink.OnWarning(LoserWarning(uid, pos, kept.pos));
        return UidVerdict::Skip;
    }
    sink.OnWarning(LoserWarning(uid, kept.pos, pos));
    kept = {revision, pos};
    return UidVerdict::StoreReplacing;
}

}  // namespace pim
