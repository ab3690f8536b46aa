// Critical sections are recursive mutexes owned by the kernel between
// Initialize and Delete; the interlocked calls are sequentially consistent.
#include <mutex>

#include "platform/kernel.h"

namespace {
std::recursive_mutex* Impl(CRITICAL_SECTION* section) { return static_cast<std::recursive_mutex*>(section->impl); }
}  // namespace

void InitializeCriticalSection(CRITICAL_SECTION* section) { section->impl = new std::recursive_mutex; }

void DeleteCriticalSection(CRITICAL_SECTION* section) {
    delete Impl(section);
    section->impl = nullptr;
}

void EnterCriticalSection(CRITICAL_SECTION* section) { Impl(section)->lock(); }
void LeaveCriticalSection(CRITICAL_SECTION* section) { Impl(section)->unlock(); }

LONG InterlockedIncrement(LONG volatile* value) { return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST); }
LONG InterlockedDecrement(LONG volatile* value) { return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST); }
LONG InterlockedExchange(LONG volatile* target, LONG value) {
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
