/*
 * Carries out the claim steps on the device: a file lock serializes companions, the registry value
 * is rewritten as record plus identity, and it is deleted at release. TakeCompanionTurn must be
 * held before ClaimHandoffRecord, so that its read, check and write are not interleaved with
 * another companion's. ClaimUid turns the identity into the item's UID, and ReleaseHandoffClaim
 * should follow only once the item exists. A value whose length is exactly that of a claim is
 * resumed rather than claimed again.
 */
#include "companion/handoff_claim.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "platform/kernel.h"
#include "platform/registry.h"

namespace {

constexpr const char* kTurnLockName = "deduzuvuve.lock";
// Record bytes followed by eight identity bytes; any other length is treated as an unclaimed
// record.
constexpr DWORD kClaimSize = sizeof(HandoffRecord) + sizeof(std::uint64_t);

std::uint64_t FreshIdentity() {
    std::random_device source;
    std::uint64_t identity = 0;
    while (identity == 0) identity = (std::uint64_t{source()} << 32) ^ source();
    return identity;
}

bool WriteValue(const BYTE* data, DWORD size) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kHandoffKeyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        return false;
    }
    LONG result = RegSetValueExW(key, kHandoffValueName, 0, REG_BINARY, data, size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

HandoffClaim Resume(const std::vector<BYTE>& value) {
    HandoffClaim claim;
    // Only the record part is checked again; the identity is taken from the trailing eight bytes
    // as stored.
    claim.read = CheckHandoffBytes(value.data(), sizeof(HandoffRecord));
    std::memcpy(&claim.identity, value.data() + sizeof(HandoffRecord), sizeof claim.identity);
    claim.resumed = true;
    return claim;
}

}  // namespace

CompanionTurn::~CompanionTurn() {
    if (fd_ >= 0) close(fd_);  // closing drops the lock
}

std::optional<CompanionTurn> TakeCompanionTurn() {
    if (!EnsureDeviceRoot()) return std::nullopt;
    const std::string path = std::string(GetDeviceRoot()) + "/" + kTurnLockName;
    // O_CREAT lets the first companion make the lock file; O_CLOEXEC keeps started programs from
    // inheriting the descriptor and with it the lock.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return std::nullopt;
    // Blocks until the lock is free; a wait broken by a signal is retried, any other error gives
    // up.
    while (flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        close(fd);
        return std::nullopt;
    }
    return CompanionTurn(fd);
}

HandoffClaim ClaimHandoffRecord() {
    std::optional<std::vector<BYTE>> value = ReadHandoffValue();
    if (!value) return HandoffClaim{};
    // Tested before CheckHandoffBytes, which would otherwise report a claimed value as WrongSize.
    if (value->size() == kClaimSize) return Resume(*value);
    HandoffClaim claim;
    claim.read = CheckHandoffBytes(value->data(), static_cast<DWORD>(value->size()));
    // A bad record returns before any write, so it stays exactly as the plug-in wrote it.
    if (claim.read.status != HandoffStatus::Ok) return claim;
    StopBeforeIfAsked("claim");
    const std::uint64_t identity = FreshIdentity();
    // The check passed, so the value holds exactly one record and grows by the identity's eight
    // bytes.
    value->resize(kClaimSize);
    std::memcpy(value->data() + sizeof(HandoffRecord), &identity, sizeof identity);
    if (!WriteValue(value->data(), kClaimSize)) {
        // Unclaimed, it stays for the next run rather than being done twice.
        claim.read.status = HandoffStatus::Missing;
        return claim;
    }
    claim.identity = identity;
    return claim;
}

bool ReleaseHandoffClaim() { return DeleteHandoffRecord(); }

std::string ClaimUid(std::uint64_t identity) {
    char text[64];
    // The identity's 16 zero-padded hex digits sit between a fixed prefix and suffix, so each
    // identity gives one UID.
    std::snprintf(text, sizeof text, "deduzuvuve-%016llx@daybrite", static_cast<unsigned long long>(identity));
    return text;
}

void StopBeforeIfAsked(const char* step) {
    const char* asked = std::getenv("DEDUZUVUVE_STOP_BEFORE");
    // SIGKILL cannot be caught, so no destructor runs and the lock is dropped only by the process
    // ending.
    if (asked && std::strcmp(asked, step) == 0) raise(SIGKILL);
}
