#include "pim/import/duplicate_uids.h"

#include <map>
#include <tuple>

namespace pim {
namespace {

bool Outranks(const Revision& a, const Revision& b) {
    return std::tie(a.sequence, a.modified) > std::tie(b.sequence, b.modified);
}

template <typename T>
void KeepOne(std::vector<Sourced<T>>& list, std::vector<ImportWarning>& warnings) {
    std::map<std::string, size_t> kept;  // UID -> index of the winner so far
    std::vector<bool> dropped(list.size(), false);
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string& uid = list[i].item.uid;
        if (uid.empty()) continue;
        auto [it, fresh] = kept.emplace(uid, i);
        if (fresh) continue;
        size_t loser = Outranks(list[it->second].revision, list[i].revision) ? i : it->second;
        size_t winner = loser == i ? it->second : i;
        dropped[loser] = true;
        it->second = winner;
        const SourcePos& w = list[winner].pos;
        warnings.push_back({{list[loser].pos.file, list[loser].pos.line,
                             "UID \"" + uid + "\" is also at " + w.file + ":" + std::to_string(w.line) +
                                 ", which wins; this one is not stored"},
                            ImportRepair::DuplicateReplaced});
    }
    size_t next = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (dropped[i]) continue;
        if (next != i) list[next] = std::move(list[i]);
        ++next;
    }
    list.resize(next);
}

}  // namespace

void KeepOneItemPerUid(ParsedItems& items) {
    KeepOne(items.appointments, items.warnings);
    KeepOne(items.tasks, items.warnings);
    KeepOne(items.contacts, items.warnings);
}

}  // namespace pim
