// The table behind every GDI handle (and image list handle): a handle packs
// the object's kind, the slot's generation and the slot index, so a handle
// whose object was deleted (the slot's generation moved on) or one of the
// wrong kind resolves to nothing. Used under GdiMutex only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace gdi {

enum class ObjectKind : std::uint8_t { None = 0, Dc, Bitmap, Pen, Brush, Font, Icon, ImageList, Region };

struct TableEntry {
    std::uint32_t generation = 1;
    ObjectKind kind = ObjectKind::None;
    bool stock = false;
    // How many DC states (current and saved) hold the object; it cannot be
    // deleted while held.
    int holdCount = 0;
    std::shared_ptr<void> object;
};

class ObjectTable {
public:
    void* Add(ObjectKind kind, std::shared_ptr<void> object, bool stock = false);
    TableEntry* Find(const void* handle);
    TableEntry* Find(const void* handle, ObjectKind kind);
    // False for a stale handle; the slot's generation moves on.
    bool Remove(const void* handle);
    // Objects in the table other than the stock ones.
    std::size_t LiveCount() const;

    template <class T>
    std::shared_ptr<T> Get(const void* handle, ObjectKind kind) {
        TableEntry* entry = Find(handle, kind);
        return entry ? std::static_pointer_cast<T>(entry->object) : nullptr;
    }

private:
    std::vector<TableEntry> entries_;
    std::vector<std::uint32_t> free_;
};

ObjectTable& Objects();
ObjectKind KindOfHandle(const void* handle);

// The handle's entry gains or loses one hold (no-op for NULL or stale).
void Hold(const void* handle);
void Unhold(const void* handle);

}  // namespace gdi
