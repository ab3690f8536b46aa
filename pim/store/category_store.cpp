// The device's category list: unique names, compared with full Unicode case
// folding (the folded form carries the UNIQUE constraint).
#include <algorithm>

#include "pim/pim_store.h"
#include "pim/store/ical_side.h"
#include "pim/store/sqlite_util.h"
#include "pim/store/store_internal.h"

namespace pim {
namespace {

// True only for names made of ASCII spaces, digits and letters. An empty name also counts as
// plain, since all_of holds over nothing.
bool IsPlainName(const std::u16string& name) {
    return std::all_of(name.begin(), name.end(), [](char16_t c) {
        return c == u' ' || (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    });
}

// People read the list in dictionary order ("Ärger" beside "Arbeit"), not
// code point order. Names of ASCII letters, digits and spaces already come in
// that order, by their folded forms (space, digits, letters is the collation's
// order too), so only other names need the collator and the library behind it.
void SortByName(std::vector<Category>& categories) {
    // When every name is plain, the SQL order by folded form is already dictionary order, so the
    // list returns unchanged and the ical library is never loaded for it. An empty list also
    // returns here.
    if (std::all_of(categories.begin(), categories.end(), [](const Category& c) { return IsPlainName(c.name); }))
        return;
    const IcalSide& side = Ical();
    // The stable sort keeps the query's folded-then-oid order among names the collator calls
    // equal.
    std::stable_sort(categories.begin(), categories.end(),
                     [&](const Category& a, const Category& b) { return side.collatesBefore(a.name, b.name); });
}

}  // namespace

std::optional<std::vector<Category>> PimStore::ListCategories() {
    std::lock_guard lock(mutex_);
    // Rows are ordered by folded form, then oid, so plain names already arrive in their final
    // order and SortByName can return early.
    Statement list(*cache_, "SELECT oid, name FROM categories ORDER BY folded, oid");
    std::vector<Category> categories;
    int rc;
    while ((rc = list.Step()) == SQLITE_ROW) categories.push_back({static_cast<Oid>(list.Int(0)), list.Text16(1)});
    // A step that stops on anything but SQLITE_DONE is a read error, reported as nullopt rather
    // than a partial list.
    if (rc != SQLITE_DONE) return std::nullopt;
    SortByName(categories);
    return categories;
}

std::optional<Oid> PimStore::AddCategory(const std::u16string& name, PimResult* result) {
    PimResult local;
    // A caller may pass no result pointer; the status then goes to a local and is dropped.
    PimResult& out = result ? *result : local;
    auto names = SplitCategories(name);
    // The name passes only when splitting it yields exactly one part equal to the whole name. So
    // anything SplitCategories would cut or change is rejected.
    if (names.size() != 1 || names[0] != name) {
        out = {PimStatus::Invalid, "a category name must be non-empty, without commas or outer blanks"};
        return std::nullopt;
    }
    std::lock_guard lock(mutex_);
    WriteScope write(db_);
    if (!write.beginResult()) {
        out = write.beginResult();
        return std::nullopt;
    }
    // The folded form carries the UNIQUE constraint, so names differing only in case share one
    // row.
    std::u16string folded = FoldCase(name);
    // On a folded-name conflict nothing is written and the run still succeeds. The existing row
    // keeps its first spelling, and its oid is found below.
    Statement insert(*cache_, "INSERT INTO categories(name, folded) VALUES(?1, ?2) ON CONFLICT(folded) DO NOTHING");
    insert.Bind(1, name);
    insert.Bind(2, folded);
    if (!insert.Run()) {
        out = SqlFailure(db_, "adding a category");
        return std::nullopt;
    }
    // The row is looked up by folded form, not by last_insert_rowid, so a new name and an existing
    // one both yield their oid.
    Statement find(*cache_, "SELECT oid FROM categories WHERE folded = ?1");
    find.Bind(1, folded);
    if (find.Step() != SQLITE_ROW) {
        out = SqlFailure(db_, "reading a category");
        return std::nullopt;
    }
    auto oid = static_cast<Oid>(find.Int(0));
    // An oid outside the category range means category ids are used up. The call returns before
    // Commit.
    if (KindOfOid(oid) != PimKind::Category) {
        out = {PimStatus::Failed, "no category OIDs left"};
        return std::nullopt;
    }
    out = write.Commit();
    if (!out.ok()) return std::nullopt;
    return oid;
}

// Each name in the comma list is added inside this one write scope. The first failure returns at
// once, before Commit.
PimResult PimStore::AddCategories(const std::u16string& list) {
    std::lock_guard lock(mutex_);
    WriteScope write(db_);
    if (!write.beginResult().ok()) return write.beginResult();
    for (const auto& name : SplitCategories(list)) {
        PimResult added;
        // Only the status is kept; the oid AddCategory returns is dropped.
        AddCategory(name, &added);
        if (!added.ok()) return added;
    }
    return write.Commit();
}

std::optional<Oid> PimStore::FindCategory(const std::u16string& name) {
    std::lock_guard lock(mutex_);
    Statement find(*cache_, "SELECT oid FROM categories WHERE folded = ?1");
    // Matching is by folded form, so "work" finds "Work". A missing row and a read error both give
    // nullopt.
    find.Bind(1, FoldCase(name));
    if (find.Step() != SQLITE_ROW) return std::nullopt;
    return static_cast<Oid>(find.Int(0));
}

PimResult PimStore::DeleteCategory(const std::u16string& name) {
    std::lock_guard lock(mutex_);
    WriteScope write(db_);
    if (!write.beginResult()) return write.beginResult();
    Statement del(*cache_, "DELETE FROM categories WHERE folded = ?1");
    del.Bind(1, FoldCase(name));
    if (!del.Run()) return SqlFailure(db_, "deleting a category");
    // Zero changed rows means no category had that folded name, reported with the name converted
    // to UTF-8.
    if (sqlite3_changes(db_) == 0) return {PimStatus::NotFound, "no category named " + Utf16ToUtf8(name)};
    return write.Commit();
}

}  // namespace pim
