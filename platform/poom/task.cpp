// A task. Undated tasks report NoDate for both dates.
#include <new>

#include "poom/com_object.h"
#include "poom/items.h"

namespace daybrite::poom {
namespace {

// COM object that serves one task's fields through ITask. Reference counting comes from the
// RefCount base and the DAYBRITE_POOM_REFCOUNT macro.
class TaskItem final : public RefCount, public ITask {
public:
    // The TaskData is copied into data_, so later edits to the caller's struct are never seen by
    // this object.
    explicit TaskItem(const TaskData& data) : data_(data) {}

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        // IUnknown, IDispatch and ITask all hand out the same ITask pointer. Identity comparisons
        // through IUnknown therefore match whichever interface the caller started from.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_ITask)
            return HandOut(static_cast<ITask*>(this), object);
        return E_NOINTERFACE;
    }
    DAYBRITE_POOM_REFCOUNT

    HRESULT get_OID(LONG* oid) override { return ReturnValue(data_.oid, oid); }
    // Every getter reads only data_. None of them can change the task.
    HRESULT get_Subject(BSTR* text) override { return ReturnText(data_.subject, text); }
    HRESULT get_Categories(BSTR* text) override { return ReturnText(data_.categories, text); }
    HRESULT get_StartDate(DATE* date) override { return ReturnValue(data_.startDate, date); }
    HRESULT get_DueDate(DATE* date) override { return ReturnValue(data_.dueDate, date); }
    HRESULT get_Complete(VARIANT_BOOL* flag) override { return ReturnFlag(data_.complete, flag); }
    HRESULT get_Importance(LONG* value) override { return ReturnValue(data_.importance, value); }
    HRESULT get_IsRecurring(VARIANT_BOOL* flag) override { return ReturnFlag(data_.recurring, flag); }
    HRESULT get_ReminderSet(VARIANT_BOOL* flag) override { return ReturnFlag(data_.reminderSet, flag); }
    HRESULT get_Sensitivity(LONG* value) override { return ReturnValue(data_.sensitivity, value); }

private:
    TaskData data_;
};

}  // namespace

// Uses nothrow new, so allocation failure returns null instead of throwing. Callers must check the
// result.
IDispatch* CreateTaskObject(const TaskData& data) { return new (std::nothrow) TaskItem(data); }

}  // namespace daybrite::poom
