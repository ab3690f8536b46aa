// COM start-up and the class factory. Only the object model's application
// class is registered; initialisation is counted per thread so unbalanced
// calls show up as CO_E_NOTINITIALIZED instead of silently working.
#include <atomic>

#include "poom/app.h"
#include "poom/com_object.h"

namespace daybrite::poom {
namespace {

std::atomic<LONG> liveObjects{0};
thread_local int initCount = 0;

}  // namespace

void NoteObjectCreated() { liveObjects.fetch_add(1, std::memory_order_relaxed); }
void NoteObjectDestroyed() { liveObjects.fetch_sub(1, std::memory_order_relaxed); }

}  // namespace daybrite::poom

using namespace daybrite::poom;

LONG PoomLiveObjectCount() { return liveObjects.load(); }

HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit) {
    if (reserved != nullptr) return E_INVALIDARG;
    if (coInit != COINIT_MULTITHREADED && coInit != COINIT_APARTMENTTHREADED) return E_INVALIDARG;
    return initCount++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
    if (initCount > 0) --initCount;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD clsContext, REFIID iid, LPVOID* object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (initCount == 0) return CO_E_NOTINITIALIZED;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    if (!(clsContext & CLSCTX_INPROC_SERVER) || !(clsid == CLSID_Application)) return REGDB_E_CLASSNOTREG;
    OutlookApp* app = new OutlookApp();
    HRESULT hr = app->QueryInterface(iid, object);
    app->Release();
    return hr;
}
