// The application object: logs on to the device's PIM store and hands out
// its default folders and items by OID.
#pragma once

#include <memory>
#include <mutex>

#include "poom/com_object.h"

namespace pim {
class PimStore;
}

namespace daybrite::poom {

class OutlookApp final : public RefCount, public IPOutlookApp {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override;
    DAYBRITE_POOM_REFCOUNT

    HRESULT Logon(LONG hWnd) override;
    HRESULT Logoff() override;
    HRESULT get_Version(BSTR* version) override;
    HRESULT GetDefaultFolder(INT folder, IFolder** result) override;
    HRESULT GetItemFromOid(LONG oid, IDispatch** item) override;

private:
    std::shared_ptr<pim::PimStore> Store();

    std::mutex mutex_;
    std::shared_ptr<pim::PimStore> store_;  // set between Logon and Logoff
};

}  // namespace daybrite::poom
