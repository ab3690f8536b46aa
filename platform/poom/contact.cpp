// A contact. Birthdays and anniversaries kept without a year read as NoDate,
// since a DATE cannot leave the year out.
#include <new>

#include "poom/com_object.h"
#include "poom/items.h"

namespace daybrite::poom {
namespace {

// Keeps a copy of one ContactData; each getter answers from it, so later store changes are not
// seen.
class ContactItem final : public RefCount, public IContact {
public:
    explicit ContactItem(const ContactData& data) : data_(data) {}

    // IUnknown, IDispatch and IContact all get the same IContact pointer with one added reference;
    // *object stays null on failure.
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IContact)
            return HandOut(static_cast<IContact*>(this), object);
        return E_NOINTERFACE;
    }
    DAYBRITE_POOM_REFCOUNT

    HRESULT get_OID(LONG* oid) override { return ReturnValue(data_.oid, oid); }
    HRESULT get_FirstName(BSTR* text) override { return ReturnText(data_.firstName, text); }
    HRESULT get_LastName(BSTR* text) override { return ReturnText(data_.lastName, text); }
    // Filled at conversion: the stored FileAs, else "Last, First", else whichever name exists;
    // first "Ann" and last "Lee" read "Lee, Ann".
    HRESULT get_FileAs(BSTR* text) override { return ReturnText(data_.fileAs, text); }
    HRESULT get_Spouse(BSTR* text) override { return ReturnText(data_.spouse, text); }
    HRESULT get_Categories(BSTR* text) override { return ReturnText(data_.categories, text); }
    HRESULT get_Birthday(DATE* date) override { return ReturnValue(data_.birthday, date); }
    HRESULT get_Anniversary(DATE* date) override { return ReturnValue(data_.anniversary, date); }

private:
    ContactData data_;
};

}  // namespace

// Null when allocation fails; otherwise one reference, owned by the caller.
IDispatch* CreateContactObject(const ContactData& data) { return new (std::nothrow) ContactItem(data); }

}  // namespace daybrite::poom
