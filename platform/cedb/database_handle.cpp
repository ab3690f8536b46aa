// Seeking and reading in an open database's snapshot.
#include "cedb/database_handle.h"

#include "platform/device_store.h"
#include "cedb/change_watcher.h"
#include "platform/kernel.h"

namespace daybrite::cedb {

// Ends the change-notification subscription when one was set; an id of 0 means there is none.
DatabaseHandle::~DatabaseHandle() {
    if (std::uint64_t id = subscription_.load()) Unsubscribe(id);
}

// Replaces the snapshot only when the read succeeds, so a failed read leaves the previous records
// and position in place.
bool DatabaseHandle::Refresh() {
    auto store = OpenDeviceStore();
    auto records = store ? ReadRecords(*store, info_.which) : std::nullopt;
    if (!records) {
        SetLastError(ERROR_CANTREAD);
        return false;
    }
    records_ = std::move(records);
    return true;
}

CEOID DatabaseHandle::Seek(DWORD seekType, DWORD value, DWORD* index) {
    std::lock_guard lock(mutex_);
    // Every seek type except a relative one re-reads the database first; a relative seek re-reads
    // only when there is no snapshot yet.
    if (seekType != CEDB_SEEK_CURRENT || !records_)
        if (!Refresh()) return 0;
    const auto& records = *records_;
    std::optional<std::size_t> target;
    switch (seekType) {
    case CEDB_SEEK_BEGINNING:
        if (value < records.size()) target = value;
        break;
    case CEDB_SEEK_END:
        // Counts back from the last record: with five records, a value of 0 gives index 4 and a
        // value of 1 gives index 3.
        if (value < records.size()) target = records.size() - 1 - value;
        break;
    case CEDB_SEEK_CURRENT: {
        // The value is read as signed, so 0xFFFFFFFF steps back one record; from position 0 that
        // gives -1, which is out of range.
        long long moved = static_cast<long long>(position_) + static_cast<std::int32_t>(value);
        if (moved >= 0 && moved < static_cast<long long>(records.size())) target = static_cast<std::size_t>(moved);
        break;
    }
    case CEDB_SEEK_CEOID:
        // The loop stops at the first record whose OID matches.
        for (std::size_t i = 0; i < records.size() && !target; ++i)
            if (records[i].oid == value) target = i;
        break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
    }
    // A failed seek leaves the position where it was.
    if (!target) {
        SetLastError(ERROR_NO_MORE_ITEMS);
        return 0;
    }
    position_ = *target;
    if (index != nullptr) *index = static_cast<DWORD>(position_);
    return records[position_].oid;
}

std::optional<CeRecord> DatabaseHandle::ReadCurrent() {
    std::lock_guard lock(mutex_);
    if (!records_ && !Refresh()) return std::nullopt;
    if (position_ >= records_->size()) {
        SetLastError(ERROR_NO_MORE_ITEMS);
        return std::nullopt;
    }
    CeRecord record = (*records_)[position_];
    // The record is copied before the position moves, so the caller gets the record that was
    // current.
    if (autoIncrement_) ++position_;
    return record;
}

}  // namespace daybrite::cedb
