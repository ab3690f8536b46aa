/*
 * Validates the raw registry value and turns it into a HandoffRead for the companion.
 * ReadHandoffValue fetches the bytes, CheckHandoffBytes applies the size, action and time checks
 * in that order, and DescribeHandoffProblem turns a non-Ok status into a sentence. The first
 * failing check decides the status, so a value of the wrong size is never inspected for its
 * action. DeleteHandoffRecord removes the value once acted on; failing to open the key or delete
 * the value makes it return false.
 */
#include "companion/handoff_reader.h"

#include <cstring>
#include <optional>
#include <vector>

#include "pim/civil.h"
#include "pim/pim_time.h"
#include "platform/registry.h"

namespace {

bool IsValidTime(const SYSTEMTIME& time) {
    // Seconds and milliseconds are range-checked as well, although MinuteOf drops them.
    return pim::IsValidDate(pim::PimDate{time.wYear, time.wMonth, time.wDay}) && time.wHour < 24 &&
           time.wMinute < 60 && time.wSecond < 60 && time.wMilliseconds < 1000;
}

// Minutes are all a new appointment keeps of its times.
long long MinuteOf(const SYSTEMTIME& time) {
    // 10:05 on day d gives d * 1440 + 605.
    return pim::DaysFromCivil(time.wYear, time.wMonth, time.wDay) * 1440LL + time.wHour * 60 + time.wMinute;
}

// Only the new items take their times from the record; an item that is
// opened is found by its id alone.
bool TimesInRange(const HandoffRecord& record) {
    if (record.action == kNewTask) return IsValidTime(record.date);
    if (record.action != kNewAppointment) return true;
    // Compared by minute: a start at 09:00:30 and an end at 09:00:10 pass, and an end equal to the
    // start is allowed.
    return IsValidTime(record.date) && IsValidTime(record.endDate) && MinuteOf(record.date) <= MinuteOf(record.endDate);
}

// Room for more than a record; a longer value reports its size anyway.
constexpr DWORD kReadCapacity = 256;

}  // namespace

HandoffRead CheckHandoffBytes(const BYTE* data, DWORD size) {
    HandoffRead read;
    read.size = size;
    // Only an exact size is accepted; a longer value still reports its true size.
    if (size != sizeof(HandoffRecord)) {
        read.status = HandoffStatus::WrongSize;
        return read;
    }
    std::memcpy(&read.record, data, sizeof read.record);
    // The action is checked first because TimesInRange chooses its checks by action.
    if (read.record.action >= kHandoffActionCount) {
        read.status = HandoffStatus::UnknownAction;
    } else {
        read.status = TimesInRange(read.record) ? HandoffStatus::Ok : HandoffStatus::BadTime;
    }
    return read;
}

std::optional<std::vector<BYTE>> ReadHandoffValue() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kHandoffKeyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::vector<BYTE> data(kReadCapacity);
    DWORD size = kReadCapacity;
    DWORD type = 0;
    LONG result = RegQueryValueExW(key, kHandoffValueName, nullptr, &type, data.data(), &size);
    RegCloseKey(key);
    // ERROR_MORE_DATA means the value is longer than the buffer; it is kept so its size can be
    // reported.
    if (result != ERROR_SUCCESS && result != ERROR_MORE_DATA) return std::nullopt;
    // A longer value keeps its true size, for the message; its bytes are not read.
    data.resize(size, 0);
    return data;
}

HandoffRead ReadHandoffRecord() {
    std::optional<std::vector<BYTE>> value = ReadHandoffValue();
    // No readable value leaves the default status Missing.
    if (!value) return HandoffRead{};
    return CheckHandoffBytes(value->data(), static_cast<DWORD>(value->size()));
}

bool DeleteHandoffRecord() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kHandoffKeyPath, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return false;
    LONG result = RegDeleteValueW(key, kHandoffValueName);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

std::string DescribeHandoffProblem(const HandoffRead& read) {
    switch (read.status) {
    case HandoffStatus::Missing:
        return "no hand-off record: nothing to open or create (it may have been carried out already)";
    case HandoffStatus::WrongSize:
        // Reports the size actually found, taken from read.size.
        return "the hand-off record has " + std::to_string(read.size) + " bytes instead of 52; it was left unchanged";
    case HandoffStatus::UnknownAction:
        return "the hand-off record asks for action " + std::to_string(read.record.action) +
               ", which is not one of 0 to 4; it was left unchanged";
    case HandoffStatus::BadTime:
        return "the hand-off record's date or time is out of range, or it ends before it starts; it was left "
               "unchanged";
    default:
        return {};
    }
}
