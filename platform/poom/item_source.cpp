// Store queries behind the item collections.
#include "poom/item_source.h"

#include <utility>

#include "poom/variant_time.h"

namespace daybrite::poom {
namespace {

// Local-time bounds become UTC store ticks, widened by a day on each side:
// zone offsets and the all-day end shown one second before midnight then
// cannot push a match out of the candidates.
pim::PimTicks ToStoreTicks(double localDate, int dayMargin) {
    // The local DATE is turned into floating ticks and then into UTC in the device zone; a margin
    // of -1 then moves the bound one day earlier, and +1 one day later.
    pim::PimTicks utc = pim::LocalToUtc(FloatingTicksFromDate(localDate));
    return utc + dayMargin * pim::kTicksPerDay;
}

// When the restriction bounds both the end and the start, only that window is read from the store;
// otherwise the whole calendar is read. Either way Matches later applies the exact condition.
std::optional<std::vector<pim::Appointment>> AppointmentCandidates(pim::PimStore& store, const Restriction* restriction,
                                                                   bool expand) {
    if (restriction != nullptr) {
        DateWindow window = AppointmentWindow(*restriction);
        // Both bounds are needed; a restriction that fixes only one side falls back to the full
        // list.
        if (window.earliestEnd && window.latestStart) {
            pim::PimTicks from = ToStoreTicks(*window.earliestEnd, -1);
            pim::PimTicks to = ToStoreTicks(*window.latestStart, +1);
            // The window is empty even after widening, roughly when the earliest end lies more
            // than two days after the latest start, so the store is not queried.
            if (from > to) return std::vector<pim::Appointment>{};
            // With expand, each occurrence in the window comes back as its own record; without it,
            // each series comes back once.
            return expand ? store.QueryOccurrences(from, to) : store.QueryAppointments(from, to);
        }
    }
    return store.ListAppointments();
}

// Only the tasks the restriction can match, when it fixes [Complete].
pim::Completion TaskCompletion(const Restriction* restriction) {
    // Without a restriction, or when it leaves [Complete] open, tasks of any completion are read.
    auto complete = restriction != nullptr ? RequiredFlag(*restriction, PropId::Complete) : std::nullopt;
    if (!complete) return pim::Completion::Any;
    return *complete ? pim::Completion::Complete : pim::Completion::Incomplete;
}

// Converts every record, then keeps only those the restriction matches; the store query only
// narrows the candidates.
template <class Record, class Convert>
void Collect(std::vector<Record>&& records, Convert convert, const Restriction* restriction,
             std::vector<ItemData>& out) {
    out.reserve(records.size());
    for (Record& record : records) {
        ItemData item = convert(std::move(record));
        if (restriction == nullptr || Matches(*restriction, item)) out.push_back(std::move(item));
    }
}

}  // namespace

// Nullopt means a store query failed, so the caller can tell failure apart from an empty result.
std::optional<std::vector<ItemData>> ReadItems(pim::PimStore& store, FolderKind folder, const Restriction* restriction,
                                               bool expandRecurrences) {
    std::vector<ItemData> items;
    switch (folder) {
    case FolderKind::Calendar: {
        auto records = AppointmentCandidates(store, restriction, expandRecurrences);
        if (!records) return std::nullopt;
        Collect(std::move(*records), ToAppointmentData, restriction, items);
        break;
    }
    case FolderKind::Tasks: {
        // The collection sorts what it reads.
        auto records = restriction != nullptr
                           ? store.ListTasksWhere(TaskCompletion(restriction), TaskDays(*restriction))
                           : store.ListTasks(pim::Completion::Any, pim::ListOrder::Unsorted);
        if (!records) return std::nullopt;
        Collect(std::move(*records), ToTaskData, restriction, items);
        break;
    }
    case FolderKind::Contacts: {
        auto records = store.ListContacts();
        if (!records) return std::nullopt;
        Collect(std::move(*records), ToContactData, restriction, items);
        break;
    }
    }
    return items;
}

std::optional<ItemData> ReadItemByOid(pim::PimStore& store, pim::Oid oid) {
    // The kind is taken from the OID alone; a kind not listed here, or an OID the store does not
    // hold, gives nullopt.
    switch (pim::KindOfOid(oid)) {
    case pim::PimKind::Appointment:
        if (auto item = store.GetAppointment(oid)) return ToAppointmentData(std::move(*item));
        break;
    case pim::PimKind::Task:
        if (auto item = store.GetTask(oid)) return ToTaskData(std::move(*item));
        break;
    case pim::PimKind::Contact:
        if (auto item = store.GetContact(oid)) return ToContactData(std::move(*item));
        break;
    default: break;
    }
    return std::nullopt;
}

}  // namespace daybrite::poom
