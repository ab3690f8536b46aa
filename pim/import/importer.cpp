/*
 * ImportFiles turns the given paths into a list of files, opens one store transaction, streams
 * each file through a ContentLineReader into a single ImportWriter, and commits only if Finish
 * succeeds. The ImportMeter is shared between ReadFile and the writer: ReadFile points it at the
 * current reader and adds up the bytes of finished files. Errors go into one vector, and the
 * writer stops storing once that vector is not empty. Reading still goes on, so every file gets
 * checked. A failure in collecting paths stops the import before the transaction opens.
 */
#include "pim/importer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "pim/import/content_lines.h"
#include "pim/import/import_writer.h"
#include "pim/import/line_reader.h"
#include "pim/import/parsed_items.h"
#include "pim/import/utf8_lines.h"
#include "pim/store/ical_side.h"

namespace pim {
namespace {

namespace fs = std::filesystem;

enum class FileKind { Calendar, Cards, Unknown };

// The extension is upper-cased first, so ".ics" and ".Ics" both count as calendars; a file without
// an extension is Unknown.
FileKind KindByName(const fs::path& path) {
    std::string ext = ToUpper(path.extension().string());
    if (ext == ".ICS" || ext == ".ICAL" || ext == ".IFB") return FileKind::Calendar;
    if (ext == ".VCF" || ext == ".VCARD") return FileKind::Cards;
    return FileKind::Unknown;
}

// By the first line, for a file named on the command line with another extension.
FileKind KindByContent(std::string_view text) {
    // Only the first 4096 bytes are unfolded. Blank lines and a BOM are skipped, and rfind at
    // position 0 is a prefix test, so "BEGIN:VCALENDAR" followed by anything still matches.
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
    // Anything that is not a directory, including a path that does not exist, is passed on as a
    // file; ReadFile reports it later if it cannot be opened.
    if (!fs::is_directory(path, error)) {
        files.push_back(path);
        return;
    }
    std::vector<std::string> found;
    // The walk stops at its first error. Whatever was found so far is still added, but the
    // recorded error makes ImportFiles return before writing anything.
    for (fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        // Inside a folder, files with other extensions are ignored; a file named directly is
        // checked by its content instead.
        if (it->is_regular_file(error) && KindByName(it->path()) != FileKind::Unknown)
            found.push_back(it->path().string());
    }
    if (error) errors.push_back({path, 0, "cannot read the folder: " + error.message()});
    // Sorting applies within one folder only; files from different paths keep the order the paths
    // were given in.
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
}

void ReportBadUtf8(const BadUtf8Lines& bad, const std::string& path, ItemSink& out) {
    // A file with only valid lines gets no warning; otherwise it gets one warning giving the count
    // and the first bad line.
    if (bad.count == 0) return;
    out.OnWarning({{path, bad.firstLine,
                    std::to_string(bad.count) + " lines (the first here) hold bytes that are not "
                                                "UTF-8; stored with replacement characters"},
                   ImportRepair::NotUtf8});
}

FileKind KindOfFile(const std::string& path) {
    FileKind kind = KindByName(path);
    if (kind != FileKind::Unknown) return kind;
    // The file is opened a second time just to read its head; if that fails, gcount is 0, the head
    // is empty and the kind is Unknown.
    std::ifstream in(path, std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return KindByContent(head);
}

// Reads one file line by line, handing each item on as soon as it is read.
void ReadFile(const std::string& path, ItemSink& out, ImportMeter& meter, std::vector<ImportDiagnostic>& errors) {
    FileSource source(path);
    if (!source.ok()) {
        errors.push_back({path, 0, "cannot open the file"});
        return;
    }
    // The source is opened first, so a missing file reports "cannot open" rather than "neither an
    // iCalendar nor a vCard file".
    FileKind kind = KindOfFile(path);
    ContentLineReader lines(source, kind == FileKind::Calendar ? Utf8Check::CountBadLines : Utf8Check::Off);
    // The meter points at a local reader and must be cleared before that reader goes out of scope.
    meter.current = &lines;
    switch (kind) {
        case FileKind::Calendar:
            ReadCalendar(lines, path, out, errors);
            // This runs after the whole file is read, so the count covers every line.
            ReportBadUtf8(lines.badUtf8(), path, out);
            break;
        case FileKind::Cards: ReadVcards(lines, path, out, errors); break;
        case FileKind::Unknown: errors.push_back({path, 1, "neither an iCalendar nor a vCard file"}); break;
    }
    // The bytes actually read are added, which may differ from the file_size used for the total.
    meter.bytesBefore += lines.bytesRead();
    meter.current = nullptr;
}

// A file whose size cannot be read adds 0 to the total.
std::uint64_t TotalBytes(const std::vector<std::string>& files) {
    std::uint64_t total = 0;
    for (const auto& file : files) {
        std::error_code error;
        auto size = fs::file_size(file, error);
        if (!error) total += size;
    }
    return total;
}

}  // namespace

namespace ical {

bool ImportFiles(PimStore& store, const std::vector<std::string>& paths, ImportSummary* summary,
                 std::vector<ImportDiagnostic>* errors, const ImportProgress& progress) {
    ImportSummary localSummary;
    std::vector<ImportDiagnostic> localErrors;
    // Null output pointers fall back to locals. The summary is reset on every call, while errors
    // are appended to the vector.
    ImportSummary& sum = summary ? *summary : localSummary;
    std::vector<ImportDiagnostic>& errs = errors ? *errors : localErrors;
    sum = ImportSummary();

    std::vector<std::string> files;
    for (const auto& path : paths) CollectFiles(path, files, errs);
    // The file count is set even when collecting fails.
    sum.files = static_cast<int>(files.size());
    if (!errs.empty()) return false;

    Transaction transaction = store.BeginTransaction();
    if (!transaction.active()) {
        errs.push_back({store.path(), 0, transaction.beginResult().message});
        return false;
    }
    ImportMeter meter{&progress, TotalBytes(files)};
    ImportWriter writer(store, sum, errs, meter);
    // Every file is read even after an error, so all of their problems are reported.
    for (const auto& file : files) ReadFile(file, writer, meter, errs);
    if (!writer.Finish()) return false;  // the transaction rolls back
    PimResult committed = transaction.Commit();
    if (!committed.ok()) {
        errs.push_back({store.path(), 0, committed.message});
        return false;
    }
    return true;
}

}  // namespace ical
}  // namespace pim
