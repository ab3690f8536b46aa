// WM_DESTROY's teardown. Its order differs from ReleasePluginResources, but
// it too stops the loader threads before the stores and the connection they
// use are released. A window that was never initialised only saves the
// category filter and gives up its off-screen bitmap.
#include "plugin/host/window_teardown.h"

#include "platform/window.h"
#include "plugin/agenda/agenda_list.h"
#include "plugin/agenda/category_filter.h"
#include "plugin/host/drag_images.h"
#include "plugin/host/host_trace.h"
#include "plugin/core/plugin_state.h"
#include "plugin/core/window_messages.h"
#include "plugin/outlook/agenda_store.h"
#include "plugin/outlook/db_notifications.h"
#include "plugin/outlook/loader_threads.h"
#include "plugin/render/category_images.h"
#include "plugin/render/fonts.h"
#include "plugin/render/icons.h"
#include "plugin/render/item_bitmap.h"
#include "plugin/agenda/saved_filter.h"

namespace {

constexpr UINT_PTR kTimersInKillOrder[] = {IDT_RESUMECHECK, IDT_INACTIVITY,   IDT_STARTUP,
                                           IDT_ITEMSCHANGED, IDT_AUTOSCROLL, IDT_CONTACTSCHANGED};

void KillWindowTimers(HWND window) {
    TraceHostStep("KillTimers");
    for (UINT_PTR timer : kTimersInKillOrder) KillTimer(window, timer);
}

void ReleaseEverything(HWND window) {
    KillWindowTimers(window);
    TraceHostStep("DeleteFonts");
    DeleteFonts();
    TraceHostStep("StopLoaderThreads");
    StopLoaderThreads();
    TraceHostStep("DestroyDragImageList");
    DestroyDragImageList();
    TraceHostStep("FreeHeaderImages");
    FreeHeaderImages();
    TraceHostStep("CloseNotificationDatabases");
    CloseNotificationDatabases();
    pluginState.initialised = false;
    TraceHostStep("ClearStores");
    ClearStores(LoadAll);
    TraceHostStep("ReleaseItemBitmap");
    ReleaseItemBitmap();
    TraceHostStep("FreeColouredIconLists");
    FreeColouredIconLists();
    TraceHostStep("FreeStatusIconLists");
    FreeStatusIconLists();
    TraceHostStep("ReleaseAgendaList");
    ReleaseAgendaList(&agendaList);
}

}  // namespace

LRESULT OnDestroy(HWND window) {
    // Everything below belongs to the current plug-in window; an older window
    // the host dropped without destroying must not take it along.
    if (window != pluginState.pluginWindow) return 0;

    TraceHostStep("DestroyCategoryImageList");
    DestroyCategoryImageList();
    TraceHostStep("SaveCategoryFilter");
    SaveCategoryFilter();
    TraceHostStep("MarkItemBitmapForRecreation");
    MarkItemBitmapForRecreation();
    if (!pluginState.initialised) return 0;
    ReleaseEverything(window);
    return 0;
}
