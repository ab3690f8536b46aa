/*
 * Asks the companion program to open or create an item. Each public function fills a zeroed
 * HandoffRecord, and HandOff writes it to the registry and then starts the companion.
 */
#include "plugin/input/open_item.h"

#include "platform/registry.h"
#include "plugin/input/handoff_record.h"
#include "plugin/input/launch_program.h"

namespace {

// Record first, then the program: the companion must find it when it starts.
void HandOff(const HandoffRecord& record) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, kHandoffKeyPath, 0, nullptr, 0, 0, nullptr, &key, &disposition);
    RegSetValueExW(key, kHandoffValueName, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&record), sizeof record);
    StartProgram(kCompanionProgram);
    // The key is closed only after the companion has been started.
    if (key) RegCloseKey(key);
}

}  // namespace

void OpenItem(DWORD oid, DWORD kind, DWORD paramA, DWORD paramB, const SYSTEMTIME* date) {
    HandoffRecord record{};
    // Any other kind leaves the action at 0, which is kOpenTask.
    if (kind == kOpenTask || kind == kOpenAppointment || kind == kOpenContact) record.action = kind;
    record.itemOid = oid;
    record.paramA = paramA;
    record.paramB = paramB;
    // Without a date, the record's date stays all zero.
    if (date) record.date = *date;
    HandOff(record);
}

void RequestNewTask(const SYSTEMTIME& day, DWORD paramA, DWORD paramB) {
    HandoffRecord record{};
    record.action = kNewTask;
    record.date = day;
    record.paramA = paramA;
    record.paramB = paramB;
    HandOff(record);
}

void RequestNewAppointment(const SYSTEMTIME& start, const SYSTEMTIME& end, DWORD paramA, DWORD paramB) {
    HandoffRecord record{};
    record.action = kNewAppointment;
    record.date = start;
    // Only a new appointment fills endDate; the other requests leave it zero.
    record.endDate = end;
    record.paramA = paramA;
    record.paramB = paramB;
    HandOff(record);
}
