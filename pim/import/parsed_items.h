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

template <typename T>
struct Sourced {
    T item;
    SourcePos pos;
};

struct ParsedItems {
    std::vector<Sourced<Appointment>> appointments;
    std::vector<PendingOverride> overrides;
    std::vector<Sourced<std::string>> cancelledUids;
    std::vector<Sourced<Task>> tasks;
    std::vector<Sourced<Contact>> contacts;
    int yearlessDates = 0;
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
