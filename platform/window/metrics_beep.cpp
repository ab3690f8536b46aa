// System metrics of the device and the beep record. The screen size is the
// host's; the other metrics are the device's fixed values.
#include <atomic>
#include <mutex>

#include "platform/window.h"
#include "platform/window_host.h"

namespace {

// Defaults until SetScreenSize; atomic so any thread may read them, though width and height are
// stored separately.
std::atomic<int> screenWidth{240};
std::atomic<int> screenHeight{320};

struct BeepRecord {
    std::mutex mutex;
    UINT count = 0;
    UINT lastType = 0;
    BeepCallback callback = nullptr;
    void* context = nullptr;
};

BeepRecord& Beeps() {
    // Never deleted, so beeps stay recordable for the whole process.
    static BeepRecord* record = new BeepRecord;
    return *record;
}

}  // namespace

BOOL SetScreenSize(int width, int height) {
    // Zero or negative sizes are rejected and the old size kept.
    if (width < 1 || height < 1) return FALSE;
    screenWidth.store(width);
    screenHeight.store(height);
    return TRUE;
}

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN: return screenWidth.load();
    case SM_CYSCREEN: return screenHeight.load();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL: return 13;
    case SM_CYCAPTION:
    case SM_CYMENU: return 26;
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 1;
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    // Any other index returns 0.
    default: return 0;
    }
}

BOOL MessageBeep(UINT type) {
    BeepCallback callback;
    void* context;
    {
        std::lock_guard lock(Beeps().mutex);
        ++Beeps().count;
        Beeps().lastType = type;
        callback = Beeps().callback;
        context = Beeps().context;
    }
    // Called after the mutex is released, so the callback may call the beep functions; MessageBeep
    // always returns TRUE.
    if (callback) callback(type, context);
    return TRUE;
}

UINT GetBeepCount() {
    std::lock_guard lock(Beeps().mutex);
    return Beeps().count;
}

UINT GetLastBeepType() {
    std::lock_guard lock(Beeps().mutex);
    return Beeps().lastType;
}

// The callback stays set; only the count and last type are cleared.
void ResetBeepRecord() {
    std::lock_guard lock(Beeps().mutex);
    Beeps().count = 0;
    Beeps().lastType = 0;
}

void SetBeepCallback(BeepCallback callback, void* context) {
    std::lock_guard lock(Beeps().mutex);
    Beeps().callback = callback;
    Beeps().context = context;
}
