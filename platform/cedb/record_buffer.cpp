// Record buffers. Every record has one property, its name (CEPROPID_NAME);
// asking for any other gives an entry flagged CEDB_PROPNOTFOUND.
#include "cedb/record_buffer.h"

#include <cstring>

#include "platform/kernel.h"

namespace daybrite::cedb {
namespace {

// A name longer than this is cut, so the byte length fits wLenData.
constexpr std::size_t kMaxNameChars = 32767 - 1;

}  // namespace

BOOL PackRecord(const CeRecord& record, DWORD flags, WORD* count, const CEPROPID* wanted, LPBYTE* buffer,
                DWORD* bufferSize) {
    // With no list of ids, only the name is returned, because it is the one property a record has.
    std::vector<CEPROPID> ids;
    if (wanted == nullptr)
        ids.push_back(CEPROPID_NAME);
    else
        ids.assign(wanted, wanted + *count);

    std::size_t nameChars = std::min(record.name.size(), kMaxNameChars);
    // The count includes the terminator. With names cut to 32766 characters, the longest takes
    // 65534 bytes, which still fits the WORD length.
    std::size_t nameBytes = (nameChars + 1) * sizeof(WCHAR);
    std::size_t nameUses = 0;
    for (CEPROPID id : ids) nameUses += id == CEPROPID_NAME ? 1 : 0;
    // Each name entry gets its own copy of the string. For example, a five-character name asked
    // for twice, along with one other id, needs three CEPROPVALs plus 2 × 12 bytes.
    std::size_t needed = ids.size() * sizeof(CEPROPVAL) + nameUses * nameBytes;
    if (needed > 0xFFFFFFFFu) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }

    // Without CEDB_ALLOWREALLOC, the caller learns the size it needs through *bufferSize and can
    // call again.
    if (*buffer == nullptr || *bufferSize < needed) {
        if (!(flags & CEDB_ALLOWREALLOC)) {
            *bufferSize = static_cast<DWORD>(needed);
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return FALSE;
        }
        // An empty id list needs no bytes, but one byte is still allocated so the caller gets a
        // buffer back.
        std::size_t size = needed == 0 ? 1 : needed;
        HLOCAL grown = *buffer == nullptr ? LocalAlloc(LMEM_FIXED, size) : LocalReAlloc(*buffer, size, 0);
        if (grown == nullptr) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return FALSE;
        }
        *buffer = static_cast<LPBYTE>(grown);
        *bufferSize = static_cast<DWORD>(size);
    }

    auto* values = reinterpret_cast<CEPROPVAL*>(*buffer);
    // The strings start right after the CEPROPVAL array and follow one another in the order of the
    // ids.
    LPBYTE strings = *buffer + ids.size() * sizeof(CEPROPVAL);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Each entry starts zeroed, so an unknown id carries only its id and the not-found flag.
        CEPROPVAL value{};
        value.propid = ids[i];
        if (ids[i] == CEPROPID_NAME) {
            auto* text = reinterpret_cast<WCHAR*>(strings);
            std::memcpy(text, record.name.data(), nameChars * sizeof(WCHAR));
            text[nameChars] = 0;
            value.val.lpwstr = text;
            value.wLenData = static_cast<WORD>(nameBytes);
            strings += nameBytes;
        } else {
            value.wFlags = CEDB_PROPNOTFOUND;
        }
        std::memcpy(&values[i], &value, sizeof value);
    }
    *count = static_cast<WORD>(ids.size());
    return TRUE;
}

}  // namespace daybrite::cedb
