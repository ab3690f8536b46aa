// Item collections. The snapshot is read lazily so that the usual
// get_Items -> Sort -> put_IncludeRecurrences -> Restrict sequence never reads
// a whole folder it is about to narrow.
#include "poom/item_collection.h"

#include <algorithm>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "poom/item_source.h"
#include "poom/items.h"

namespace daybrite::poom {
namespace {

int ComparePropValues(const PropValue& a, const PropValue& b) {
    if (const auto* x = std::get_if<double>(&a)) {
        double y = std::get<double>(b);
        return *x < y ? -1 : (*x > y ? 1 : 0);
    }
    if (const auto* x = std::get_if<long long>(&a)) {
        long long y = std::get<long long>(b);
        return *x < y ? -1 : (*x > y ? 1 : 0);
    }
    return CompareText(std::get<std::u16string_view>(a), std::get<std::u16string_view>(b));
}

// What the order compares of one item, read once before sorting.
struct SortKey {
    PropValue value;  // the sort property's; a text views into the item
    pim::Oid oid;
    DATE start;  // appointments only
    std::size_t at;
};

SortKey KeyOf(const ItemData& item, std::size_t at, const ViewDefinition& view) {
    PropValue value = view.sortBy ? ReadProperty(item, view.sortBy->id) : PropValue{0LL};
    const auto* appointment = std::get_if<AppointmentData>(&item);
    return {value, OidOf(item), appointment ? appointment->start : 0, at};
}

// The sort key first, then OID, then start, so the order is total and two
// reads of the same store agree.
bool Before(const SortKey& a, const SortKey& b, const ViewDefinition& view) {
    if (view.sortBy) {
        int c = ComparePropValues(a.value, b.value);
        if (c != 0) return view.descending ? c > 0 : c < 0;
    }
    if (a.oid != b.oid) return a.oid < b.oid;
    if (view.folder != FolderKind::Calendar) return false;
    return a.start < b.start;
}

}  // namespace

ItemCollection::ItemCollection(std::shared_ptr<pim::PimStore> store, ViewDefinition view)
    : store_(std::move(store)), view_(std::move(view)) {}

HRESULT ItemCollection::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IPOutlookItemCollection || iid == IID_IPOlItems2)
        return HandOut(static_cast<IPOlItems2*>(this), object);
    return E_NOINTERFACE;
}

constexpr int kContactPage = 256;

bool ItemCollection::PagedView() const {
    return view_.folder == FolderKind::Contacts && view_.restriction == nullptr && !view_.sortBy;
}

bool ItemCollection::Load() {
    if (snapshot_) return true;
    if (PagedView()) {
        auto count = store_->CountContacts();
        if (!count) return false;
        snapshot_.emplace();
        paging_ = Paging{static_cast<std::size_t>(*count)};
        return true;
    }
    auto items = ReadItems(*store_, view_.folder, view_.restriction.get(),
                           view_.includeRecurrences && view_.restriction != nullptr);
    if (!items) return false;
    snapshot_ = std::move(*items);
    SortSnapshot();
    return true;
}

bool ItemCollection::LoadUpTo(std::size_t items) {
    if (!Load()) return false;
    while (paging_ && !paging_->ended && snapshot_->size() < std::min(items, paging_->count)) {
        auto page = store_->ListContactsAfter(paging_->last, kContactPage);
        if (!page) return false;
        paging_->ended = page->size() < static_cast<std::size_t>(kContactPage);
        if (!page->empty()) paging_->last = page->back().oid;
        for (pim::Contact& contact : *page) snapshot_->push_back(ToContactData(std::move(contact)));
    }
    return true;
}

// A page may reach past the count taken at first use; the view ends there.
std::size_t ItemCollection::Available() const {
    return paging_ ? std::min(snapshot_->size(), paging_->count) : snapshot_->size();
}

// The keys are sorted, not the items: reading a key costs more than
// comparing it, and each item then moves once. Items the store already gave
// in this order (appointments by start) do not move at all.
void ItemCollection::SortSnapshot() {
    if (!snapshot_) return;
    std::vector<ItemData>& items = *snapshot_;
    std::vector<SortKey> keys;
    keys.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) keys.push_back(KeyOf(items[i], i, view_));
    auto before = [this](const SortKey& a, const SortKey& b) { return Before(a, b, view_); };
    if (std::is_sorted(keys.begin(), keys.end(), before)) return;
    std::sort(keys.begin(), keys.end(), before);
    std::vector<ItemData> sorted;
    sorted.reserve(items.size());
    for (const SortKey& key : keys) sorted.push_back(std::move(items[key.at]));
    items = std::move(sorted);
}

HRESULT ItemCollection::get_Count(INT* count) {
    if (count == nullptr) return E_POINTER;
    std::lock_guard lock(mutex_);
    if (!Load()) return E_FAIL;
    *count = static_cast<INT>(paging_ ? paging_->count : snapshot_->size());
    return S_OK;
}

HRESULT ItemCollection::Item(INT index, IDispatch** item) {
    if (item == nullptr) return E_POINTER;
    *item = nullptr;
    std::lock_guard lock(mutex_);
    if (!LoadUpTo(index >= 1 ? static_cast<std::size_t>(index) : 0)) return E_FAIL;
    if (index < 1 || static_cast<std::size_t>(index) > Available()) return E_INVALIDARG;
    *item = CreateItemObject((*snapshot_)[static_cast<std::size_t>(index) - 1]);
    return *item != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT ItemCollection::Restrict(const OLECHAR* restriction, IPOutlookItemCollection** result) {
    if (result == nullptr) return E_POINTER;
    *result = nullptr;
    if (restriction == nullptr) return E_INVALIDARG;
    ParseResult parsed = ParseRestriction(restriction, view_.folder);
    if (!parsed.tree) return E_INVALIDARG;
    ViewDefinition narrowed;
    {
        std::lock_guard lock(mutex_);
        narrowed = view_;
    }
    narrowed.restriction = Conjoin(narrowed.restriction, parsed.tree);
    auto* collection = new (std::nothrow) ItemCollection(store_, std::move(narrowed));
    if (collection == nullptr) return E_OUTOFMEMORY;
    *result = collection;
    return S_OK;
}

HRESULT ItemCollection::Sort(const OLECHAR* property, VARIANT_BOOL descending) {
    if (property == nullptr) return E_INVALIDARG;
    auto info = FindProperty(view_.folder, property);
    if (!info) return E_INVALIDARG;
    std::lock_guard lock(mutex_);
    // A sorted view is held whole: the pages not read yet are read now.
    if (paging_) {
        if (!LoadUpTo(paging_->count)) return E_FAIL;
        snapshot_->erase(snapshot_->begin() + static_cast<std::ptrdiff_t>(Available()), snapshot_->end());
        paging_.reset();
    }
    view_.sortBy = info;
    view_.descending = descending != VARIANT_FALSE;
    SortSnapshot();
    return S_OK;
}

HRESULT ItemCollection::get_IncludeRecurrences(VARIANT_BOOL* include) {
    std::lock_guard lock(mutex_);
    return ReturnFlag(view_.includeRecurrences, include);
}

HRESULT ItemCollection::put_IncludeRecurrences(VARIANT_BOOL include) {
    std::lock_guard lock(mutex_);
    bool on = include != VARIANT_FALSE;
    // A snapshot read under the other setting no longer describes this view.
    if (on != view_.includeRecurrences) {
        snapshot_.reset();
        paging_.reset();
    }
    view_.includeRecurrences = on;
    return S_OK;
}

HRESULT ItemCollection::SetColumns(const OLECHAR* columns) {
    if (columns == nullptr) return E_INVALIDARG;
    std::vector<PropertyInfo> parsed;
    std::u16string_view rest(columns);
    while (!rest.empty()) {
        std::size_t comma = rest.find(u',');
        auto info = FindProperty(view_.folder, rest.substr(0, comma));
        if (!info) return E_INVALIDARG;
        parsed.push_back(*info);
        rest = comma == std::u16string_view::npos ? std::u16string_view{} : rest.substr(comma + 1);
    }
    std::lock_guard lock(mutex_);
    columns_ = std::move(parsed);
    return S_OK;
}

}  // namespace daybrite::poom
