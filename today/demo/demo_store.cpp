// The demo store is built under a temporary name and put in place with a
// link that fails when pim.db exists, so a store made meanwhile by someone
// else (an import in another process) is never replaced or added to, and a
// half-built demo is never left behind as the device's store.
#include "today/demo/demo_store.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "platform/device_store.h"
#include "pim/pim_store.h"
#include "platform/kernel.h"
#include "today/demo/demo_images.h"
#include "today/demo/demo_items.h"
#include "today/demo/demo_settings.h"
#include "today/demo/device_programs.h"

namespace {

bool Fail(const std::string& message) {
    std::cerr << "daybrite-today: demo store: " << message << '\n';
    return false;
}

pim::PimDate LocalToday() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay};
}

void RemoveDatabaseFiles(const std::string& path) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path + suffix, ignored);
}

// Builds the demo store in the file `path`; the connection is closed on
// return, so the file is complete on its own.
bool BuildStoreFile(const std::string& path) {
    pim::PimResult result;
    std::unique_ptr<pim::PimStore> store = pim::PimStore::Open(path, &result);
    if (!store) return Fail(result.message);
    DemoItems items = MakeDemoItems(LocalToday());
    result = AddDemoItems(*store, items);
    if (!result) return Fail(result.message);
    store.reset();
    // Closing the last connection moves the write-ahead log into the file; a
    // log left behind would hold items the placed file lacks.
    std::error_code failure;
    if (std::filesystem::exists(path + "-wal", failure) || failure) return Fail("the store was not closed cleanly");
    return true;
}

enum class Placed { Yes, StoreExists, Failed };

Placed PlaceStoreFile(const std::string& built, const std::string& target) {
    if (::link(built.c_str(), target.c_str()) == 0) return Placed::Yes;
    const int linkError = errno;
    if (linkError == EEXIST) return Placed::StoreExists;
    if (linkError == EPERM || linkError == EOPNOTSUPP) {
        // A file system without hard links: a rename, which only a store made
        // in the moment between the look and the move could lose to.
        std::error_code failure;
        if (std::filesystem::exists(target, failure)) return Placed::StoreExists;
        std::filesystem::rename(built, target, failure);
        if (!failure) return Placed::Yes;
    }
    Fail("cannot create " + target + ": " + std::strerror(linkError));
    return Placed::Failed;
}

}  // namespace

bool SeedDemoStoreIfNew() {
    const std::string target = DeviceStorePath();
    std::error_code failure;
    const bool exists = std::filesystem::exists(target, failure);
    if (failure) return Fail("cannot look for " + target + ": " + failure.message());
    if (exists) return true;
    if (!EnsureDeviceRoot()) return Fail(std::string("cannot create the device root ") + GetDeviceRoot());

    const std::string built = std::string(GetDeviceRoot()) + "/.pim-demo-" + std::to_string(::getpid()) + ".db";
    RemoveDatabaseFiles(built);
    const bool madeFile = BuildStoreFile(built);
    const Placed placed = madeFile ? PlaceStoreFile(built, target) : Placed::Failed;
    RemoveDatabaseFiles(built);
    if (placed != Placed::Yes) return placed == Placed::StoreExists;

    // The pictures and settings belong to the demo: a device that came with
    // its own store gets neither.
    bool complete = WriteDemoCategoryImages(DemoImageCategories());
    if (!complete) Fail("cannot write the category images");
    if (!ApplyDemoSettingsIfMissing()) complete = Fail("cannot write the demo settings");
    if (!ApplyDemoApplicationLocationIfMissing()) complete = Fail("cannot write the application's location");
    return complete;
}
