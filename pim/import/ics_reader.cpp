// iCalendar files: VEVENT to appointments (and occurrence overrides), VTODO
// to tasks, VTIMEZONE to the zones their times name. libical parses each
// component; the block layer supplies line numbers for errors. Damage the
// block layer lets through is mended here and reported as a warning.
#include <memory>

#include "pim/import/ics_blocks.h"
#include "pim/import/ics_values.h"
#include "pim/import/line_reader.h"
#include "pim/import/parsed_items.h"
#include "pim/import/property_mapping.h"
#include "pim/recurrence.h"
#include "pim/store/ical_handles.h"
#include "pim/store/ical_time.h"

namespace pim {
namespace {

// Lets a std::unique_ptr free a property that libical built alone.
struct PropertyDeleter {
    void operator()(icalproperty* p) const { icalproperty_free(p); }
};

// Decides whether an X-LIC-ERROR property found after parsing counts as damage. An error that
// carries no error-type parameter is treated as damage.
bool IsIgnorableError(icalproperty* error) {
    icalparameter* type = icalproperty_get_first_parameter(error, ICAL_XLICERRORTYPE_PARAMETER);
    if (!type) return false;
    // Unknown property and parameter names are legal extensions, not damage.
    auto kind = icalparameter_get_xlicerrortype(type);
    return kind == ICAL_XLICERRORTYPE_PROPERTYPARSEERROR || kind == ICAL_XLICERRORTYPE_PARAMETERNAMEPARSEERROR;
}

// True for a name libical knows and for any X- name. Only these are test-parsed by IsReadable.
bool IsKnownProperty(const ContentLine& line) {
    return icalproperty_string_to_kind(line.name.c_str()) != ICAL_NO_PROPERTY || line.name.rfind("X-", 0) == 0;
}

// True for known properties whose value type is TEXT. Trimmed drops these when their value is
// empty.
bool IsTextProperty(const ContentLine& line) {
    icalproperty_kind kind = icalproperty_string_to_kind(line.name.c_str());
    return kind != ICAL_NO_PROPERTY && icalproperty_kind_to_value_kind(kind) == ICAL_TEXT_VALUE;
}

// Past this length a line of a property no item keeps (a description, an
// inline attachment) is left out before libical parses the component: its
// parse time grows with the square of a line's length.
constexpr std::size_t kLongLineBytes = 4096;

// The properties that the event and task readers use, so a long line of one of them is never
// dropped by Trimmed.
bool IsKeptByItems(const std::string& name) {
    static const char* const kKept[] = {"SUMMARY", "LOCATION", "UID",   "CATEGORIES", "DTSTART",       "DTEND",
                                        "DUE",     "DURATION", "RRULE", "EXDATE",     "RDATE",         "RECURRENCE-ID",
                                        "CLASS",   "TRANSP",   "STATUS", "PRIORITY",  "TRIGGER",       "SEQUENCE",
                                        "DTSTAMP", "LAST-MODIFIED", "COMPLETED", "PERCENT-COMPLETE", "TZID", "ACTION"};
    for (const char* kept : kKept)
        if (name == kept) return true;
    return false;
}

bool IsLongAndUnkept(const ContentLine& line) { return line.bytes > kLongLineBytes && !IsKeptByItems(line.name); }

// Whether libical can read the line as a property on its own.
bool IsReadable(const ContentLine& line) {
    // libical keeps unknown non-X names as they stand, so testing them alone would only reject
    // lines the full parse accepts.
    if (!IsKnownProperty(line)) return true;  // an extension libical keeps as it stands
    std::unique_ptr<icalproperty, PropertyDeleter> alone(icalproperty_new_from_string(line.text.c_str()));
    // Clears libical's global error state, so a failed trial parse does not stay set for the next
    // call.
    icalerror_clear_errno();
    return alone != nullptr;
}

// SEQUENCE defaults to the Revision's own default when it is missing. LAST-MODIFIED is preferred,
// and DTSTAMP is used only when it is absent.
Revision RevisionOf(icalcomponent* c) {
    Revision revision;
    if (icalproperty* p = icalcomponent_get_first_property(c, ICAL_SEQUENCE_PROPERTY))
        revision.sequence = icalproperty_get_sequence(p);
    if (icalproperty* p = icalcomponent_get_first_property(c, ICAL_LASTMODIFIED_PROPERTY))
        revision.modified = IcalToFloating(icalproperty_get_lastmodified(p));
    else if (icalproperty* p = icalcomponent_get_first_property(c, ICAL_DTSTAMP_PROPERTY))
        revision.modified = IcalToFloating(icalproperty_get_dtstamp(p));
    return revision;
}

// Cuts libical's trailing note off the message, so the warning ends at the description of the
// damage.
std::string TrimError(std::string message) {
    size_t cut = message.find(". Removing entire property");
    if (cut != std::string::npos) message.resize(cut);
    return message;
}

// Items are read as they arrive. One naming a TZID whose VTIMEZONE has not
// come yet waits for the end of its calendar, where every zone is known.
class CalendarReader : public IcsItemHandler {
public:
    CalendarReader(const std::string& file, ItemSink& out) : file_(file), out_(out) {}

    // A VTIMEZONE is learned at once, so items read after it can resolve its TZID. An item naming
    // a zone not yet known is held in waiting_ rather than read with the wrong zone.
    void OnItem(IcsBlock&& item) override {
        if (item.name == "VTIMEZONE") {
            if (!zones_.Add(item)) Skip(item, item.beginLine, "no usable TZID and rules");
        } else if (NamesUnknownZone(item)) {
            waiting_.push_back(std::move(item));
        } else {
            Read(item);
        }
    }

    // Each zone of the calendar has been added by now. A TZID that is still unknown is read as the
    // device's local time, and ReadTime reports it.
    void OnCalendarEnd() override {
        for (const auto& item : waiting_) Read(item);
        waiting_.clear();
    }

private:
    void Read(const IcsBlock& item) {
        if (item.name == "VEVENT") ReadEvent(item);
        else if (item.name == "VTODO") ReadTodo(item);
    }

    // Only the block's own lines are checked, not its children, and only the first value of each
    // TZID parameter.
    bool NamesUnknownZone(const IcsBlock& block) const {
        for (const auto& line : block.lines)
            if (const auto* tzid = line.Param("TZID"); tzid && !tzid->empty() && !zones_.Resolve(tzid->front()))
                return true;
        return false;
    }

    void Warn(int line, std::string message, ImportRepair repair) {
        out_.OnWarning({{file_, line, std::move(message)}, repair});
    }
    void Skip(const IcsBlock& block, int line, const std::string& why) {
        Warn(line, why + "; the " + block.name + " of line " + std::to_string(block.beginLine) + " is skipped",
             ImportRepair::ComponentSkipped);
    }
    void Drop(int line, const std::string& what) { Warn(line, what + "; dropped", ImportRepair::PropertyDropped); }

    // The block as libical should see it: without long lines no item keeps
    // and without empty texts, which are simply empty.
    static IcsBlock Trimmed(const IcsBlock& block) {
        IcsBlock kept{block.name, block.beginLine, {}, {}};
        for (const auto& line : block.lines)
            if (!IsLongAndUnkept(line) && !(line.value.empty() && IsTextProperty(line))) kept.lines.push_back(line);
        for (const auto& child : block.children) kept.children.push_back(Trimmed(child));
        return kept;
    }

    // The block without the lines libical cannot read, each dropped with a warning.
    IcsBlock Readable(const IcsBlock& block) {
        IcsBlock kept{block.name, block.beginLine, {}, {}};
        for (const auto& line : block.lines) {
            if (IsReadable(line)) kept.lines.push_back(line);
            else Drop(line.line, "cannot read " + line.name + " \"" + line.value.substr(0, 40) + "\"");
        }
        for (const auto& child : block.children) kept.children.push_back(Readable(child));
        return kept;
    }

    static ComponentPtr ParseText(const IcsBlock& block) {
        ComponentPtr component(icalparser_parse_string(block.Text().c_str()));
        icalerror_clear_errno();
        return component;
    }

    // The component parsed by libical; null (reported) when it is damaged.
    // Most components read whole at the first try; only a damaged one is
    // read line by line to find what to drop.
    ComponentPtr Parse(const IcsBlock& written) {
        // Makes libical record parse problems, as X-LIC-ERROR properties in the component, instead
        // of treating them as fatal.
        icalerror_set_errors_are_fatal(0);
        IcsBlock block = Trimmed(written);
        ComponentPtr component = ParseText(block);
        // Fast path: one parse of the trimmed text is enough when it yields no damage that counts.
        if (component && !FirstError(component.get())) return component;
        // Second pass: each line is test-parsed alone, the unreadable ones are dropped with a
        // warning, and the rest is parsed again. Damage that remains after this skips the whole
        // component.
        block = Readable(block);
        component = ParseText(block);
        if (!component) {
            Skip(block, block.beginLine, "cannot parse " + block.name);
            return nullptr;
        }
        if (auto damage = FirstError(component.get())) {
            Skip(block, block.beginLine, TrimError(*damage));
            return nullptr;
        }
        return component;
    }

    // Searches depth-first, checking the component's own error properties before those of each
    // sub-component in order. Ignorable errors are passed over.
    std::optional<std::string> FirstError(icalcomponent* component) {
        for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY); p;
             p = icalcomponent_get_next_property(component, ICAL_XLICERROR_PROPERTY)) {
            if (!IsIgnorableError(p)) return std::string(icalproperty_get_xlicerror(p));
        }
        for (icalcomponent* c = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT))
            if (auto damage = FirstError(c)) return damage;
        return std::nullopt;
    }

    // A missing property returns nullopt without a warning. An unreadable one is dropped, and a
    // repaired one is warned about, at the first line that has this property's name in the block
    // or its children.
    std::optional<TimeSpec> Time(icalcomponent* c, icalproperty_kind kind, const IcsBlock& block) {
        icalproperty* p = icalcomponent_get_first_property(c, kind);
        if (!p) return std::nullopt;
        std::string problem;
        auto time = ReadTime(p, zones_, &problem);
        int line = block.LineOf(icalproperty_kind_to_string(kind));
        if (!time) Drop(line, problem);
        else if (!problem.empty()) Warn(line, problem, ImportRepair::PropertyRepaired);
        return time;
    }

    // Start and end of a VEVENT into `a`; false (reported) when unusable.
    bool ReadEventTimes(icalcomponent* c, const IcsBlock& block, Appointment& a) {
        auto start = Time(c, ICAL_DTSTART_PROPERTY, block);
        if (!start) {
            Skip(block, block.beginLine, "no DTSTART");
            return false;
        }
        auto end = Time(c, ICAL_DTEND_PROPERTY, block);
        icalproperty* duration = icalcomponent_get_first_property(c, ICAL_DURATION_PROPERTY);
        // DURATION is counted in whole seconds and turned into ticks. When there is no DURATION
        // the length is 0.
        PimTicks length = duration ? icaldurationtype_as_int(icalproperty_get_duration(duration)) * kTicksPerSecond : 0;
        a.allDay = start->isDate;
        if (a.allDay) {
            a.start = start->local;
            // A DTEND date is taken at its midnight. Without DTEND the event lasts at least one
            // day, so P2D gives two days and PT1H gives one.
            a.end = end ? DateToTicks(TicksToDate(end->local)) : a.start + std::max(length, kTicksPerDay);
            if (end && a.end == a.start) a.end = a.start + kTicksPerDay;  // DTEND = DTSTART: the one day
            // Rounds up to the next midnight: P1DT2H gives 26 hours, which becomes 48, so an
            // all-day event always covers whole days.
            if (a.end % kTicksPerDay != 0) a.end += kTicksPerDay - a.end % kTicksPerDay;
        } else {
            // A timed event keeps the start's zone and stores both ends in UTC. Without DTEND or
            // DURATION it lasts zero ticks.
            a.timeZone = start->zone;
            a.start = ToUtc(*start);
            a.end = end ? ToUtc(*end) : a.start + length;
        }
        // For a bad DTEND the warning points at the DTEND line, otherwise at the DURATION line.
        if (a.end < a.start) {
            Skip(block, block.LineOf(end ? "DTEND" : "DURATION"), "the event ends before it starts");
            return false;
        }
        return true;
    }

    void ReadRecurrence(icalcomponent* c, const IcsBlock& block, Appointment& a) {
        // An RRULE libical could not read is already dropped with a warning.
        const ContentLine* rrule = block.Find("RRULE");
        // The RRULE is stored as its raw text, and only when libical kept the property. Its own
        // validity check can still drop it.
        if (rrule && icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY)) {
            if (IsValidRrule(rrule->value)) a.rrule = rrule->value;
            else Drop(rrule->line, "cannot read RRULE " + rrule->value);
        }
        // EXDATE and RDATE values are encoded like the series through EncodeLike, so they can be
        // matched against the series' occurrences.
        for (auto [kind, list] : {std::pair{ICAL_EXDATE_PROPERTY, &a.exdates}, std::pair{ICAL_RDATE_PROPERTY, &a.rdates}}) {
            for (icalproperty* p = icalcomponent_get_first_property(c, kind); p;
                 p = icalcomponent_get_next_property(c, kind)) {
                std::string problem;
                auto time = ReadTime(p, zones_, &problem);
                int line = block.LineOf(icalproperty_kind_to_string(kind));
                if (!time) {
                    Drop(line, problem);
                    continue;
                }
                if (!problem.empty()) Warn(line, problem, ImportRepair::PropertyRepaired);
                list->push_back(EncodeLike(a, *time));
            }
        }
    }

    void ReadEvent(const IcsBlock& block) {
        ComponentPtr parsed = Parse(block);
        if (!parsed) return;
        icalcomponent* c = parsed.get();
        Appointment a;
        a.subject = TextOf(c, ICAL_SUMMARY_PROPERTY);
        a.location = TextOf(c, ICAL_LOCATION_PROPERTY);
        a.uid = Utf16ToUtf8(TextOf(c, ICAL_UID_PROPERTY));
        a.notes = TextOf(c, ICAL_DESCRIPTION_PROPERTY);
        if (!ReadEventTimes(c, block, a)) return;
        a.sensitivity = SensitivityOf(c);
        a.categories = CategoriesOf(c);
        a.busyStatus = BusyStatusOf(c);
        // An all-day start is a local midnight, so it is converted to UTC before it serves as the
        // reminder anchor.
        if (auto minutes = ReminderMinutes(c, a.allDay ? LocalToUtc(a.start) : a.start, a.end - a.start)) {
            a.reminderSet = true;
            a.reminderMinutes = *minutes;
        }
        bool cancelled = IsCancelled(c);
        SourcePos pos{file_, block.beginLine};
        // An item with RECURRENCE-ID is handed on as an override of its series, with no revision.
        // An unreadable RECURRENCE-ID drops the item silently, because Time has already warned
        // about it.
        if (icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY)) {
            auto recurrenceId = Time(c, ICAL_RECURRENCEID_PROPERTY, block);
            if (!recurrenceId) return;
            if (a.uid.empty()) return Skip(block, block.LineOf("RECURRENCE-ID"), "RECURRENCE-ID without a UID");
            out_.OnOverride({a.uid, *recurrenceId, cancelled, ToOverride(a), pos});
            return;
        }
        ReadRecurrence(c, block, a);
        // A cancelled series is not stored. Only its UID is passed on for removal, and a cancelled
        // item with no UID has no effect.
        if (cancelled) {
            if (!a.uid.empty()) out_.OnCancelled({a.uid, pos, {}});
            return;
        }
        out_.OnAppointment({std::move(a), pos, RevisionOf(c)});
    }

    void ReadTodo(const IcsBlock& block) {
        ComponentPtr parsed = Parse(block);
        if (!parsed) return;
        icalcomponent* c = parsed.get();
        Task t;
        t.subject = TextOf(c, ICAL_SUMMARY_PROPERTY);
        t.uid = Utf16ToUtf8(TextOf(c, ICAL_UID_PROPERTY));
        t.notes = TextOf(c, ICAL_DESCRIPTION_PROPERTY);
        if (icalproperty* priority = icalcomponent_get_first_property(c, ICAL_PRIORITY_PROPERTY)) {
            int value = icalproperty_get_priority(priority);
            // A value outside 0 to 9 leaves the task's importance at its default.
            if (value < 0 || value > 9) Drop(block.LineOf("PRIORITY"), "PRIORITY must be 0 to 9");
            else t.importance = ImportanceFromPriority(value);
        }
        auto start = Time(c, ICAL_DTSTART_PROPERTY, block);
        auto due = Time(c, ICAL_DUE_PROPERTY, block);
        // Start and due dates are kept as device-local days. A timed value is converted through
        // UTC into the device zone.
        if (start) t.startDate = ToDeviceDay(*start);
        if (due) t.dueDate = ToDeviceDay(*due);
        t.complete = IsTaskComplete(c);
        const ContentLine* rrule = block.Find("RRULE");
        if (rrule && icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY)) {
            if (IsValidRrule(rrule->value)) {
                t.rrule = rrule->value;
                t.isRecurring = true;
            } else {
                Drop(rrule->line, "cannot read RRULE " + rrule->value);
            }
        }
        t.sensitivity = SensitivityOf(c);
        t.categories = CategoriesOf(c);
        // The reminder is anchored to the due time, else the start, else tick 0. The length given
        // is zero.
        PimTicks anchor = due ? ToUtc(*due) : start ? ToUtc(*start) : 0;
        if (auto minutes = ReminderMinutes(c, anchor, 0)) {
            t.reminderSet = true;
            t.reminderMinutes = *minutes;
        }
        out_.OnTask({std::move(t), {file_, block.beginLine}, RevisionOf(c)});
    }

    const std::string& file_;
    ItemSink& out_;
    ZoneTable zones_;
    std::vector<IcsBlock> waiting_;
};

}  // namespace

// Feeds the lines into the structure checker, which calls back into the calendar reader for each
// finished item.
void ReadCalendar(ContentLineReader& lines, const std::string& file, ItemSink& out,
                  std::vector<ImportDiagnostic>& errors) {
    CalendarReader reader(file, out);
    IcsStructure structure(file, errors, reader);
    ContentLine line;
    while (lines.Next(line))
        if (!structure.Feed(std::move(line))) return;
    structure.Finish();
}

}  // namespace pim
