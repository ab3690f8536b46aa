// Stores what the readers hand on, item by item, inside the import's
// transaction. Occurrence replacements and cancellations wait for Finish,
// when every series of the import is stored. After the first error nothing
// more is written (the transaction is then rolled back) while the readers go
// on checking the remaining files.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "pim/import/duplicate_uids.h"
#include "pim/import/parsed_items.h"
#include "pim/importer.h"

namespace pim {

class ContentLineReader;

// Hands an occurrence replacement to its series: a cancelled one becomes an
// exception date, another replaces any override of the same original start.
void AttachOverride(Appointment& series, PendingOverride& pending);

// How far the import has read, for progress reports.
struct ImportMeter {
    const ImportProgress* report = nullptr;
    std::uint64_t bytesTotal = 0;
    std::uint64_t bytesBefore = 0;  // of the files already read
    const ContentLineReader* current = nullptr;

    std::uint64_t BytesRead() const;
};

class ImportWriter : public ItemSink {
public:
    ImportWriter(PimStore& store, ImportSummary& summary, std::vector<ImportDiagnostic>& errors,
                 const ImportMeter& meter)
        : store_(store), summary_(summary), errors_(errors), meter_(meter) {}

    void OnAppointment(Sourced<Appointment>&& a) override;
    void OnOverride(PendingOverride&& o) override;
    void OnCancelled(Sourced<std::string>&& uid) override { cancelled_.push_back(std::move(uid)); }
    void OnTask(Sourced<Task>&& t) override;
    void OnContact(Sourced<Contact>&& c) override;
    void OnYearlessDate() override { ++summary_.yearlessDates; }
    void OnWarning(ImportWarning&& w) override { summary_.warnings.push_back(std::move(w)); }

    // Stores the waiting replacements and cancellations; false on an error.
    bool Finish();

private:
    bool Writing() const { return errors_.empty(); }
    template <typename T>
    void Admit(Sourced<T>& read, PimKind kind, int& added, int& updated);
    template <typename T>
    bool Store(T& item, const SourcePos& pos, bool counted, int& added, int& updated);
    bool AttachToSeries(const std::string& uid, std::vector<PendingOverride>& pending);
    bool StoreAlone(PendingOverride& pending);
    bool Remove(const Sourced<std::string>& cancelled);
    bool Check(const PimResult& result, const SourcePos& pos);
    void Report();

    PimStore& store_;
    ImportSummary& summary_;
    std::vector<ImportDiagnostic>& errors_;
    const ImportMeter& meter_;
    UidRevisions revisions_;
    std::map<std::string, std::vector<PendingOverride>> overrides_;  // by series UID, in file order
    std::vector<Sourced<std::string>> cancelled_;
    std::size_t stored_ = 0;
};

}  // namespace pim
