// Folders hand out fresh, unrestricted views of their items.
#include "poom/folder.h"

#include <new>

#include "poom/item_collection.h"
#include "poom/items.h"

namespace daybrite::poom {

HRESULT Folder::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IFolder)
        return HandOut(static_cast<IFolder*>(this), object);
    return E_NOINTERFACE;
}

// Every call builds a new collection whose view names only this folder, with no restriction, no
// sort and recurrences off; the store is not read until the collection is first used.
HRESULT Folder::get_Items(IPOutlookItemCollection** items) {
    if (items == nullptr) return E_POINTER;
    ViewDefinition view;
    view.folder = kind_;
    *items = new (std::nothrow) ItemCollection(store_, std::move(view));
    return *items != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT Folder::get_DefaultItemType(INT* type) {
    // The three cases cover every FolderKind, so E_FAIL is reached only by a value outside the
    // enum.
    switch (kind_) {
    case FolderKind::Calendar: return ReturnValue(olAppointmentItem, type);
    case FolderKind::Tasks: return ReturnValue(olTaskItem, type);
    case FolderKind::Contacts: return ReturnValue(olContactItem, type);
    }
    return E_FAIL;
}

}  // namespace daybrite::poom
