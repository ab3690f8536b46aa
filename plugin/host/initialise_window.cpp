// The one-time set-up of the plug-in window and the teardown used when the
// item is initialised again. The orders matter: fonts before the category
// images and the layout, the layout (which loads the settings) before the
// timers that read them, and the loader stopped before the stores go.
#include "plugin/host/initialise_window.h"

#include "platform/kernel.h"
#include "platform/window.h"
#include "plugin/agenda/category_filter.h"
#include "plugin/host/drag_images.h"
#include "plugin/host/host_trace.h"
#include "plugin/host/item_probe.h"
#include "plugin/core/plugin_state.h"
#include "plugin/core/window_messages.h"
#include "plugin/input/selected_day.h"
#include "plugin/outlook/agenda_store.h"
#include "plugin/outlook/db_notifications.h"
#include "plugin/outlook/loader_threads.h"
#include "plugin/render/category_images.h"
#include "plugin/render/fonts.h"
#include "plugin/render/icons.h"
#include "plugin/render/layout.h"
#include "plugin/settings/live_settings.h"

// The image folder is chosen before the categories database is read, and each
// category's image is loaded in table order, so image indexes follow it.
void LoadCategoriesWithImages() {
    FindCategoryImageFolder();
    LoadCategories();
    if (CategoryCount() == 0) return;
    CreateCategoryImageList();
    for (int i = 0; i < CategoryCount(); ++i) SetCategoryImageIndex(i, LoadCategoryImage(CategoryName(i)));
}

void InitialiseWindow(HWND window) {
    TraceHostStep("CreateFonts");
    CreateFonts();
    TraceHostStep("LoadCategories");
    LoadCategoriesWithImages();
    TraceHostStep("ComputeLayout");
    ComputeLayout();
    TraceHostStep("CreateDragImageList");
    CreateDragImageList(pluginState.moduleInstance);

    SYSTEMTIME now;
    GetSystemTime(&now);
    SetResumeCheckTime(now);

    TraceHostStep("StartLoaderThreads");
    StartLoaderThreads(pluginState.loaderDelay);
    TraceHostStep("LoadHeaderImages");
    LoadHeaderImages();
    TraceHostStep("CreateStatusIconLists");
    CreateStatusIconLists();

    ResetProbeCounters();
    SetTimer(window, IDT_RESUMECHECK, kResumeCheckPeriodMs, nullptr);
    SetTimer(window, IDT_INACTIVITY, InactivityTimerPeriod(), nullptr);
    SetTimer(window, IDT_STARTUP, kStartupDelayMs, nullptr);
}

UINT InactivityTimerPeriod() {
    constexpr UINT kOneMinuteMs = 60000;
    DWORD period = InactivityPeriod();
    return period < kOneMinuteMs ? kOneMinuteMs : period;
}

void ReleasePluginResources() {
    TraceHostStep("CloseNotificationDatabases");
    CloseNotificationDatabases();
    TraceHostStep("DeleteFonts");
    DeleteFonts();
    TraceHostStep("StopLoaderThreads");
    StopLoaderThreads();
    TraceHostStep("ClearStores");
    ClearStores(LoadAll);
    TraceHostStep("DestroyDragImageList");
    DestroyDragImageList();
    TraceHostStep("FreeHeaderImages");
    FreeHeaderImages();
}
