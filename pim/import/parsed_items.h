// What the readers hand the importer: items with where they came from, not
// yet stored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pim/importer.h"
#include "pim/pim_store.h"

namespace pim {

struct SourcePos {
    std::string file;
    int line = 0;
};

// A time as written, kept until the series it refers to is known.
struct TimeSpec {
    bool isDate = false;
    PimTicks local = 0;     // floating wall-clock (or day) ticks
    std::string zone;       // zone of the wall clock; "UTC" for Z times, empty when floating
};

// An occurrence replacement (RECURRENCE-ID) waiting for its series.
struct PendingOverride {
    std::string uid;
    TimeSpec recurrenceId;
    bool cancelled = false;
    OccurrenceOverride item;  // recurrenceId filled in once the series is known
    SourcePos pos;
};

// Which of two copies of an item is the later one.
struct Revision {
    int sequence = 0;
    PimTicks modified = 0;  // LAST-MODIFIED, else DTSTAMP (UTC); 0 when neither
};

template <typename T>
struct Sourced {
    T item;
    SourcePos pos;
    Revision revision;
};

// Where the readers hand each item as soon as it is read.
class ItemSink {
public:
    virtual ~ItemSink() = default;
    virtual void OnAppointment(Sourced<Appointment>&& appointment) = 0;
    virtual void OnOverride(PendingOverride&& override) = 0;
    virtual void OnCancelled(Sourced<std::string>&& uid) = 0;
    virtual void OnTask(Sourced<Task>&& task) = 0;
    virtual void OnContact(Sourced<Contact>&& contact) = 0;
    virtual void OnYearlessDate() = 0;
    virtual void OnWarning(ImportWarning&& warning) = 0;
};

// A sink that keeps everything, for small texts.
struct ParsedItems : ItemSink {
    std::vector<Sourced<Appointment>> appointments;
    std::vector<PendingOverride> overrides;
    std::vector<Sourced<std::string>> cancelledUids;
    std::vector<Sourced<Task>> tasks;
    std::vector<Sourced<Contact>> contacts;
    int yearlessDates = 0;
    std::vector<ImportWarning> warnings;

    void OnAppointment(Sourced<Appointment>&& a) override { appointments.push_back(std::move(a)); }
    void OnOverride(PendingOverride&& o) override { overrides.push_back(std::move(o)); }
    void OnCancelled(Sourced<std::string>&& uid) override { cancelledUids.push_back(std::move(uid)); }
    void OnTask(Sourced<Task>&& t) override { tasks.push_back(std::move(t)); }
    void OnContact(Sourced<Contact>&& c) override { contacts.push_back(std::move(c)); }
    void OnYearlessDate() override { ++yearlessDates; }
    void OnWarning(ImportWarning&& w) override { warnings.push_back(std::move(w)); }

    // Moves everything `other` holds to the end of these.
    void Take(ParsedItems&& other);
};

class ContentLineReader;

// Readers hand every item to `out` as they go and report every problem to
// `errors`; once a file has an error, what it handed on must not be stored.
void ReadCalendar(ContentLineReader& lines, const std::string& file, ItemSink& out,
                  std::vector<ImportDiagnostic>& errors);
void ReadVcards(ContentLineReader& lines, const std::string& file, ItemSink& out,
                std::vector<ImportDiagnostic>& errors);

// The same over a text in memory; `out` gets nothing from a text with errors.
void ReadCalendar(std::string_view text, const std::string& file, ParsedItems& out,
                  std::vector<ImportDiagnostic>& errors);
void ReadVcards(std::string_view text, const std::string& file, ParsedItems& out,
                std::vector<ImportDiagnostic>& errors);

// A recurrence time expressed in the encoding of `series` (UTC, or floating
// days when the series is all-day).
PimTicks EncodeLike(const Appointment& series, const TimeSpec& time);

}  // namespace pim
