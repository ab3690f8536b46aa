// One Today screen session: the Today window, the item module, our item and
// the optional filler item, and the other application that scripts bring to
// the front.
//
// Start creates the Today window, adds the filler item, loads the module,
// calls InitializeCustomItem with a TODAYLISTITEM of its own and places the
// returned window below the filler, 100 pixels high until the refresh query
// reports its height. Stop sends the items WM_TODAYCUSTOM_CLEARCACHE and
// destroys the windows (the item's WM_DESTROY stops its loader threads); the
// module stays loaded until the process ends.
#pragma once

#include <string>

#include "platform/today_probe.h"
#include "platform/types.h"
#include "today/item_module.h"
#include "today/screen/today_window.h"

struct TodayHostConfig {
    std::string modulePath;
    int fillerHeight = 0;  // 0: no filler item
    // A run that only prints the agenda shows no screen, so nothing is painted.
    bool onView = true;
};

class TodayHost {
public:
    TodayHost() = default;
    ~TodayHost() { Stop(); }
    TodayHost(const TodayHost&) = delete;
    TodayHost& operator=(const TodayHost&) = delete;

    // False with `error` set ("cannot load module PATH: reason", ...); what
    // was made is taken down again.
    bool Start(const TodayHostConfig& config, std::string& error);
    void Stop();

    HWND TodayWindowHandle() const { return today_.Handle(); }
    HWND ItemWindow() const { return listItem_.hwndCustom; }
    TODAYLISTITEM& ListItem() { return listItem_; }
    ItemList& Items() { return today_.Items(); }
    const ItemModule& Module() const { return module_; }
    // Null when the module registered no probe.
    const TodayItemProbe* Probe() const;

    // The Today screen in front again, shown and repainted.
    void BringTodayToFront();
    // Another application in front; the Today window is hidden while covered,
    // since nothing else keeps its paints off the other window.
    void BringOtherToFront();

private:
    TodayWindow today_;
    ItemModule module_;
    TODAYLISTITEM listItem_{};
    HWND filler_ = nullptr;
    HWND other_ = nullptr;
};
