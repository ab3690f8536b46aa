#include "companion/handoff_reader.h"

#include <cstring>

#include "platform/registry.h"

namespace {

// Room for more than a record; a longer value reports its size anyway.
constexpr DWORD kReadCapacity = 256;

}  // namespace

HandoffRead ReadHandoffRecord() {
    HandoffRead read;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kHandoffKeyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return read;
    BYTE data[kReadCapacity] = {};
    DWORD size = sizeof data;
    DWORD type = 0;
    LONG result = RegQueryValueExW(key, kHandoffValueName, nullptr, &type, data, &size);
    RegCloseKey(key);
    if (result == ERROR_FILE_NOT_FOUND) return read;
    read.size = size;  // the needed size when the buffer was too small
    if (result != ERROR_SUCCESS && result != ERROR_MORE_DATA) return read;
    if (read.size != sizeof(HandoffRecord)) {
        read.status = HandoffStatus::WrongSize;
        return read;
    }
    std::memcpy(&read.record, data, sizeof read.record);
    read.status = read.record.action < kHandoffActionCount ? HandoffStatus::Ok : HandoffStatus::UnknownAction;
    return read;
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
        return "the hand-off record has " + std::to_string(read.size) + " bytes instead of 52; it was left unchanged";
    case HandoffStatus::UnknownAction:
        return "the hand-off record asks for action " + std::to_string(read.record.action) +
               ", which is not one of 0 to 4; it was left unchanged";
    default:
        return {};
    }
}
