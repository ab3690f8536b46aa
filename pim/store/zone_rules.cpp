/*
 * Maps a zone name to fixed offset rules and gives the UTC offset at an instant. FindZoneRules
 * answers UTC names directly and turns away names IsSafeZoneName refuses. It then checks the
 * calling thread's last hit, and otherwise asks one process-wide ZoneCache, which reads and parses
 * the zone file under a mutex on the first request and keeps the result. OffsetAt converts ticks
 * to Unix seconds and back around OffsetAtSeconds, which binary-searches the change table.
 */
#include "pim/store/zone_rules.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "pim/store/tzif_reader.h"
#include "pim/store/zone_file.h"

namespace pim {
namespace {

// Seconds from 1601-01-01 (the ticks' epoch) to 1970-01-01.
constexpr std::int64_t kUnixEpochSeconds = 11'644'473'600;

// Unknown names are cached too, but only so many: a calendar full of made-up
// zone names must not grow the cache without end.
constexpr size_t kMaxUnknownNames = 4096;

bool IsUtcName(const std::string& name) { return name == "UTC" || name == "Etc/UTC" || name == "GMT"; }

class ZoneCache {
public:
    const ZoneRules* Find(const std::string& name) {
        std::lock_guard lock(mutex_);
        auto found = zones_.find(name);
        if (found != zones_.end()) return found->second.get();
        auto rules = Load(name);
        // Once the cap is reached, a new unknown name is answered null without being stored, so it
        // is read again on each call; found zones are always stored.
        if (!rules && unknownCount_ >= kMaxUnknownNames) return nullptr;
        unknownCount_ += !rules;
        // An unknown name is stored as a null pointer, so later calls find it and return null
        // without reading the file again.
        return zones_.emplace(name, std::move(rules)).first->second.get();
    }

private:
    // Null when the file is missing or does not parse; both count as unknown.
    static std::unique_ptr<const ZoneRules> Load(const std::string& name) {
        auto bytes = ReadZoneFile(name);
        auto rules = bytes ? ReadTzif(*bytes) : std::nullopt;
        return rules ? std::make_unique<const ZoneRules>(std::move(*rules)) : nullptr;
    }

    std::mutex mutex_;
    std::map<std::string, std::unique_ptr<const ZoneRules>, std::less<>> zones_;
    size_t unknownCount_ = 0;
};

}  // namespace

ZoneRules::ZoneRules(std::int32_t initialOffset, std::vector<ZoneChange> changes, std::optional<PosixZoneRule> later)
    : initialOffset_(initialOffset), later_(std::move(later)) {
    times_.reserve(changes.size());
    offsets_.reserve(changes.size());
    for (const ZoneChange& change : changes) {
        times_.push_back(change.at);
        offsets_.push_back(change.offset);
    }
}

const ZoneRules& ZoneRules::Utc() {
    static const ZoneRules utc(0, {}, std::nullopt);
    return utc;
}

std::int32_t ZoneRules::OffsetAtSeconds(std::int64_t unixSeconds) const {
    if (times_.empty() || unixSeconds < times_.front()) return initialOffset_;
    if (later_ && unixSeconds >= times_.back()) return later_->OffsetAt(unixSeconds);
    // upper_bound finds the first change after the instant, and the one before it holds. With
    // times_ {100, 200} and offsets_ {3600, 7200}, 150 gives index 0 (3600) and 200 gives index 1
    // (7200): a change takes effect at its own second.
    auto after = std::upper_bound(times_.begin(), times_.end(), unixSeconds);
    return offsets_[static_cast<size_t>(after - times_.begin()) - 1];
}

PimTicks ZoneRules::OffsetAt(PimTicks utc) const {
    // FloorDiv rounds toward negative infinity, so ticks inside a second map to that second even
    // before the epoch; the offset in seconds is scaled back to ticks.
    return OffsetAtSeconds(FloorDiv(utc, kTicksPerSecond) - kUnixEpochSeconds) * kTicksPerSecond;
}

const ZoneRules* FindZoneRules(const std::string& name) {
    if (IsUtcName(name)) return &ZoneRules::Utc();
    if (!IsSafeZoneName(name)) return nullptr;
    // Most callers ask for the same zone again and again: skip the lock then.
    thread_local std::string lastName;
    thread_local const ZoneRules* lastRules = nullptr;
    if (lastRules && name == lastName) return lastRules;
    static ZoneCache cache;
    const ZoneRules* rules = cache.Find(name);
    // Only found rules are remembered per thread, so a null result is asked of the cache again
    // each time.
    if (rules) lastName = name, lastRules = rules;
    return rules;
}

}  // namespace pim
