#include "pim/sync/ics_writer.h"

#include <libical/ical.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <set>

#include "pim/store/ical_handles.h"
#include "pim/store/ical_time.h"

namespace pim {
namespace {


std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text); }

// Takes the floating conversion of the ticks and tags it with libical's UTC zone, so the value is
// a UTC instant that serializes with a trailing Z.
icaltimetype UtcTime(PimTicks utc) {
    icaltimetype t = FloatingToIcal(utc);
    t.zone = icaltimezone_get_utc_timezone();
    return t;
}

// Only these three names are taken as UTC here; any other name, including other UTC aliases, goes
// through TzidFor.
bool IsUtcName(const std::string& zone) { return zone == "UTC" || zone == "Etc/UTC" || zone == "GMT"; }

// Collects the zones named by TZID and makes their VTIMEZONE blocks.
class ZoneBlocks {
public:
    // The TZID to write for `zone` (an IANA name or VTIMEZONE text); empty when none fits.
    std::string TzidFor(const std::string& zone) {
        // Zone text that starts with a VTIMEZONE block is parsed as it is, and its TZID becomes
        // the name. The block is cloned into blocks_ only the first time that name is seen, so
        // several items in one zone yield one block.
        if (zone.rfind("BEGIN:VTIMEZONE", 0) == 0) {
            ComponentPtr parsed(icalparser_parse_string(zone.c_str()));
            // Parser errors are cleared so a bad block leaves no libical error state behind. A
            // failed parse returns empty, and WriteTimes then falls back to UTC.
            icalerror_clear_errno();
            if (!parsed) return {};
            // The parse may give the VTIMEZONE itself or a component that wraps it; either way the
            // block is found.
            icalcomponent* block = icalcomponent_isa(parsed.get()) == ICAL_VTIMEZONE_COMPONENT
                                       ? parsed.get()
                                       : icalcomponent_get_first_component(parsed.get(), ICAL_VTIMEZONE_COMPONENT);
            icalproperty* tzid = block ? icalcomponent_get_first_property(block, ICAL_TZID_PROPERTY) : nullptr;
            if (!tzid) return {};
            std::string name = icalproperty_get_tzid(tzid);
            if (names_.insert(name).second) blocks_.emplace_back(icalcomponent_new_clone(block));
            return name;
        }
        // Otherwise the text is looked up by name among libical's builtin zones; an unknown name
        // returns empty.
        icaltimezone* builtin = icaltimezone_get_builtin_timezone(zone.c_str());
        if (!builtin) return {};
        if (names_.insert(zone).second) {
            // The builtin's component is cloned, so adding the block to a calendar never hands
            // over the builtin's own component.
            ComponentPtr block(icalcomponent_new_clone(icaltimezone_get_component(builtin)));
            // Other programs know the zone by its plain name.
            if (icalproperty* tzid = icalcomponent_get_first_property(block.get(), ICAL_TZID_PROPERTY))
                icalproperty_set_tzid(tzid, zone.c_str());
            blocks_.push_back(std::move(block));
        }
        return zone;
    }

    // Hands ownership of each collected block to `calendar` and empties the list. names_ stays
    // filled, so a later TzidFor of the same zone adds no second block.
    void MoveInto(icalcomponent* calendar) {
        for (auto& block : blocks_) icalcomponent_add_component(calendar, block.release());
        blocks_.clear();
    }

private:
    // TZIDs already collected, which keeps any zone from being written twice.
    std::set<std::string> names_;
    // Blocks not yet moved into a calendar, in the order of first use.
    std::vector<ComponentPtr> blocks_;
};

// Writes VEVENTs for appointments and their overrides. Times in a named zone register their
// VTIMEZONE with the shared ZoneBlocks, which must outlive the writer.
class EventWriter {
public:
    explicit EventWriter(ZoneBlocks& zones) : zones_(zones) {}

    // DTSTAMP is the time of writing. An RRULE that libical cannot parse is left out, with its
    // error cleared, and the rest of the event is still written.
    icalcomponent* Event(const Appointment& a) {
        icalcomponent* event = icalcomponent_new_vevent();
        icalcomponent_add_property(event, icalproperty_new_uid(a.uid.c_str()));
        icalcomponent_add_property(event, icalproperty_new_dtstamp(UtcTime(NowUtc())));
        WriteTimes(event, a.start, a.end, a.allDay, a.timeZone);
        if (!a.rrule.empty()) {
            icalproperty* rule = icalproperty_new_from_string(("RRULE:" + a.rrule).c_str());
            icalerror_clear_errno();
            if (rule) icalcomponent_add_property(event, rule);
        }
        // Exceptions and extra dates ignore the series' zone and use Moment instead. Each RDATE is
        // a single time with a null period.
        for (PimTicks t : a.exdates) icalcomponent_add_property(event, icalproperty_new_exdate(Moment(t, a.allDay)));
        for (PimTicks t : a.rdates) {
            icaldatetimeperiodtype value{};
            value.time = Moment(t, a.allDay);
            value.period = icalperiodtype_null_period();
            icalcomponent_add_property(event, icalproperty_new_rdate(value));
        }
        WriteCommon(event, a);
        WriteNotes(event, a.notes);
        return event;
    }

    // An override shares its series' UID and is told apart by a RECURRENCE-ID in the series'
    // all-day form. Its own times are written as dates when it is all-day, otherwise in UTC
    // whatever zone the series uses. It carries no notes, recurrence or exceptions.
    icalcomponent* Override(const Appointment& series, const OccurrenceOverride& o) {
        icalcomponent* event = icalcomponent_new_vevent();
        icalcomponent_add_property(event, icalproperty_new_uid(series.uid.c_str()));
        icalcomponent_add_property(event, icalproperty_new_dtstamp(UtcTime(NowUtc())));
        icalcomponent_add_property(event, icalproperty_new_recurrenceid(Moment(o.recurrenceId, series.allDay)));
        WriteTimes(event, o.start, o.end, o.allDay, "UTC");
        WriteCommon(event, o);
        return event;
    }

    // Current time as PimTicks: std::time's seconds, shifted by a fixed epoch offset and scaled by
    // kTicksPerSecond.
    static PimTicks NowUtc() {
        return (static_cast<PimTicks>(std::time(nullptr)) + 11644473600LL) * kTicksPerSecond;
    }

    static void WriteNotes(icalcomponent* c, const std::u16string& notes) {
        if (!notes.empty()) icalcomponent_add_property(c, icalproperty_new_description(Utf8(notes).c_str()));
    }

private:

    // A recurrence time of a series: a date for all-day ones, else UTC.
    static icaltimetype Moment(PimTicks t, bool allDay) { return allDay ? FloatingToIcal(t, true) : UtcTime(t); }

    // Picks one form for both times. All-day gives DATE values, a UTC name gives Z times, and a
    // zone with a usable TZID gives local times tagged with it. An empty zone gives floating local
    // times. For example, "Europe/Paris" with a builtin match is converted by UtcToLocal and
    // tagged TZID=Europe/Paris.
    void WriteTimes(icalcomponent* event, PimTicks start, PimTicks end, bool allDay, const std::string& zone) {
        if (allDay) {
            icalcomponent_add_property(event, icalproperty_new_dtstart(FloatingToIcal(start, true)));
            icalcomponent_add_property(event, icalproperty_new_dtend(FloatingToIcal(end, true)));
            return;
        }
        if (IsUtcName(zone)) {
            icalcomponent_add_property(event, icalproperty_new_dtstart(UtcTime(start)));
            icalcomponent_add_property(event, icalproperty_new_dtend(UtcTime(end)));
            return;
        }
        // An empty zone skips TzidFor and leaves tzid empty, so the times below are written
        // without a TZID.
        std::string tzid = zone.empty() ? std::string() : zones_.TzidFor(zone);
        if (!zone.empty() && tzid.empty()) {  // a zone no VTIMEZONE can carry: exact instants instead
            WriteTimes(event, start, end, allDay, "UTC");
            return;
        }
        // UtcToLocal gets the zone as stored (a name or block text), not the TZID, to find the
        // wall-clock time.
        icalproperty* dtstart = icalproperty_new_dtstart(FloatingToIcal(UtcToLocal(start, zone)));
        icalproperty* dtend = icalproperty_new_dtend(FloatingToIcal(UtcToLocal(end, zone)));
        if (!tzid.empty()) {
            icalproperty_add_parameter(dtstart, icalparameter_new_tzid(tzid.c_str()));
            icalproperty_add_parameter(dtend, icalparameter_new_tzid(tzid.c_str()));
        }
        icalcomponent_add_property(event, dtstart);
        icalcomponent_add_property(event, dtend);
    }

    // Serves both appointments and overrides, which carry the same fields. An empty subject or
    // location writes nothing. TRANSP is always written and is transparent only for kBusyFree, so
    // every other busy status reads back as opaque.
    template <typename Item>
    static void WriteCommon(icalcomponent* event, const Item& item) {
        if (!item.subject.empty()) icalcomponent_add_property(event, icalproperty_new_summary(Utf8(item.subject).c_str()));
        if (!item.location.empty())
            icalcomponent_add_property(event, icalproperty_new_location(Utf8(item.location).c_str()));
        WritePrivacyAndCategories(event, item.sensitivity, item.categories);
        icalcomponent_add_property(
            event, icalproperty_new_transp(item.busyStatus == kBusyFree ? ICAL_TRANSP_TRANSPARENT : ICAL_TRANSP_OPAQUE));
        if (item.reminderSet) AddAlarm(event, item.reminderMinutes);
    }

public:
    // CLASS is written only for private items; any other sensitivity writes no CLASS.
    static void WritePrivacyAndCategories(icalcomponent* c, int sensitivity, const std::u16string& categories) {
        if (sensitivity == kSensitivityPrivate) icalcomponent_add_property(c, icalproperty_new_class(ICAL_CLASS_PRIVATE));
        // One property per name, so a name is never split or joined by a reader.
        for (const auto& name : SplitCategories(categories))
            icalcomponent_add_property(c, icalproperty_new_categories(Utf8(name).c_str()));
    }

    // A display alarm triggered by a negative duration before the start. For example, 15 minutes
    // gives -900 seconds, which is TRIGGER:-PT15M.
    static void AddAlarm(icalcomponent* c, int minutesBefore) {
        icalcomponent* alarm = icalcomponent_new_valarm();
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icalcomponent_add_property(alarm, icalproperty_new_description("Reminder"));
        icaltriggertype trigger{};
        trigger.time = icaltime_null_time();
        trigger.duration = icaldurationtype_from_int(-minutesBefore * 60);
        icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
        icalcomponent_add_component(c, alarm);
    }

private:
    // A reference, so every writer of one calendar feeds the same list of blocks.
    ZoneBlocks& zones_;
};

// Builds a VTODO. Start and due are date-only values and are left out when IsNoDate says they are
// unset. Only high and low importance write a PRIORITY. STATUS is always written, as COMPLETED or
// NEEDS-ACTION.
icalcomponent* Todo(const Task& t) {
    icalcomponent* todo = icalcomponent_new_vtodo();
    icalcomponent_add_property(todo, icalproperty_new_uid(t.uid.c_str()));
    icalcomponent_add_property(todo, icalproperty_new_dtstamp(UtcTime(EventWriter::NowUtc())));
    if (!t.subject.empty()) icalcomponent_add_property(todo, icalproperty_new_summary(Utf8(t.subject).c_str()));
    if (t.importance == kImportanceHigh) icalcomponent_add_property(todo, icalproperty_new_priority(kPriorityHigh));
    if (t.importance == kImportanceLow) icalcomponent_add_property(todo, icalproperty_new_priority(kPriorityLow));
    if (!IsNoDate(t.startDate))
        icalcomponent_add_property(todo, icalproperty_new_dtstart(FloatingToIcal(DateToTicks(t.startDate), true)));
    if (!IsNoDate(t.dueDate))
        icalcomponent_add_property(todo, icalproperty_new_due(FloatingToIcal(DateToTicks(t.dueDate), true)));
    icalcomponent_add_property(todo,
                               icalproperty_new_status(t.complete ? ICAL_STATUS_COMPLETED : ICAL_STATUS_NEEDSACTION));
    if (!t.rrule.empty()) {
        icalproperty* rule = icalproperty_new_from_string(("RRULE:" + t.rrule).c_str());
        icalerror_clear_errno();
        if (rule) icalcomponent_add_property(todo, rule);
    }
    EventWriter::WritePrivacyAndCategories(todo, t.sensitivity, t.categories);
    EventWriter::WriteNotes(todo, t.notes);
    if (t.reminderSet) EventWriter::AddAlarm(todo, t.reminderMinutes);
    return todo;
}

}  // namespace

// Acts only when `zone` is VTIMEZONE text with a TZID line. The first VTIMEZONE block of
// `calendar` that contains that same line is replaced by `zone` word for word, and later blocks
// are left alone. Any other zone returns the text unchanged.
std::string WithZoneAsKept(std::string calendar, const std::string& zone) {
    if (zone.rfind("BEGIN:VTIMEZONE", 0) != 0) return calendar;
    size_t tzidAt = zone.find("\r\nTZID:");
    if (tzidAt == std::string::npos) return calendar;
    size_t tzidEnd = zone.find("\r\n", tzidAt + 2);
    // Taking both CRLFs makes the match a whole line, so TZID:Custom does not match a line reading
    // TZID:Custom2.
    const std::string tzidLine = zone.substr(tzidAt, tzidEnd - tzidAt + 2);  // "\r\nTZID:...\r\n"
    const std::string begin = "BEGIN:VTIMEZONE\r\n", end = "END:VTIMEZONE\r\n";
    for (size_t at = calendar.find(begin); at != std::string::npos; at = calendar.find(begin, at + 1)) {
        size_t stop = calendar.find(end, at);
        if (stop == std::string::npos) break;
        stop += end.size();
        std::string block = calendar.substr(at, stop - at);
        if (("\r\n" + block).find(tzidLine) == std::string::npos) continue;
        calendar.replace(at, stop - at, zone);
        break;
    }
    return calendar;
}

// The OID as eight hex digits, padded with zeros, then the store tag. The same OID and store
// always give the same UID, and DeviceItemOfUid parses it back.
std::string FallbackUid(Oid oid, const std::string& storeTag) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", oid);
    return std::string("daybrite-") + text + "-" + storeTag;
}

std::string CalendarText(const CalendarItems& items) {
    ComponentPtr calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Daybrite//PIM store//EN"));
    ZoneBlocks zones;
    EventWriter events(zones);
    // Components are held until every one is written, because writing them is what fills
    // ZoneBlocks. Adding them only after MoveInto puts every VTIMEZONE ahead of them.
    std::vector<icalcomponent*> written;
    for (const auto& a : items.appointments) {
        written.push_back(events.Event(a));
        for (const auto& o : a.overrides) written.push_back(events.Override(a, o));
    }
    for (const auto& t : items.tasks) written.push_back(Todo(t));
    zones.MoveInto(calendar.get());  // zones first: readers meet a TZID's block before its use
    for (icalcomponent* c : written) icalcomponent_add_component(calendar.get(), c);
    // A failed serialization is the only path that gives empty text.
    IcalText text(icalcomponent_as_ical_string_r(calendar.get()));
    if (!text) return {};
    std::string out = text.get();
    // Each appointment's kept zone text is put back in turn; zones kept only by name leave the
    // text unchanged.
    for (const auto& a : items.appointments) out = WithZoneAsKept(std::move(out), a.timeZone);
    return out;
}

}  // namespace pim
