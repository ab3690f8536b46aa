/*
 * Fills the appointment store from a calendar view restricted to the request's range. Each item is
 * read into a record and handed to the store. The walk stops at the end of the view, at capacity,
 * or on abort or shutdown.
 */
#include "plugin/outlook/appointment_query.h"

#include "platform/kernel.h"
#include "plugin/outlook/agenda_store.h"
#include "plugin/outlook/loader_control.h"
#include "plugin/outlook/outlook_connection.h"
#include "plugin/outlook/outlook_queries.h"
#include "plugin/outlook/query_walk.h"
#include "plugin/outlook/record_fill.h"
#include "plugin/outlook/query_text.h"

#include <new>

namespace {

// One item of the walk: a record when both times read, nothing otherwise.
void LoadAppointment(IDispatch* item) {
    ComPtr<IAppointment> appointment;
    // An item that is not an appointment is skipped.
    if (FAILED(item->QueryInterface(IID_IAppointment, appointment.OutVoid())) || !appointment) return;
    DATE start = 0;
    DATE end = 0;
    SYSTEMTIME startTime = {};
    SYSTEMTIME endTime = {};
    // Both times must read and convert; otherwise no record is made.
    if (FAILED(appointment->get_Start(&start)) || !DateToSystemTime(start, &startTime)) return;
    if (FAILED(appointment->get_End(&end)) || !DateToSystemTime(end, &endTime)) return;
    auto* record = new (std::nothrow) AppointmentRecord;
    if (!record) return;
    // Until AppendAppointment takes the record, this function owns it and must delete it on
    // failure.
    if (!FillAppointment(record, appointment.get(), &startTime, &endTime)) {
        delete record;
        return;
    }
    // The result is not checked: a refused record is deleted by the store.
    AppendAppointment(record);
}

}  // namespace

void QueryAppointments(const LoadRequest& request) {
    // The store is emptied first, so a query that finds no view, or that aborts, leaves no
    // appointments behind.
    ClearStores(LoadAppointments);
    WCHAR restriction[RestrictionCapacity] = {};
    BuildAppointmentRestriction(request, restriction);
    ComPtr<IPOutlookItemCollection> view = RestrictedView(GetCalendarFolder(), u"[Start]", restriction);
    if (!view || loaderFlags.loadAbort.load()) return;
    // Item indexes start at 1.
    for (INT i = 1;; ++i) {
        if (loaderFlags.shutdownRequested.load()) break;
        ComPtr<IDispatch> item;
        // A failing Item is the normal end of the walk: the count is never asked.
        if (FAILED(view->Item(i, item.Out())) || !item) break;
        LoadAppointment(item.get());
        // The item is released before the pause, so nothing from the object model is held while
        // waiting.
        item.Reset();
        PauseBetweenItems();
        // The capacity is checked after each append, so the walk stops as soon as the store is
        // full.
        if (AppointmentCount() >= AppointmentCapacity || loaderFlags.loadAbort.load()) break;
    }
}
