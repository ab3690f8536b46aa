// Carrying out each hand-off record exactly once, however many companions
// start together and wherever one is killed.
//
// Companions of one device take turns: TakeCompanionTurn holds an exclusive
// lock on deduzuvuve.lock in the device root until the turn ends; the
// kernel drops it when the process dies, so a killed companion never blocks
// the next. In its turn a companion claims the record by rewriting the value
// in place, in one registry write, as the record followed by a fresh 64-bit
// identity. The item it then makes carries that identity as its UID, and the
// value is deleted only after that. A run killed anywhere leaves the record
// or the claim; the next run resumes the claim and, finding the item by its
// UID, shows it instead of making a second one.
//
// The plug-in never waits for the companion and can replace the record at
// any moment; a replacement between the read and the claim's write is lost,
// as a second tap before the companion read the first always was.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "companion/handoff_reader.h"

// RAII: the lock is held while the object lives.
class CompanionTurn {
public:
    CompanionTurn() = default;
    explicit CompanionTurn(int fd) : fd_(fd) {}
    CompanionTurn(CompanionTurn&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    CompanionTurn& operator=(CompanionTurn&&) = delete;
    ~CompanionTurn();

private:
    int fd_ = -1;
};

// Waits for the turn; nullopt (errno kept) when the lock file cannot be made.
std::optional<CompanionTurn> TakeCompanionTurn();

struct HandoffClaim {
    HandoffRead read;            // status Ok: record holds the claimed record
    std::uint64_t identity = 0;  // nonzero once claimed
    bool resumed = false;        // the claim was left by a companion that died
};

// Claims the record, or takes over a claim left behind. A missing or bad
// record is reported in read.status and left as it is.
HandoffClaim ClaimHandoffRecord();
// Deletes the claimed value; false when it could not be deleted.
bool ReleaseHandoffClaim();
// The UID that the item made for a claim carries.
std::string ClaimUid(std::uint64_t identity);

// Test hook: when DEDUZUVUVE_STOP_BEFORE names `step` ("claim", "create" or
// "release"), the program dies here by SIGKILL, as a power cut would.
void StopBeforeIfAsked(const char* step);
