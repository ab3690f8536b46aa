/*
 * Fills the task store for one request. It empties the tasks, builds the task restriction, opens a
 * view of the tasks folder sorted by start date, and walks that view from index 1, appending one
 * TaskRecord per task item. Unreadable dates become NoDate. The walk ends at the first missing
 * item, at the store's capacity, on abort or on shutdown.
 */
#include "plugin/outlook/task_query.h"

#include <new>

#include "platform/kernel.h"
#include "plugin/calendar/date_math.h"
#include "plugin/outlook/agenda_store.h"
#include "plugin/outlook/loader_control.h"
#include "plugin/outlook/outlook_connection.h"
#include "plugin/outlook/outlook_queries.h"
#include "plugin/outlook/query_walk.h"
#include "plugin/outlook/record_fill.h"
#include "plugin/outlook/query_text.h"

namespace {

// A date that cannot be read counts as no date, like a task without one.
SYSTEMTIME ReadTaskDate(ITask* task, HRESULT (ITask::*getter)(DATE*)) {
    DATE date = 0;
    SYSTEMTIME out = NoDate;
    if (FAILED((task->*getter)(&date)) || !DateToSystemTime(date, &out)) out = NoDate;
    return out;
}

void LoadTask(IDispatch* item) {
    ComPtr<ITask> task;
    // An item that is not a task is skipped, and the walk goes on.
    if (FAILED(item->QueryInterface(IID_ITask, task.OutVoid())) || !task) return;
    const SYSTEMTIME due = ReadTaskDate(task.get(), &ITask::get_DueDate);
    const SYSTEMTIME start = ReadTaskDate(task.get(), &ITask::get_StartDate);
    // With nothrow, running out of memory drops this one task instead of throwing on the loader
    // thread.
    auto* record = new (std::nothrow) TaskRecord;
    if (!record) return;
    if (!FillTask(record, task.get(), &start, &due)) {
        delete record;
        return;
    }
    AppendTask(record);
}

}  // namespace

void QueryTasks(const LoadRequest& request) {
    ClearStores(LoadTasks);
    WCHAR restriction[RestrictionCapacity] = {};
    BuildTaskRestriction(request, restriction);
    ComPtr<IPOutlookItemCollection> view = RestrictedView(GetTasksFolder(), u"[StartDate]", restriction);
    if (!view || loaderFlags.loadAbort.load()) return;
    // Item indexes start at 1 and the loop has no upper bound: it ends when Item fails or gives
    // null past the last item.
    for (INT i = 1;; ++i) {
        if (loaderFlags.shutdownRequested.load()) break;
        ComPtr<IDispatch> item;
        if (FAILED(view->Item(i, item.Out())) || !item) break;
        LoadTask(item.get());
        item.Reset();
        PauseBetweenItems();
        if (TaskCount() >= TaskCapacity || loaderFlags.loadAbort.load()) break;
    }
}
