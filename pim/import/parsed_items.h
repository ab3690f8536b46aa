// What the readers hand the importer: items with where they came from, not
// yet stored.
#pragma once

#include <string>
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

struct ParsedItems {
    std::vector<Sourced<Appointment>> appointments;
    std::vector<PendingOverride> overrides;
    std::vector<Sourced<std::string>> cancelledUids;
    std::vector<Sourced<Task>> tasks;
    std::vector<Sourced<Contact>> contacts;
    int yearlessDates = 0;
    std::vector<ImportWarning> warnings;
};

// Readers append what they find and report every problem to `errors`.
void ReadCalendar(std::string_view text, const std::string& file, ParsedItems& out,
                  std::vector<ImportDiagnostic>& errors);
void ReadVcards(std::string_view text, const std::string& file, ParsedItems& out,
                std::vector<ImportDiagnostic>& errors);

// A recurrence time expressed in the encoding of `series` (UTC, or floating
// days when the series is all-day).
PimTicks EncodeLike(const Appointment& series, const TimeSpec& time);

}  // namespace pim
