/*
 * Keeps GDI objects in a growable vector of slots and turns each slot into a handle value that
 * packs kind, generation and index, so lookups reject deleted handles and handles of the wrong
 * kind. Add reuses freed slots before growing the vector; Remove empties a slot, advances its
 * generation and puts it on the free list; Find decodes a handle and checks all three fields. Hold
 * counts, kept per slot, let callers refuse deletion while a DC state still uses an object.
 */
#include "gdi/object_table.h"

#include <cstdint>

#include "gdi/gdi_lock.h"
#include "kernel/live_counts.h"

namespace gdi {
namespace {

constexpr int kIndexBits = 24;
// Index in bits 0 to 23, generation in bits 24 to 55, kind in bits 56 to 63.
constexpr std::uint64_t kIndexMask = (1u << kIndexBits) - 1;
constexpr int kGenerationShift = kIndexBits;
constexpr int kKindShift = 56;

std::uint64_t Encode(ObjectKind kind, std::uint32_t generation, std::uint32_t index) {
    return (static_cast<std::uint64_t>(kind) << kKindShift) |
           (static_cast<std::uint64_t>(generation) << kGenerationShift) | (index + 1);
}

}  // namespace

ObjectKind KindOfHandle(const void* handle) {
    return static_cast<ObjectKind>(reinterpret_cast<std::uintptr_t>(handle) >> kKindShift);
}

void* ObjectTable::Add(ObjectKind kind, std::shared_ptr<void> object, bool stock) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        // Slots are capped at kIndexMask so that index + 1 still fits in 24 bits; past that, Add
        // returns null.
        if (entries_.size() >= kIndexMask) return nullptr;
        index = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    TableEntry& entry = entries_[index];
    entry.kind = kind;
    entry.stock = stock;
    entry.holdCount = 0;
    entry.object = std::move(object);
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(Encode(kind, entry.generation, index)));
}

TableEntry* ObjectTable::Find(const void* handle) {
    const auto value = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle));
    const std::uint64_t slot = value & kIndexMask;
    // A low field of 0, as in a null handle, or one beyond the table resolves to nothing.
    if (slot == 0 || slot > entries_.size()) return nullptr;
    TableEntry& entry = entries_[slot - 1];
    const auto generation = static_cast<std::uint32_t>(value >> kGenerationShift);
    const auto kind = static_cast<ObjectKind>(value >> kKindShift);
    // A freed slot has kind None, and a reused one has a newer generation, so an old handle to it
    // fails here.
    if (entry.kind == ObjectKind::None || entry.kind != kind || entry.generation != generation) return nullptr;
    return &entry;
}

TableEntry* ObjectTable::Find(const void* handle, ObjectKind kind) {
    TableEntry* entry = Find(handle);
    return entry && entry->kind == kind ? entry : nullptr;
}

bool ObjectTable::Remove(const void* handle) {
    TableEntry* entry = Find(handle);
    if (!entry) return false;
    entry->kind = ObjectKind::None;
    entry->object.reset();
    entry->holdCount = 0;
    entry->stock = false;
    // Generation 0 would never match (handles carry 1 and up), so skip it.
    if (++entry->generation == 0) entry->generation = 1;
    free_.push_back(static_cast<std::uint32_t>(entry - entries_.data()));
    return true;
}

std::size_t ObjectTable::LiveCount() const {
    std::size_t count = 0;
    for (const TableEntry& entry : entries_) count += entry.kind != ObjectKind::None && !entry.stock;
    return count;
}

ObjectTable& Objects() {
    // Never destroyed: threads may still draw while the process exits.
    static auto* table = new ObjectTable;
    return *table;
}

void Hold(const void* handle) {
    if (TableEntry* entry = Objects().Find(handle)) ++entry->holdCount;
}

void Unhold(const void* handle) {
    if (TableEntry* entry = Objects().Find(handle); entry && entry->holdCount > 0) --entry->holdCount;
}

}  // namespace gdi

std::size_t daybrite::LiveGdiObjectCount() {
    gdi::GdiGuard lock(gdi::GdiMutex());
    return gdi::Objects().LiveCount();
}
