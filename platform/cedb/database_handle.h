// An open database: a kernel object (closed by CloseHandle) with its read
// position over a snapshot of the database's records, and its notification
// subscription when one was asked for.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "cedb/database_catalog.h"
#include "kernel/kernel_object.h"

namespace daybrite::cedb {

class DatabaseHandle final : public KernelObject {
public:
    DatabaseHandle(DatabaseInfo info, bool autoIncrement) : info_(info), autoIncrement_(autoIncrement) {}
    ~DatabaseHandle() override;

    const DatabaseInfo& info() const { return info_; }
    void SetSubscription(std::uint64_t id) { subscription_ = id; }

    // Seeks as CeSeekDatabase does; the record's OID or 0.
    CEOID Seek(DWORD seekType, DWORD value, DWORD* index);
    // The record at the position (moving on when auto-incrementing), or
    // nullopt with the last error set.
    std::optional<CeRecord> ReadCurrent();

private:
    // Re-reads the records; false (last error set) when the store fails.
    bool Refresh();

    const DatabaseInfo info_;
    const bool autoIncrement_;
    std::atomic<std::uint64_t> subscription_{0};
    std::mutex mutex_;  // the snapshot and position
    std::optional<std::vector<CeRecord>> records_;
    std::size_t position_ = 0;
};

}  // namespace daybrite::cedb
