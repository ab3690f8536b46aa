// An appointment, or one occurrence of a recurring series (same OID as the
// series, its own start and end).
#include <new>

#include "poom/com_object.h"
#include "poom/items.h"

namespace daybrite::poom {
namespace {

// Holds its own copy of one AppointmentData, taken at construction, so every getter below answers
// from that copy and the object needs no store while it lives.
class AppointmentItem final : public RefCount, public IAppointment {
public:
    explicit AppointmentItem(const AppointmentData& data) : data_(data) {}

    // The same IAppointment pointer answers IUnknown, IDispatch and IAppointment; clearing *object
    // first leaves null behind on E_NOINTERFACE.
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAppointment)
            return HandOut(static_cast<IAppointment*>(this), object);
        return E_NOINTERFACE;
    }
    DAYBRITE_POOM_REFCOUNT

    HRESULT get_OID(LONG* oid) override { return ReturnValue(data_.oid, oid); }
    HRESULT get_Subject(BSTR* text) override { return ReturnText(data_.subject, text); }
    HRESULT get_Location(BSTR* text) override { return ReturnText(data_.location, text); }
    HRESULT get_Categories(BSTR* text) override { return ReturnText(data_.categories, text); }
    HRESULT get_Start(DATE* date) override { return ReturnValue(data_.start, date); }
    HRESULT get_End(DATE* date) override { return ReturnValue(data_.end, date); }
    // Minutes between the stored start and end: a one-day all-day item gives 1440 here, even
    // though End reads one second before the next midnight.
    HRESULT get_Duration(LONG* minutes) override { return ReturnValue(data_.durationMinutes, minutes); }
    HRESULT get_AllDayEvent(VARIANT_BOOL* flag) override { return ReturnFlag(data_.allDay, flag); }
    HRESULT get_IsRecurring(VARIANT_BOOL* flag) override { return ReturnFlag(data_.recurring, flag); }
    HRESULT get_ReminderSet(VARIANT_BOOL* flag) override { return ReturnFlag(data_.reminderSet, flag); }
    HRESULT get_ReminderMinutesBeforeStart(LONG* minutes) override {
        return ReturnValue(data_.reminderMinutes, minutes);
    }
    HRESULT get_Sensitivity(LONG* value) override { return ReturnValue(data_.sensitivity, value); }
    HRESULT get_BusyStatus(LONG* value) override { return ReturnValue(data_.busyStatus, value); }

private:
    AppointmentData data_;
};

}  // namespace

// Nothrow new returns null when memory runs out, and a caller such as ItemCollection::Item turns
// that into E_OUTOFMEMORY; the object starts with one reference, which the caller owns.
IDispatch* CreateAppointmentObject(const AppointmentData& data) {
    return new (std::nothrow) AppointmentItem(data);
}

}  // namespace daybrite::poom
