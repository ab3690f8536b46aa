// The application object. Folders and collections keep the store they were
// made from alive, so objects handed out stay usable after Logoff.
#include "poom/app.h"

#include <new>

#include "platform/device_store.h"
#include "pim/pim_store.h"
#include "poom/folder.h"
#include "poom/item_source.h"
#include "poom/items.h"

namespace daybrite::poom {

// The out pointer is cleared before any check; IUnknown, IDispatch and IPOutlookApp are all
// answered with the same IPOutlookApp pointer through HandOut.
HRESULT OutlookApp::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IPOutlookApp)
        return HandOut(static_cast<IPOutlookApp*>(this), object);
    return E_NOINTERFACE;
}

HRESULT OutlookApp::Logon(LONG /*hWnd*/) {
    std::lock_guard lock(mutex_);
    // A second Logon while logged on keeps the open store and succeeds; the window handle is not
    // used.
    if (store_) return S_OK;
    store_ = OpenDeviceStore();
    return store_ ? S_OK : E_FAIL;
}

HRESULT OutlookApp::Logoff() {
    std::lock_guard lock(mutex_);
    if (!store_) return E_POOM_NOTLOGGEDON;
    // This drops only the application's reference; folders and items made earlier still hold the
    // store through their own shared pointers.
    store_.reset();
    return S_OK;
}

HRESULT OutlookApp::get_Version(BSTR* version) { return ReturnText(u"3.0", version); }

std::shared_ptr<pim::PimStore> OutlookApp::Store() {
    std::lock_guard lock(mutex_);
    // The store is returned as a copy taken under the lock, so callers keep using it after
    // unlocking even if Logoff runs meanwhile.
    return store_;
}

HRESULT OutlookApp::GetDefaultFolder(INT folder, IFolder** result) {
    if (result == nullptr) return E_POINTER;
    *result = nullptr;
    FolderKind kind;
    switch (folder) {
    case olFolderCalendar: kind = FolderKind::Calendar; break;
    case olFolderContacts: kind = FolderKind::Contacts; break;
    case olFolderTasks: kind = FolderKind::Tasks; break;
    // An unknown folder id is rejected before the logon check, so it gives E_INVALIDARG even when
    // logged off.
    default: return E_INVALIDARG;
    }
    auto store = Store();
    if (!store) return E_POOM_NOTLOGGEDON;
    *result = new (std::nothrow) Folder(std::move(store), kind);
    return *result != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT OutlookApp::GetItemFromOid(LONG oid, IDispatch** item) {
    if (item == nullptr) return E_POINTER;
    *item = nullptr;
    auto store = Store();
    if (!store) return E_POOM_NOTLOGGEDON;
    auto data = ReadItemByOid(*store, static_cast<pim::Oid>(oid));
    // An oid that reads back nothing gives E_POOM_NOSUCHITEM with `item` left null.
    if (!data) return E_POOM_NOSUCHITEM;
    *item = CreateItemObject(*data);
    return *item != nullptr ? S_OK : E_OUTOFMEMORY;
}

}  // namespace daybrite::poom
