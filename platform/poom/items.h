// The item objects: an appointment, a task or a contact holding its own copy
// of the data, handed out as IDispatch and queried for its interface.
#pragma once

#include "poom/item_data.h"

namespace daybrite::poom {

// A new object with one reference, as IDispatch; NULL when memory runs out.
IDispatch* CreateItemObject(const ItemData& data);

// Copies `text` into a new BSTR for a getter: E_POINTER without an out
// pointer, E_OUTOFMEMORY when the copy fails.
HRESULT ReturnText(const std::u16string& text, BSTR* out);

template <class T, class U>
HRESULT ReturnValue(const U& value, T* out) {
    if (out == nullptr) return E_POINTER;
    *out = static_cast<T>(value);
    return S_OK;
}

inline HRESULT ReturnFlag(bool value, VARIANT_BOOL* out) {
    return ReturnValue(value ? VARIANT_TRUE : VARIANT_FALSE, out);
}

IDispatch* CreateAppointmentObject(const AppointmentData& data);
IDispatch* CreateTaskObject(const TaskData& data);
IDispatch* CreateContactObject(const ContactData& data);

}  // namespace daybrite::poom
