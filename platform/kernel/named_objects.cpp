/*
 * Keeps a process-wide map from names to weak references of waitable objects, so creating a named
 * event or semaphore either reuses the live object under that name or makes and records a new one.
 * HandleForCreate then puts the result in the kernel handle table and sets the last error from
 * whether the name already existed.
 */
#include "kernel/named_objects.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/kernel.h"

namespace daybrite {

namespace {
struct Namespace {
    std::mutex mutex;
    std::map<std::u16string, std::weak_ptr<WaitableObject>> objects;
};
Namespace& Names() {
    static auto* names = new Namespace;
    return *names;
}
}  // namespace

NamedOpen OpenOrCreateNamed(LPCWSTR name, const std::function<bool(WaitableObject&)>& isSameKind,
                            const std::function<std::shared_ptr<WaitableObject>()>& make) {
    Namespace& names = Names();
    std::lock_guard lock(names.mutex);
    // A new name gets an empty entry, and an empty or expired weak_ptr locks to null, so both fall
    // through to make.
    auto& slot = names.objects[std::u16string(name)];
    if (std::shared_ptr<WaitableObject> existing = slot.lock()) {
        // On a kind mismatch the entry keeps the other object and the caller gets a null object.
        if (!isSameKind(*existing)) return {};
        return {existing, true};
    }
    // make runs under the lock, so two threads creating the same name get one object.
    std::shared_ptr<WaitableObject> made = make();
    slot = made;
    // Drop names whose objects are gone, so the map does not grow forever.
    for (auto it = names.objects.begin(); it != names.objects.end();)
        it = it->second.expired() ? names.objects.erase(it) : std::next(it);
    return {made, false};
}

HANDLE HandleForCreate(const NamedOpen& opened) {
    if (!opened.object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    HANDLE handle = InsertKernelObject(opened.object);
    // On success the last error says whether the name existed; when the table is full it keeps
    // ERROR_TOO_MANY_OPEN_FILES from InsertKernelObject.
    if (handle) SetLastError(opened.existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

}  // namespace daybrite
