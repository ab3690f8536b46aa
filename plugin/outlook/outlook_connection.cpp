/*
 * Keeps one shared Pocket Outlook session with a use count, all under one mutex. Connect raises
 * the count and logs on only when not yet connected. Disconnect lowers the count, and at zero (or
 * at once when forced) releases the cached folders, logs off and releases the application. Folders
 * are fetched on first request and cached until then.
 */
#include "plugin/outlook/outlook_connection.h"

#include <mutex>

#include "platform/poom.h"

namespace {

struct OutlookConnection {
    IPOutlookApp* application = nullptr;
    IFolder* calendar = nullptr;
    IFolder* contacts = nullptr;
    IFolder* tasks = nullptr;
    bool connected = false;
    LONG useCount = 0;
    std::mutex lock;

    ~OutlookConnection() { Close(); }

    void Close() {
        std::lock_guard guard(lock);
        // The count is reset, so the session is released even while users remain.
        useCount = 0;
        ReleaseAll();
    }

    // Caller holds the lock.
    void ReleaseAll() {
        connected = false;
        if (!application) return;
        ReleaseFolder(tasks);
        ReleaseFolder(calendar);
        ReleaseFolder(contacts);
        application->Logoff();
        application->Release();
        application = nullptr;
    }

    static void ReleaseFolder(IFolder*& folder) {
        if (folder) folder->Release();
        folder = nullptr;
    }

    // Caller holds the lock.
    IFolder* Folder(IFolder*& cached, INT id) {
        if (!application) return nullptr;
        // A failed lookup leaves the cache null, so the next call tries again.
        if (!cached && FAILED(application->GetDefaultFolder(id, &cached))) cached = nullptr;
        return cached;
    }
};

OutlookConnection connection;

}  // namespace

BOOL Connect() {
    std::lock_guard guard(connection.lock);
    // The count rises even when the logon below fails, so each Connect needs a matching
    // Disconnect.
    ++connection.useCount;
    if (connection.connected) return TRUE;
    connection.calendar = connection.contacts = connection.tasks = nullptr;
    if (FAILED(CoInitializeEx(nullptr, 0))) return FALSE;
    IPOutlookApp* app = nullptr;
    if (FAILED(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp,
                                reinterpret_cast<LPVOID*>(&app))) ||
        !app)
        return FALSE;
    if (FAILED(app->Logon(0))) {
        app->Release();
        return FALSE;
    }
    connection.application = app;
    connection.connected = true;
    return TRUE;
}

void Disconnect(BOOL force) {
    std::lock_guard guard(connection.lock);
    if (connection.useCount < 1 && !force) return;
    // Example: at count 2, Disconnect() leaves 1 and releases nothing, while Disconnect(TRUE) sets
    // 0 and releases. At count 0 an unforced call returns early.
    connection.useCount = force ? 0 : connection.useCount - 1;
    if (connection.useCount == 0) connection.ReleaseAll();
}

IPOutlookApp* GetApplication() {
    std::lock_guard guard(connection.lock);
    return connection.application;
}

IFolder* GetCalendarFolder() {
    std::lock_guard guard(connection.lock);
    return connection.Folder(connection.calendar, olFolderCalendar);
}

IFolder* GetContactsFolder() {
    std::lock_guard guard(connection.lock);
    return connection.Folder(connection.contacts, olFolderContacts);
}

IFolder* GetTasksFolder() {
    std::lock_guard guard(connection.lock);
    return connection.Folder(connection.tasks, olFolderTasks);
}

LONG ConnectionUseCount() {
    std::lock_guard guard(connection.lock);
    return connection.useCount;
}
