#include "fuzz/import_run.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "pim/importer.h"
#include "pim/pim_store.h"

namespace {

// Memory-backed when the machine has it: a run imports thousands of files.
std::filesystem::path ScratchFolder() {
    static std::filesystem::path folder = [] {
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "daybrite-import-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

void Check(bool condition) {
    if (!condition) std::abort();
}

// The store must stay a sound database whether the import was taken or
// refused.
void CheckIntegrity(const std::string& path) {
    sqlite3* db = nullptr;
    Check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    Check(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK);
    Check(sqlite3_step(statement) == SQLITE_ROW);
    const std::string verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    Check(verdict == "ok");
}

}  // namespace

void RunImport(const std::uint8_t* data, std::size_t size, const char* extension) {
    const std::filesystem::path folder = ScratchFolder();
    const std::filesystem::path input = folder / (std::string("input") + extension);
    const std::string storePath = (folder / "pim.db").string();
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        std::unique_ptr<pim::PimStore> store = pim::PimStore::Open(storePath);
        Check(store != nullptr);
        pim::ImportSummary summary;
        std::vector<pim::ImportDiagnostic> errors;
        const bool imported = pim::ImportFiles(*store, {input.string()}, &summary, &errors);
        Check(imported || !errors.empty());
        for (const auto& warning : summary.warnings) warning.where.ToString();
    }
    CheckIntegrity(storePath);
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(storePath + suffix, ignored);
}
