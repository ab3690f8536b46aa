// Contacts, with birthdays and anniversaries as year/month/day columns (year 0
// when the source gave none) and the query of the yearly dates in a range.
#include <algorithm>
#include <array>

#include "pim/pim_store.h"
#include "pim/store/sqlite_util.h"
#include "pim/store/item_rows.h"
#include "pim/store/store_internal.h"

namespace pim {
namespace {

// The column order here is the one ReadContact reads by index, 0 to 12, with oid first.
constexpr const char* kColumns =
    "oid, first_name, last_name, file_as, spouse, birthday_year, birthday_month, birthday_day, "
    "anniversary_year, anniversary_month, anniversary_day, categories, uid";

Contact ReadContact(const Statement& row) {
    Contact c;
    c.oid = static_cast<Oid>(row.Int(0));
    c.firstName = row.Text16(1);
    c.lastName = row.Text16(2);
    c.fileAs = row.Text16(3);
    c.spouse = row.Text16(4);
    // Each occasion is read as {year, month, day}; year 0 means the source gave no year.
    c.birthday = {static_cast<int>(row.Int(5)), static_cast<int>(row.Int(6)), static_cast<int>(row.Int(7))};
    c.anniversary = {static_cast<int>(row.Int(8)), static_cast<int>(row.Int(9)), static_cast<int>(row.Int(10))};
    c.categories = row.Text16(11);
    c.uid = row.Text(12);
    return c;
}

// Steps through every row. A step ending other than SQLITE_DONE discards what was read and gives
// nullopt.
std::optional<std::vector<Contact>> ReadAll(Statement& select) {
    std::vector<Contact> contacts;
    int rc;
    while ((rc = select.Step()) == SQLITE_ROW) contacts.push_back(ReadContact(select));
    if (rc != SQLITE_DONE) return std::nullopt;
    return contacts;
}

bool IsValidOccasion(const PimDate& d) {
    // An unset occasion is valid only when its year and day are also 0.
    if (!d.IsSet()) return d.year == 0 && d.day == 0;
    // A year-less date is checked against leap year 2000, so month 2 day 29 passes and day 30
    // fails.
    if (!d.HasYear()) return d.day >= 1 && d.day <= DaysInMonth(2000, d.month);  // any year: 29 Feb allowed
    return IsValidDate(d);
}

// Birthday is checked before anniversary, so when both are bad the birthday message is returned.
PimResult Validate(const Contact& c) {
    if (!IsValidOccasion(c.birthday)) return {PimStatus::Invalid, "not a valid birthday"};
    if (!IsValidOccasion(c.anniversary)) return {PimStatus::Invalid, "not a valid anniversary"};
    return PimResult::Ok();
}

// The column list gives BindFields' parameters ?1 to ?12 in order. It has no oid: the insert gets
// the oid from SQLite, and UpdateSql binds it as ?13.
constexpr ItemTable kContactTable{"contacts", PimKind::Contact, "contact", "a contact",
                                   "first_name, last_name, file_as, spouse, birthday_year, birthday_month, "
                                   "birthday_day, anniversary_year, anniversary_month, anniversary_day, categories, uid"};

// Binds ?1 to ?12 in kContactTable's column order, widening the int date fields to int64.
void BindFields(Statement& s, const Contact& c) {
    s.Bind(1, c.firstName);
    s.Bind(2, c.lastName);
    s.Bind(3, c.fileAs);
    s.Bind(4, c.spouse);
    s.Bind(5, std::int64_t{c.birthday.year});
    s.Bind(6, std::int64_t{c.birthday.month});
    s.Bind(7, std::int64_t{c.birthday.day});
    s.Bind(8, std::int64_t{c.anniversary.year});
    s.Bind(9, std::int64_t{c.anniversary.month});
    s.Bind(10, std::int64_t{c.anniversary.day});
    s.Bind(11, c.categories);
    s.Bind(12, c.uid);
}

// The day in [from, to] on which a yearly date falls, if any. A 29 February
// falls on 28 February in common years.
std::optional<PimDate> FallsIn(const PimDate& date, const PimDate& from, const PimDate& to) {
    std::int64_t first = DaysFromCivil(from.year, from.month, from.day);
    std::int64_t last = DaysFromCivil(to.year, to.month, to.day);
    // Years are tried from the range's first year, and the first fall inside [first, last] is
    // returned, so a range over a year reports only the earliest. For example, 29 Feb against
    // 2023-02-01..2023-03-31: 2023 has 28 days in February, so day = min(29, 28) = 28, and
    // 2023-02-28 is in range.
    for (int year = from.year; year <= to.year; ++year) {
        int day = std::min(date.day, DaysInMonth(year, date.month));
        std::int64_t at = DaysFromCivil(year, date.month, day);
        if (at >= first && at <= last) return PimDate{year, date.month, day};
    }
    return std::nullopt;
}

// The month-and-day keys (MMDD) a date needs to possibly fall in the range,
// as up to three disjoint spans: the range, split where it wraps past New
// Year, and 29 February where the 28th is in range. FallsIn decides.
constexpr int kMonthDaySpans = 3;

std::array<std::pair<int, int>, kMonthDaySpans> MonthDaySpans(const PimDate& from, const PimDate& to) {
    // {1, 0} has first > last, so QueryOccasions skips the slots left unused.
    constexpr std::pair<int, int> kNone{1, 0};
    std::array<std::pair<int, int>, kMonthDaySpans> spans{kNone, kNone, kNone};
    // Endpoints 365 or more days apart mean every month-day key is needed, so a single span {101,
    // 1231} replaces the split below.
    const bool wholeYears =
        DaysFromCivil(to.year, to.month, to.day) - DaysFromCivil(from.year, from.month, from.day) >= 365;
    // Keys are month*100+day: 20 December is 1220 and 10 January is 110.
    const int first = from.month * 100 + from.day;
    const int last = to.month * 100 + to.day;
    if (wholeYears) {
        spans[0] = {101, 1231};
        return spans;
    }
    // For 20 Dec to 10 Jan, first 1220 > last 110, so the spans become {1220, 1231} and {101,
    // 110}.
    if (first <= last) {
        spans[0] = {first, last};
    } else {
        spans[0] = {first, 1231};
        spans[1] = {101, last};
    }
    auto covered = [&](int key) {
        return std::any_of(spans.begin(), spans.end(),
                           [&](auto span) { return span.first <= key && key <= span.second; });
    };
    // A 29 February falls on the 28th in common years. So when 228 is covered and 229 is not (say
    // keys 220..228), key 229 is added, and FallsIn then places it on the 28th or drops it.
    if (covered(228) && !covered(229)) spans[2] = {229, 229};
    return spans;
}

// One index range per occasion, run once for each span: a statement with a
// branch per span cost more to prepare than the listing spends reading.
std::string OccasionQuery() {
    // Two SELECTs are joined by UNION ALL. Column 1 is 0 for birthdays and 1 for anniversaries,
    // and both SELECTs use ?1 and ?2 as the MMDD bounds.
    std::string sql;
    for (const char* prefix : {"birthday", "anniversary"}) {
        const std::string p = prefix;
        if (!sql.empty()) sql += " UNION ALL ";
        // The month > 0 condition leaves out unset occasions before the key range is applied.
        sql += "SELECT oid, " + std::to_string(p == "birthday" ? 0 : 1) + ", " + p + "_year, " + p + "_month, " + p +
               "_day FROM contacts WHERE " + p + "_month > 0 AND " + p + "_month * 100 + " + p +
               "_day BETWEEN ?1 AND ?2";
    }
    return sql;
}

}  // namespace

std::optional<std::vector<Contact>> PimStore::ListContacts() {
    std::lock_guard lock(mutex_);
    Statement all(*cache_, std::string("SELECT ") + kColumns + " FROM contacts ORDER BY oid");
    return ReadAll(all);
}

std::optional<std::vector<Contact>> PimStore::ListContactsAfter(Oid after, int limit) {
    std::lock_guard lock(mutex_);
    // Returns a page of at most limit contacts whose oid is greater than after, in oid order; the
    // last oid of a page starts the next.
    Statement page(*cache_, std::string("SELECT ") + kColumns + " FROM contacts WHERE oid > ?1 ORDER BY oid LIMIT ?2");
    page.Bind(1, static_cast<std::int64_t>(after));
    page.Bind(2, static_cast<std::int64_t>(limit));
    return ReadAll(page);
}

std::optional<std::int64_t> PimStore::CountContacts() {
    std::lock_guard lock(mutex_);
    Statement count(*cache_, "SELECT count(*) FROM contacts");
    if (count.Step() != SQLITE_ROW) return std::nullopt;
    return count.Int(0);
}

std::optional<std::vector<OccasionHit>> PimStore::QueryOccasions(const PimDate& from, const PimDate& to) {
    // Invalid endpoints give nullopt, the same as a read error.
    if (!IsValidDate(from) || !IsValidDate(to)) return std::nullopt;
    std::vector<OccasionHit> hits;
    {
        std::lock_guard lock(mutex_);
        // Only the dates that can fall in the range, found through their
        // indexes: a day's listing must not read every contact.
        static const std::string sql = OccasionQuery();
        // One prepared statement is reset and rebound for each span.
        Statement dated(*cache_, sql);
        for (const auto& [first, last] : MonthDaySpans(from, to)) {
            // Skips the {1, 0} slots that MonthDaySpans left unused.
            if (first > last) continue;
            dated.Reset();
            dated.Bind(1, std::int64_t{first});
            dated.Bind(2, std::int64_t{last});
            int rc;
            while ((rc = dated.Step()) == SQLITE_ROW) {
                const PimDate date{static_cast<int>(dated.Int(2)), static_cast<int>(dated.Int(3)),
                                   static_cast<int>(dated.Int(4))};
                // Rows stored with year 0 are skipped, so year-less occasions never appear in the
                // hits.
                if (!date.IsSet() || !date.HasYear()) continue;
                const auto occasion = dated.Int(1) == 0 ? ContactOccasion::Birthday : ContactOccasion::Anniversary;
                const auto oid = static_cast<Oid>(dated.Int(0));
                // Each occasion is reported at most once per span, and the spans do not overlap.
                if (auto on = FallsIn(date, from, to)) hits.push_back({oid, occasion, date, *on});
            }
            // A read error returns nullopt from inside the lock scope, discarding any hits
            // gathered so far.
            if (rc != SQLITE_DONE) return std::nullopt;
        }
    }
    // Sorting happens after the lock is released. Hits are ordered by the day they fall on, then
    // by occasion value, then by oid.
    std::stable_sort(hits.begin(), hits.end(), [](const OccasionHit& a, const OccasionHit& b) {
        auto key = [](const OccasionHit& h) { return DaysFromCivil(h.on.year, h.on.month, h.on.day); };
        if (key(a) != key(b)) return key(a) < key(b);
        if (a.occasion != b.occasion) return a.occasion < b.occasion;
        return a.oid < b.oid;
    });
    return hits;
}

std::optional<Contact> PimStore::GetContact(Oid oid) {
    // An oid of another kind gives nullopt without touching the database.
    if (KindOfOid(oid) != PimKind::Contact) return std::nullopt;
    std::lock_guard lock(mutex_);
    Statement one(*cache_, std::string("SELECT ") + kColumns + " FROM contacts WHERE oid = ?1");
    one.Bind(1, static_cast<std::int64_t>(oid));
    auto contacts = ReadAll(one);
    if (!contacts || contacts->empty()) return std::nullopt;
    return std::move(contacts->front());
}

PimResult PimStore::AddContact(Contact& item) {
    // The contact is validated first. InsertRow writes item.oid only when its commit succeeds.
    if (PimResult valid = Validate(item); !valid) return valid;
    return InsertRow(kContactTable, [&](Statement& row) { BindFields(row, item); }, nullptr, &item.oid);
}

PimResult PimStore::UpdateContact(const Contact& item) {
    // An oid of another kind is reported as NotFound before the fields are validated.
    if (KindOfOid(item.oid) != PimKind::Contact) return NotFound(item.oid);
    if (PimResult valid = Validate(item); !valid) return valid;
    return UpdateRow(kContactTable, item.oid, [&](Statement& row) { BindFields(row, item); }, nullptr);
}

PimResult PimStore::DeleteContact(Oid oid) { return DeleteRow(kContactTable, oid); }

}  // namespace pim
