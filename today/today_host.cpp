#include "today/today_host.h"

#include <algorithm>

#include "platform/kernel.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "pim/utf.h"
#include "today/host_clock.h"
#include "today/options_open.h"
#include "today/screen/filler_item.h"
#include "today/screen/options_button.h"
#include "today/screen/other_app.h"

namespace {

constexpr const char16_t* kItemName = u"Daybrite";

void CopyText(WCHAR* out, size_t capacity, const std::u16string& text) {
    size_t length = std::min(text.size(), capacity - 1);
    std::copy_n(text.begin(), length, out);
    out[length] = 0;
}

int WindowHeight(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect.bottom - rect.top;
}

}  // namespace

bool TodayHost::Start(const TodayHostConfig& config, std::string& error) {
    if (!today_.Create(config.onView)) {
        error = "cannot create the Today window";
        return false;
    }
    if (config.fillerHeight > 0) {
        filler_ = CreateFillerItem(today_.Handle(), config.fillerHeight);
        if (filler_) today_.Items().Add(filler_, config.fillerHeight, nullptr);
    }

    ItemModuleResult loaded = LoadItemModule(config.modulePath);
    if (!loaded.error.empty()) {
        error = loaded.error;
        Stop();
        return false;
    }
    module_ = loaded.module;
    SetSettleProbe(GetTodayItemProbe(module_.module));

    listItem_ = {};
    CopyText(listItem_.szName, TODAY_MAX_PATH, kItemName);
    CopyText(listItem_.szDLLPath, TODAY_MAX_PATH, pim::Utf8ToUtf16(config.modulePath));
    listItem_.tlit = tlitCustom;
    listItem_.dwOrder = config.fillerHeight > 0 ? 1 : 0;
    listItem_.fEnabled = TRUE;
    listItem_.fOptions = TRUE;
    listItem_.hinstDLL = module_.module;
    HWND item = module_.initialize(&listItem_, today_.Handle());
    if (!item || !IsWindow(item)) {
        error = "the item module " + config.modulePath + " made no item window";
        Stop();
        return false;
    }
    listItem_.hwndCustom = item;
    // The item is as high as it made itself until a refresh query says more.
    listItem_.cyp = static_cast<DWORD>(WindowHeight(item));
    today_.Items().Add(item, static_cast<int>(listItem_.cyp), &listItem_);
    CreateOptionsButton(today_.Handle());
    SetOptionsOpener([this] { OpenItemOptions(module_, today_.Handle()); });
    return true;
}

void TodayHost::Stop() {
    if (other_ && IsWindow(other_)) DestroyWindow(other_);
    other_ = nullptr;
    if (today_.Handle()) today_.Items().ClearCaches();
    // The item's WM_DESTROY stops its loader threads.
    today_.Destroy();
    RunUntilIdle();
    filler_ = nullptr;
    listItem_.hwndCustom = nullptr;
    // The module stays loaded for the life of the process, as the Today
    // screen keeps its items' modules: an item's process-wide state (its
    // locks, its semaphore) outlives its window and would be lost, not freed,
    // if the code holding it were unmapped.
    module_ = {};
    SetSettleProbe(nullptr);
}

const TodayItemProbe* TodayHost::Probe() const {
    return module_.module ? GetTodayItemProbe(module_.module) : nullptr;
}

void TodayHost::BringTodayToFront() {
    HWND today = today_.Handle();
    if (!today) return;
    ShowWindow(today, SW_SHOW);
    SetForegroundWindow(today);
    if (other_ && IsWindow(other_)) ShowWindow(other_, SW_HIDE);
    InvalidateRect(today, nullptr, TRUE);
}

void TodayHost::BringOtherToFront() {
    other_ = ShowOtherApplication();
    if (today_.Handle()) ShowWindow(today_.Handle(), SW_HIDE);
    if (other_) SetForegroundWindow(other_);
}
