// Item object creation and the getter helpers shared by the three kinds.
#include "poom/items.h"

namespace daybrite::poom {

HRESULT ReturnText(const std::u16string& text, BSTR* out) {
    if (out == nullptr) return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

IDispatch* CreateItemObject(const ItemData& data) {
    struct Factory {
        IDispatch* operator()(const AppointmentData& a) const { return CreateAppointmentObject(a); }
        IDispatch* operator()(const TaskData& t) const { return CreateTaskObject(t); }
        IDispatch* operator()(const ContactData& c) const { return CreateContactObject(c); }
    };
    return std::visit(Factory{}, data);
}

}  // namespace daybrite::poom
