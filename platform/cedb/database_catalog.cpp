// Database names, OIDs and record listings. Database OIDs use a top nibble
// (5) the store never gives its items, so the two kinds of OID cannot clash.
#include "cedb/database_catalog.h"

#include <algorithm>
#include <array>

namespace daybrite::cedb {
namespace {

// There are exactly four databases. FindRecordDatabase picks them by position, 0 to 3, so their
// order matters.
constexpr std::array<DatabaseInfo, 4> kDatabases{{
    {CeDatabase::Appointments, 0x50000001, u"Appointments Database"},
    {CeDatabase::Contacts, 0x50000002, u"Contacts Database"},
    {CeDatabase::Tasks, 0x50000003, u"Tasks Database"},
    {CeDatabase::Categories, 0x50000004, u"Categories Database"},
}};

// Folds only the ASCII letters A to Z; every other character is compared exactly.
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// Compares the names without regard to case and accepts one leading backslash. For example,
// `\contacts database` matches, while `Contacts` does not, because both strings must end at the
// same point.
bool SameName(LPCWSTR given, const char16_t* known) {
    if (*given == u'\\') ++given;
    while (*given != 0 && *known != 0 && Lower(*given) == Lower(*known)) ++given, ++known;
    return *given == 0 && *known == 0;
}

// `fileAs` takes precedence. With a single name part present, the concatenation yields that part
// alone with no comma. With both present, "Lee" and "Sam" give "Lee, Sam".
std::u16string ContactName(const pim::Contact& c) {
    if (!c.fileAs.empty()) return c.fileAs;
    if (c.lastName.empty() || c.firstName.empty()) return c.lastName + c.firstName;
    return c.lastName + u", " + c.firstName;
}

enum class Order { ByOid, AsListed };

template <class Item, class Name>
std::optional<std::vector<CeRecord>> Records(const std::optional<std::vector<Item>>& items, Name name,
                                             Order order = Order::ByOid) {
    // A failed store read stays nullopt, which is distinct from an empty list of records.
    if (!items) return std::nullopt;
    std::vector<CeRecord> records;
    records.reserve(items->size());
    for (const Item& item : *items) records.push_back({item.oid, name(item)});
    // Sorted by ascending OID unless the caller asks to keep the store's order.
    if (order == Order::ByOid)
        std::sort(records.begin(), records.end(), [](const CeRecord& a, const CeRecord& b) { return a.oid < b.oid; });
    return records;
}

}  // namespace

std::optional<DatabaseInfo> FindDatabaseByName(LPCWSTR name) {
    if (name == nullptr) return std::nullopt;
    for (const DatabaseInfo& info : kDatabases)
        if (SameName(name, info.name)) return info;
    return std::nullopt;
}

std::optional<DatabaseInfo> FindDatabaseByOid(CEOID oid) {
    for (const DatabaseInfo& info : kDatabases)
        if (info.oid == oid) return info;
    return std::nullopt;
}

// Each database reads its own list from the store and names its records in its own way.
std::optional<std::vector<CeRecord>> ReadRecords(pim::PimStore& store, CeDatabase which) {
    switch (which) {
    case CeDatabase::Appointments:
        return Records(store.ListAppointments(), [](const pim::Appointment& a) { return a.subject; });
    case CeDatabase::Contacts: return Records(store.ListContacts(), ContactName);
    case CeDatabase::Tasks: return Records(store.ListTasks(), [](const pim::Task& t) { return t.subject; });
    case CeDatabase::Categories:
        // By name, as the store lists them: the order menus show.
        return Records(store.ListCategories(), [](const pim::Category& c) { return c.name; }, Order::AsListed);
    }
    // Reached only for a value outside the four databases.
    return std::nullopt;
}

std::optional<DatabaseInfo> FindRecordDatabase(pim::PimStore& store, CEOID oid) {
    bool exists = false;
    std::optional<DatabaseInfo> database;
    // The kind encoded in the OID chooses both the existence check and the database that owns the
    // record.
    switch (pim::KindOfOid(oid)) {
    case pim::PimKind::Appointment:
        exists = store.GetAppointment(oid).has_value();
        database = FindDatabaseByOid(kDatabases[0].oid);
        break;
    case pim::PimKind::Contact:
        exists = store.GetContact(oid).has_value();
        database = FindDatabaseByOid(kDatabases[1].oid);
        break;
    case pim::PimKind::Task:
        exists = store.GetTask(oid).has_value();
        database = FindDatabaseByOid(kDatabases[2].oid);
        break;
    case pim::PimKind::Category: {
        // Categories are found by scanning the whole list, and a failed listing counts as not
        // found.
        auto categories = store.ListCategories();
        exists = categories && std::any_of(categories->begin(), categories->end(),
                                           [oid](const pim::Category& c) { return c.oid == oid; });
        database = FindDatabaseByOid(kDatabases[3].oid);
        break;
    }
    // Any other kind, including a database OID, finds no database.
    default: break;
    }
    // A database is returned only when the record itself exists.
    return exists ? database : std::nullopt;
}

std::int64_t CounterOf(const pim::ChangeCounters& counters, CeDatabase which) {
    switch (which) {
    case CeDatabase::Appointments: return counters.appointments;
    case CeDatabase::Contacts: return counters.contacts;
    case CeDatabase::Tasks: return counters.tasks;
    case CeDatabase::Categories: return counters.categories;
    }
    // A value outside the four databases yields a counter of 0.
    return 0;
}

}  // namespace daybrite::cedb
