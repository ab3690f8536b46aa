// An item collection: a view over one folder (restriction, sort order,
// IncludeRecurrences) that reads its snapshot from the store on first use.
//
// The whole contacts folder in OID order (no restriction, no sort) is read a
// page at a time as a walk reaches it, its count taken at first use: a walk
// that stops early (the birthday scan once its table is full) reads no more
// than it walked, and a large folder is never held whole. Items of a page not
// reached yet show what the store holds when the walk gets there, up to the
// count: a contact added meanwhile may fill a place, and a place left over by
// one deleted fails (E_INVALIDARG) as one past the end.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "poom/com_object.h"
#include "poom/item_data.h"
#include "poom/properties.h"
#include "poom/restriction.h"

namespace daybrite::poom {

struct ViewDefinition {
    FolderKind folder = FolderKind::Calendar;
    std::shared_ptr<const Restriction> restriction;  // null: every item
    std::optional<PropertyInfo> sortBy;
    bool descending = false;
    bool includeRecurrences = false;
};

class ItemCollection final : public RefCount, public IPOlItems2 {
public:
    ItemCollection(std::shared_ptr<pim::PimStore> store, ViewDefinition view);

    HRESULT QueryInterface(REFIID iid, void** object) override;
    DAYBRITE_POOM_REFCOUNT

    HRESULT get_Count(INT* count) override;
    HRESULT Item(INT index, IDispatch** item) override;
    HRESULT Restrict(const OLECHAR* restriction, IPOutlookItemCollection** result) override;
    HRESULT Sort(const OLECHAR* property, VARIANT_BOOL descending) override;
    HRESULT get_IncludeRecurrences(VARIANT_BOOL* include) override;
    HRESULT put_IncludeRecurrences(VARIANT_BOOL include) override;
    HRESULT SetColumns(const OLECHAR* columns) override;

private:
    // Reads the snapshot when there is none; false when the store fails.
    bool Load();
    // Reads pages of a paged view until it holds `items` (or the folder ends).
    bool LoadUpTo(std::size_t items);
    bool PagedView() const;
    std::size_t Available() const;  // items of the snapshot in the view
    void SortSnapshot();

    std::shared_ptr<pim::PimStore> store_;
    std::mutex mutex_;  // guards everything below
    ViewDefinition view_;
    std::vector<PropertyInfo> columns_;
    std::optional<std::vector<ItemData>> snapshot_;
    struct Paging {
        std::size_t count = 0;  // at first use
        pim::Oid last = 0;      // of the last item read
        bool ended = false;
    };
    std::optional<Paging> paging_;  // set while a paged view has pages to read
};

}  // namespace daybrite::poom
