// A default folder: calendar, contacts or tasks of the logged-on store.
#pragma once

#include <memory>

#include "poom/com_object.h"
#include "poom/item_data.h"

namespace daybrite::poom {

class Folder final : public RefCount, public IFolder {
public:
    Folder(std::shared_ptr<pim::PimStore> store, FolderKind kind) : store_(std::move(store)), kind_(kind) {}

    HRESULT QueryInterface(REFIID iid, void** object) override;
    DAYBRITE_POOM_REFCOUNT

    HRESULT get_Items(IPOutlookItemCollection** items) override;
    HRESULT get_DefaultItemType(INT* type) override;

private:
    std::shared_ptr<pim::PimStore> store_;
    FolderKind kind_;
};

}  // namespace daybrite::poom
