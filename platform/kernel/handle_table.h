// A thread-safe table of shared objects addressed by opaque handle values.
//
// A handle value packs a slot index and the slot's generation, so a handle
// that was closed (or whose slot was reused) no longer resolves: lookups of
// stale, twice-closed or made-up values return null rather than touching
// anything. Values fit in 31 bits, are never 0, and never equal
// INVALID_HANDLE_VALUE. Objects are released outside the table's lock, so a
// destructor may itself use the table.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace daybrite {

template <class T>
class HandleTable {
public:
    // Returns 0 when the table is full.
    std::uintptr_t Insert(std::shared_ptr<T> object) {
        std::lock_guard lock(mutex_);
        std::size_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            if (slots_.size() >= kMaxSlots) return 0;
            index = slots_.size();
            slots_.push_back({});
        }
        Slot& slot = slots_[index];
        slot.object = std::move(object);
        return Encode(index, slot.generation);
    }

    std::shared_ptr<T> Resolve(std::uintptr_t value) const {
        std::lock_guard lock(mutex_);
        const Slot* slot = Find(value);
        return slot ? slot->object : nullptr;
    }

    // Entries in use, for leak checks.
    std::size_t LiveCount() const {
        std::lock_guard lock(mutex_);
        return slots_.size() - free_.size();
    }

    // Removes the entry and hands back its object (null for a stale value).
    std::shared_ptr<T> Remove(std::uintptr_t value) {
        std::shared_ptr<T> object;
        std::lock_guard lock(mutex_);
        Slot* slot = const_cast<Slot*>(Find(value));
        if (!slot) return nullptr;
        object = std::move(slot->object);
        slot->object.reset();
        slot->generation = slot->generation == kMaxGeneration ? 1 : slot->generation + 1;
        free_.push_back(static_cast<std::size_t>(slot - slots_.data()));
        return object;
    }

private:
    static constexpr std::size_t kMaxSlots = 0xFFFF;  // index + 1 fits 16 bits
    static constexpr std::uint32_t kMaxGeneration = 0x7FFF;

    struct Slot {
        std::shared_ptr<T> object;
        std::uint32_t generation = 1;  // 1..kMaxGeneration, so a value is never 0
    };

    static std::uintptr_t Encode(std::size_t index, std::uint32_t generation) {
        return (static_cast<std::uintptr_t>(generation) << 16) | (index + 1);
    }

    const Slot* Find(std::uintptr_t value) const {
        if (value == 0 || value > 0x7FFFFFFFu) return nullptr;
        std::size_t index = (value & 0xFFFF);
        std::uint32_t generation = static_cast<std::uint32_t>(value >> 16);
        if (index == 0 || index > slots_.size()) return nullptr;
        const Slot& slot = slots_[index - 1];
        if (slot.generation != generation || !slot.object) return nullptr;
        return &slot;
    }

    mutable std::mutex mutex_;
    std::vector<Slot> slots_;
    std::vector<std::size_t> free_;
};

}  // namespace daybrite
