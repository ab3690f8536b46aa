/*
 * Parses a compiled zone file into ZoneRules. A Reader walks the bytes big-endian from the front.
 * ReadHeader checks the 44-byte header, and Header::BlockSize turns its counts into the byte size
 * of a data block for 32- or 64-bit times. ReadTzif checks that size against the bytes left before
 * any block is read. For version 2 and later it skips the 32-bit block, reads the second header
 * and finds the TZ-string footer through a copy of the Reader. ReadBlock then builds the changes,
 * removes leap seconds and attaches the footer's rule.
 */
#include "pim/store/tzif_reader.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace pim {
namespace {

// The values are the byte widths of one time field, so they serve directly as sizes.
enum class TimeSize : std::uint64_t { Bits32 = 4, Bits64 = 8 };

// Big-endian fields read from the front of the file's bytes.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    std::uint64_t Left() const { return bytes_.size() - at_; }
    bool Skip(std::uint64_t count) {
        if (count > Left()) return false;
        at_ += static_cast<size_t>(count);
        return true;
    }
    // substr clamps the count at the end, so a short input yields fewer bytes and the position
    // never passes the end.
    std::string_view Take(size_t count) {
        std::string_view part = bytes_.substr(at_, count);
        at_ += part.size();
        return part;
    }
    // Example: the bytes 00 00 01 2C give 300.
    std::uint64_t Unsigned(size_t size) {
        std::uint64_t value = 0;
        for (unsigned char c : Take(size)) value = value << 8 | c;
        return value;
    }
    // A 4-byte field is sign-extended through int32, so FF FF FF FF reads as -1, not 4294967295.
    std::int64_t Signed(TimeSize size) {
        std::uint64_t value = Unsigned(static_cast<size_t>(size));
        if (size == TimeSize::Bits32) return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        return static_cast<std::int64_t>(value);
    }
    std::string_view Rest() const { return bytes_.substr(at_); }

private:
    std::string_view bytes_;
    size_t at_ = 0;
};

struct Header {
    char version = 0;
    std::uint64_t isUtcCount = 0, isStdCount = 0, leapCount = 0, timeCount = 0, typeCount = 0, charCount = 0;

    // Each transition has a time and a one-byte type index, and each type has 6 bytes: a 4-byte
    // offset, a flag and an index. Each leap record has a time and a 4-byte correction, and each
    // indicator has one byte. Example: 10 times, 2 types and 8 chars with 4-byte times give 50 +
    // 12 + 8 = 70.
    std::uint64_t BlockSize(TimeSize size) const {
        const auto timeBytes = static_cast<std::uint64_t>(size);
        return timeCount * (timeBytes + 1) + typeCount * 6 + charCount + leapCount * (timeBytes + 4) + isStdCount +
               isUtcCount;
    }
};

constexpr size_t kHeaderBytes = 44;

// The header, checked for the magic, a known version and indicator counts
// that match the type count.
std::optional<Header> ReadHeader(Reader& in) {
    // Left is checked first so the fixed 44 bytes read below cannot run past the end. The 44 bytes
    // are 4 of magic, 1 of version, 15 reserved bytes passed by Skip(15), and six 4-byte counts.
    if (in.Left() < kHeaderBytes || in.Take(4) != "TZif") return std::nullopt;
    Header header;
    header.version = in.Take(1)[0];
    in.Skip(15);
    for (std::uint64_t* count : {&header.isUtcCount, &header.isStdCount, &header.leapCount, &header.timeCount,
                                 &header.typeCount, &header.charCount})
        *count = in.Unsigned(4);
    const bool knownVersion = header.version == '\0' || (header.version >= '2' && header.version <= '4');
    const bool indicatorsFit = (header.isUtcCount == 0 || header.isUtcCount == header.typeCount) &&
                               (header.isStdCount == 0 || header.isStdCount == header.typeCount);
    if (!knownVersion || !indicatorsFit) return std::nullopt;
    return header;
}

struct Leap {
    std::int64_t at;
    std::int64_t correction;
};

// Change times in a leap-second file count the inserted seconds; the store's
// instants do not.
void RemoveLeapSeconds(std::vector<ZoneChange>& changes, const std::vector<Leap>& leaps) {
    // Walks both lists once in order. Each change subtracts the correction of the last leap record
    // at or before it.
    size_t next = 0;
    std::int64_t correction = 0;
    for (ZoneChange& change : changes) {
        while (next < leaps.size() && leaps[next].at <= change.at) correction = leaps[next++].correction;
        change.at -= correction;
    }
}

// One data block, its size already checked against the bytes left.
std::optional<ZoneRules> ReadBlock(Reader& in, const Header& header, TimeSize size,
                                   std::optional<PosixZoneRule> later) {
    // Without any type there is no offset to start from, so the block is refused.
    if (header.typeCount == 0) return std::nullopt;
    std::vector<std::int64_t> times(header.timeCount);
    for (auto& time : times) time = in.Signed(size);
    // Times must strictly increase; two equal neighbors are refused as well.
    for (size_t i = 1; i < times.size(); ++i)
        if (times[i] <= times[i - 1]) return std::nullopt;
    std::vector<std::uint64_t> typeOf(header.timeCount);
    for (auto& type : typeOf)
        if ((type = in.Unsigned(1)) >= header.typeCount) return std::nullopt;
    std::vector<std::int32_t> offsets(header.typeCount);
    for (auto& offset : offsets) {
        offset = static_cast<std::int32_t>(in.Signed(TimeSize::Bits32));
        in.Skip(2);  // daylight flag, abbreviation index
        if (offset == std::numeric_limits<std::int32_t>::min()) return std::nullopt;
    }
    // Abbreviations are not kept; their bytes are skipped.
    in.Skip(header.charCount);
    std::vector<Leap> leaps(header.leapCount);
    for (auto& leap : leaps) leap = {in.Signed(size), in.Signed(TimeSize::Bits32)};
    in.Skip(header.isStdCount + header.isUtcCount);

    // Each change pairs its time with its type's offset, and offsets[0] serves as the offset
    // before the first change.
    std::vector<ZoneChange> changes(times.size());
    for (size_t i = 0; i < times.size(); ++i) changes[i] = {times[i], offsets[typeOf[i]]};
    RemoveLeapSeconds(changes, leaps);
    return ZoneRules(offsets[0], std::move(changes), std::move(later));
}

// "\n" TZ string "\n" after the 64-bit block; an empty string means none.
std::optional<std::optional<PosixZoneRule>> ReadFooter(std::string_view rest) {
    // The footer must start with a newline and contain a second one; anything after the second
    // newline is ignored.
    size_t end = rest.size() > 1 && rest[0] == '\n' ? rest.find('\n', 1) : std::string_view::npos;
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view text = rest.substr(1, end - 1);
    // An empty TZ string is valid and means no rule after the last change. It is returned as an
    // engaged outer optional holding an empty inner one, unlike a parse failure.
    if (text.empty()) return std::optional<PosixZoneRule>();
    auto rule = PosixZoneRule::Parse(text);
    if (!rule) return std::nullopt;
    return rule;
}

}  // namespace

std::optional<ZoneRules> ReadTzif(std::string_view bytes) {
    Reader in(bytes);
    auto header = ReadHeader(in);
    // For version 1, only the 32-bit block's size is checked.
    if (!header || header->BlockSize(TimeSize::Bits32) > in.Left()) return std::nullopt;
    if (header->version == '\0') return ReadBlock(in, *header, TimeSize::Bits32, std::nullopt);
    in.Skip(header->BlockSize(TimeSize::Bits32));
    header = ReadHeader(in);
    if (!header || header->BlockSize(TimeSize::Bits64) > in.Left()) return std::nullopt;
    // A copy of the Reader jumps past the 64-bit block to the footer, while `in` stays at the
    // start of the block for ReadBlock.
    Reader footer = in;
    footer.Skip(header->BlockSize(TimeSize::Bits64));
    auto later = ReadFooter(footer.Rest());
    if (!later) return std::nullopt;
    return ReadBlock(in, *header, TimeSize::Bits64, std::move(*later));
}

}  // namespace pim
