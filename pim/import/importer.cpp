#include "pim/importer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pim/import/content_lines.h"
#include "pim/import/duplicate_uids.h"
#include "pim/import/parsed_items.h"
#include "pim/import/utf8_lines.h"

namespace pim {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kProgressEvery = 1000;

enum class FileKind { Calendar, Cards, Unknown };

FileKind KindByName(const fs::path& path) {
    std::string ext = ToUpper(path.extension().string());
    if (ext == ".ICS" || ext == ".ICAL" || ext == ".IFB") return FileKind::Calendar;
    if (ext == ".VCF" || ext == ".VCARD") return FileKind::Cards;
    return FileKind::Unknown;
}

// By the first line, for a file named on the command line with another extension.
FileKind KindByContent(std::string_view text) {
    auto lines = UnfoldLines(text.substr(0, 4096));
    if (lines.empty()) return FileKind::Unknown;
    std::string first = ToUpper(lines.front().text);
    if (first.rfind("BEGIN:VCALENDAR", 0) == 0) return FileKind::Calendar;
    if (first.rfind("BEGIN:VCARD", 0) == 0) return FileKind::Cards;
    return FileKind::Unknown;
}

// The files a path stands for: itself, or a folder's calendar and card files.
void CollectFiles(const std::string& path, std::vector<std::string>& files, std::vector<ImportDiagnostic>& errors) {
    std::error_code error;
    if (!fs::is_directory(path, error)) {
        files.push_back(path);
        return;
    }
    std::vector<std::string> found;
    for (fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && KindByName(it->path()) != FileKind::Unknown)
            found.push_back(it->path().string());
    }
    if (error) errors.push_back({path, 0, "cannot read the folder: " + error.message()});
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
}

void ReportBadUtf8(std::string_view text, const std::string& path, ParsedItems& items) {
    BadUtf8Lines bad = FindBadUtf8Lines(text);
    if (bad.count == 0) return;
    items.warnings.push_back({{path, bad.firstLine,
                               std::to_string(bad.count) + " lines (the first here) hold bytes that are not "
                                                           "UTF-8; stored with replacement characters"},
                              ImportRepair::NotUtf8});
}

void ReadFile(const std::string& path, ParsedItems& items, std::vector<ImportDiagnostic>& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back({path, 0, "cannot open the file"});
        return;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    FileKind kind = KindByName(path);
    if (kind == FileKind::Unknown) kind = KindByContent(text);
    switch (kind) {
        case FileKind::Calendar:
            ReportBadUtf8(text, path, items);
            ReadCalendar(text, path, items, errors);
            break;
        case FileKind::Cards: ReadVcards(text, path, items, errors); break;
        case FileKind::Unknown: errors.push_back({path, 1, "neither an iCalendar nor a vCard file"}); break;
    }
}

// Writes the parsed items inside the caller's transaction.
class BatchWriter {
public:
    BatchWriter(PimStore& store, ImportSummary& summary, std::vector<ImportDiagnostic>& errors,
                const ImportProgress& progress, std::size_t total)
        : store_(store), summary_(summary), errors_(errors), progress_(progress), total_(total) {}

    bool Write(ParsedItems& items) {
        AttachOverrides(items);
        for (auto& a : items.appointments)
            if (!Store(a.item, a.pos, summary_.appointmentsAdded, summary_.appointmentsUpdated)) return false;
        for (auto& t : items.tasks)
            if (!Store(t.item, t.pos, summary_.tasksAdded, summary_.tasksUpdated)) return false;
        for (auto& c : items.contacts)
            if (!Store(c.item, c.pos, summary_.contactsAdded, summary_.contactsUpdated)) return false;
        for (auto& cancelled : items.cancelledUids)
            if (!Remove(cancelled)) return false;
        if (progress_) progress_(done_, total_);
        return true;
    }

private:
    // Hands each RECURRENCE-ID item to its series: one read in this import,
    // else one already stored; without a series it stands alone.
    void AttachOverrides(ParsedItems& items) {
        for (auto& pending : items.overrides) {
            auto series = std::find_if(items.appointments.rbegin(), items.appointments.rend(),
                                       [&](const auto& a) { return a.item.uid == pending.uid; });
            if (series != items.appointments.rend() && series->item.IsRecurring()) {
                Attach(series->item, pending);
                continue;
            }
            if (auto oid = store_.FindByUid(PimKind::Appointment, pending.uid)) {
                if (auto stored = store_.GetAppointment(*oid); stored && stored->IsRecurring()) {
                    Attach(*stored, pending);
                    items.appointments.push_back({std::move(*stored), pending.pos, {}});
                    continue;
                }
            }
            if (pending.cancelled) continue;
            Appointment single;
            single.subject = pending.item.subject;
            single.location = pending.item.location;
            single.start = pending.item.start;
            single.end = pending.item.end;
            single.allDay = pending.item.allDay;
            single.reminderSet = pending.item.reminderSet;
            single.reminderMinutes = pending.item.reminderMinutes;
            single.sensitivity = pending.item.sensitivity;
            single.categories = pending.item.categories;
            single.busyStatus = pending.item.busyStatus;
            items.appointments.push_back({std::move(single), pending.pos, {}});
        }
    }

    static void Attach(Appointment& series, PendingOverride& pending) {
        PimTicks id = EncodeLike(series, pending.recurrenceId);
        std::erase_if(series.overrides, [&](const OccurrenceOverride& o) { return o.recurrenceId == id; });
        if (pending.cancelled) {
            if (std::find(series.exdates.begin(), series.exdates.end(), id) == series.exdates.end())
                series.exdates.push_back(id);
            return;
        }
        pending.item.recurrenceId = id;
        series.overrides.push_back(pending.item);
    }

    template <typename T>
    bool Store(T& item, const SourcePos& pos, int& added, int& updated) {
        PimResult result;
        if (!item.categories.empty()) result = store_.AddCategories(item.categories);
        std::optional<Oid> existing = item.oid ? std::optional<Oid>(item.oid) : std::nullopt;
        if (!existing && !item.uid.empty()) existing = store_.FindByUid(KindOf(item), item.uid);
        if (result.ok()) {
            if (existing) {
                item.oid = *existing;
                result = Update(item);
                ++updated;
            } else {
                result = Add(item);
                ++added;
            }
        }
        if (!result.ok()) {
            errors_.push_back({pos.file, pos.line, result.message});
            return false;
        }
        if (++done_ % kProgressEvery == 0 && progress_) progress_(done_, total_);
        return true;
    }

    bool Remove(const Sourced<std::string>& cancelled) {
        auto oid = store_.FindByUid(PimKind::Appointment, cancelled.item);
        if (!oid) return true;
        PimResult result = store_.DeleteAppointment(*oid);
        if (!result.ok()) {
            errors_.push_back({cancelled.pos.file, cancelled.pos.line, result.message});
            return false;
        }
        ++summary_.removed;
        return true;
    }

    static PimKind KindOf(const Appointment&) { return PimKind::Appointment; }
    static PimKind KindOf(const Task&) { return PimKind::Task; }
    static PimKind KindOf(const Contact&) { return PimKind::Contact; }
    PimResult Add(Appointment& a) { return store_.AddAppointment(a); }
    PimResult Add(Task& t) { return store_.AddTask(t); }
    PimResult Add(Contact& c) { return store_.AddContact(c); }
    PimResult Update(const Appointment& a) { return store_.UpdateAppointment(a); }
    PimResult Update(const Task& t) { return store_.UpdateTask(t); }
    PimResult Update(const Contact& c) { return store_.UpdateContact(c); }

    PimStore& store_;
    ImportSummary& summary_;
    std::vector<ImportDiagnostic>& errors_;
    const ImportProgress& progress_;
    std::size_t total_;
    std::size_t done_ = 0;
};

}  // namespace

std::string ImportDiagnostic::ToString() const {
    if (line <= 0) return file + ": " + message;
    return file + ":" + std::to_string(line) + ": " + message;
}

int ImportSummary::Count(ImportRepair repair) const {
    return static_cast<int>(std::count_if(warnings.begin(), warnings.end(),
                                          [&](const ImportWarning& w) { return w.repair == repair; }));
}

bool ImportFiles(PimStore& store, const std::vector<std::string>& paths, ImportSummary* summary,
                 std::vector<ImportDiagnostic>* errors, const ImportProgress& progress) {
    ImportSummary localSummary;
    std::vector<ImportDiagnostic> localErrors;
    ImportSummary& sum = summary ? *summary : localSummary;
    std::vector<ImportDiagnostic>& errs = errors ? *errors : localErrors;
    sum = ImportSummary();

    std::vector<std::string> files;
    for (const auto& path : paths) CollectFiles(path, files, errs);
    ParsedItems items;
    for (const auto& file : files) ReadFile(file, items, errs);
    KeepOneItemPerUid(items);
    sum.files = static_cast<int>(files.size());
    sum.yearlessDates = items.yearlessDates;
    sum.warnings = std::move(items.warnings);
    if (!errs.empty()) return false;

    Transaction transaction = store.BeginTransaction();
    if (!transaction.active()) {
        errs.push_back({store.path(), 0, transaction.beginResult().message});
        return false;
    }
    std::size_t total = items.appointments.size() + items.tasks.size() + items.contacts.size();
    BatchWriter writer(store, sum, errs, progress, total);
    if (!writer.Write(items)) return false;  // the transaction rolls back
    PimResult committed = transaction.Commit();
    if (!committed.ok()) {
        errs.push_back({store.path(), 0, committed.message});
        return false;
    }
    return true;
}

}  // namespace pim
