// Gathering the device's categories from the categories database, and the
// lookups the agenda and the painting make in the table.
#include "plugin/agenda/category_table.h"

#include "platform/cedb.h"
#include "platform/kernel.h"
#include "plugin/agenda/saved_filter.h"

namespace {

// Marks an unused slot of a ten-entry index array; used indexes must come first, since
// PassesCategoryFilter stops at the first such slot.
constexpr BYTE kNoIndex = 255;
constexpr int kMaxIndexes = 10;
// Longest name an entry holds (capacity less its terminator); longer pieces in FindCategoryIndexes
// are compared only up to this length.
constexpr int kMaxNameLength = kCategoryNameCapacity - 1;

bool InTable(int index) { return index >= 0 && index < Categories().count; }

void AddEntry(LPCWSTR name) {
    CategoryTable& table = Categories();
    // One record may add several names, so the cap is kept here as well as in GatherCategories;
    // extra names are dropped.
    if (table.count >= MaxCategories) return;
    CategoryEntry& entry = table.entries[table.count];
    lstrcpynW(entry.name, name, kCategoryNameCapacity);
    // The length of the cut copy, so lookups can compare lengths before characters.
    entry.nameLength = static_cast<DWORD>(lstrlenW(entry.name));
    ++table.count;
}

// Enters the non-empty string properties of one record read by the system
// into a buffer of its own; false when the read failed.
bool ReadCategoryRecord(HANDLE database) {
    // The system allocates the buffer and returns the number of values it holds in propCount,
    // which bounds the loop below.
    WORD propCount = 1;
    CEPROPID prop = CEPROPID_NAME;
    LPBYTE buffer = nullptr;
    DWORD size = 0;
    const CEOID oid = CeReadRecordProps(database, CEDB_ALLOWREALLOC, &propCount, &prop, &buffer, &size);
    if (oid == 0 || buffer == nullptr) {
        if (buffer) LocalFree(buffer);
        return false;
    }
    const auto* values = reinterpret_cast<const CEPROPVAL*>(buffer);
    for (WORD i = 0; i < propCount; ++i) {
        const CEPROPVAL& value = values[i];
        if (value.wFlags & CEDB_PROPNOTFOUND || TypeFromPropId(value.propid) != CEVT_LPWSTR) continue;
        if (value.val.lpwstr && value.val.lpwstr[0]) AddEntry(value.val.lpwstr);
    }
    LocalFree(buffer);
    return true;
}

// Fills the table; false when the database could not be read to its end,
// in which case the saved filter is not restored.
bool GatherCategories() {
    CEGUID objectStore;
    CREATE_INVALIDGUID(&objectStore);
    CEOID databaseOid = 0;
    // The invalid GUID selects the object store; records are then read one by one from the
    // beginning.
    HANDLE database = CeOpenDatabaseEx(&objectStore, &databaseOid, u"\\Categories Database", 0,
                                       CEDB_AUTOINCREMENT, nullptr);
    if (database == INVALID_HANDLE_VALUE) return false;
    CeSeekDatabase(database, CEDB_SEEK_BEGINNING, 0, nullptr);
    CEOIDINFO info{};
    if (!CeOidGetInfo(databaseOid, &info)) {
        CloseHandle(database);
        return false;
    }
    const int records = info.infDatabase.wNumRecords;
    bool complete = true;
    // Stops at the first failed read; because a record adds zero or more names, count need not
    // equal the records read.
    for (int i = 0; i < records && i < MaxCategories && complete; ++i) complete = ReadCategoryRecord(database);
    CloseHandle(database);
    return complete;
}

}  // namespace

CategoryTable& Categories() {
    static CategoryTable table{};
    return table;
}

void UpdateFilterActive() {
    CategoryTable& table = Categories();
    table.filterActive = false;
    for (int i = 0; i < table.count; ++i)
        if (table.entries[i].selected) table.filterActive = true;
}

void LoadCategories() {
    // Emptied first so a second load does not keep old entries; an incomplete gather leaves the
    // filter off.
    Categories() = CategoryTable{};
    if (GatherCategories()) RestoreCategoryFilter();
}

int CategoryCount() { return Categories().count; }

LPCWSTR CategoryName(int index) { return InTable(index) ? Categories().entries[index].name : u""; }

bool IsCategorySelected(int index) { return InTable(index) && Categories().entries[index].selected; }

bool FilterActive() { return Categories().filterActive; }

int CategoryImageIndex(int index) {
    if (!InTable(index) || !Categories().entries[index].hasImage) return kNoCategoryImage;
    return static_cast<int>(Categories().entries[index].imageIndex);
}

void SetCategoryImageIndex(int index, int image) {
    if (!InTable(index)) return;
    CategoryEntry& entry = Categories().entries[index];
    // Passing kNoCategoryImage clears the image and zeroes its index.
    entry.hasImage = image != kNoCategoryImage;
    entry.imageIndex = entry.hasImage ? static_cast<DWORD>(image) : 0;
}

void ToggleCategory(int index) {
    if (!InTable(index)) return;
    DWORD& selected = Categories().entries[index].selected;
    // Toggles between 0 and 1, whatever nonzero value was stored.
    selected = !selected;
    UpdateFilterActive();
}

void ClearCategoryFilter() {
    CategoryTable& table = Categories();
    // Every slot is cleared, not only the first count.
    for (CategoryEntry& entry : table.entries) entry.selected = 0;
    table.filterActive = false;
}

// For "Work, Home" and a table [Home, Work], the pieces "Work" and "Home" (one leading space
// dropped) give out {1, 0, 255, ...} and return 2; the string is copied because wcstok writes into
// it.
int FindCategoryIndexes(LPCWSTR categories, BYTE out[10]) {
    for (int i = 0; i < kMaxIndexes; ++i) out[i] = kNoIndex;
    const CategoryTable& table = Categories();
    if (table.count == 0 || !categories || !categories[0]) return 0;

    WCHAR copy[1024];
    lstrcpynW(copy, categories, 1024);
    int found = 0;
    for (LPWSTR piece = wcstok(copy, u","); piece && found < kMaxIndexes; piece = wcstok(nullptr, u",")) {
        if (piece[0] == u' ') ++piece;
        const int length = lstrlenW(piece);
        const size_t n = static_cast<size_t>(length < kMaxNameLength ? length : kMaxNameLength);
        for (int i = 0; i < table.count && found < kMaxIndexes; ++i) {
            const CategoryEntry& entry = table.entries[i];
            // A name present twice in the table yields both indexes.
            if (entry.nameLength == n && wcsncmp(entry.name, piece, n) == 0) out[found++] = static_cast<BYTE>(i);
        }
    }
    return found;
}

// True when any listed index is selected; an item with no indexes never passes. FilterActive is
// not checked here.
bool PassesCategoryFilter(const BYTE indexes[10]) {
    for (int i = 0; i < kMaxIndexes; ++i) {
        if (indexes[i] == kNoIndex) return false;
        if (IsCategorySelected(indexes[i])) return true;
    }
    return false;
}
