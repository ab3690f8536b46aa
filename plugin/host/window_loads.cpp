// The window's side of loading: the start-up reload and the loader's reply.
// The agenda is rebuilt under StoreLock because the loader threads replace
// the stores' records under the same lock.
#include "plugin/host/window_loads.h"

#include "platform/kernel.h"
#include "platform/window.h"
#include "plugin/agenda/agenda_list.h"
#include "plugin/host/item_probe.h"
#include "plugin/core/plugin_state.h"
#include "plugin/input/selected_day.h"
#include "plugin/outlook/agenda_store.h"
#include "plugin/outlook/db_notifications.h"
#include "plugin/outlook/loader_threads.h"
#include "plugin/outlook/work_in_flight.h"
#include "plugin/render/layout.h"
#include "plugin/agenda/build_agenda.h"

void OnDataReady(HWND window) {
    // The loader and its lock exist only while the item is initialised; a
    // replaced window's agenda is not the live item's.
    if (!pluginState.initialised || window != pluginState.pluginWindow) return;
    EnterCriticalSection(StoreLock());
    SortTaskStore();
    BuildAgenda(&agendaList);
    RECT lines = LinesAreaRect();
    RECT date = DateTextRect();
    InvalidateRect(window, &lines, FALSE);
    InvalidateRect(window, &date, FALSE);
    repaintPending = true;
    LeaveCriticalSection(StoreLock());
    NoteLoadCompleted();
}

void OnReload(HWND window) {
    // A window the host replaced must not subscribe to the databases: their
    // notifications would arm its timers instead of the live item's.
    if (!pluginState.initialised || window != pluginState.pluginWindow) return;
    WakeLoaderJob(LoaderJob::IndexRebuild, IndexWakeEvent());
    ChangeDay(DayToday, ReloadAlways);
    RequestDatabaseNotifications(window);
}
