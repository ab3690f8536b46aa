/*
 * Writes one fuzz input to a scratch file with the given extension, imports it into a store opened
 * fresh at a fixed path, and has SQLite check the database afterwards. The folder is made once per
 * process and removed at exit. The store's files are deleted after each input, so the next run
 * starts empty. Any failed check goes through FuzzCheck, so the fuzzer sees it as a crash.
 */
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

std::filesystem::path FuzzScratchFolder() {
    // The lambda runs on the first call only. Later calls return the same folder.
    static std::filesystem::path folder = [] {
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        // mkdtemp replaces the XXXXXX in place, so pattern holds the created folder's name
        // afterwards.
        std::string pattern = (base / "daybrite-import-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        // A captureless lambda converts to the function pointer atexit needs. It can use folder
        // because folder is static.
        std::atexit([] {
            std::error_code ignored;
            // The error_code overload keeps a failed removal from throwing during exit.
            std::filesystem::remove_all(folder, ignored);
        });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

void FuzzCheck(bool condition) {
    if (!condition) std::abort();
}

// Opened read-only, so the check cannot change the store it judges.
void CheckStoreIntegrity(const std::string& path) {
    sqlite3* db = nullptr;
    FuzzCheck(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    FuzzCheck(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK);
    FuzzCheck(sqlite3_step(statement) == SQLITE_ROW);
    // Copied into a string before sqlite3_finalize, which invalidates the column text pointer.
    const std::string verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    // integrity_check returns the single row "ok" only for a sound database.
    FuzzCheck(verdict == "ok");
}

void RunImport(const std::uint8_t* data, std::size_t size, const char* extension) {
    const std::filesystem::path folder = FuzzScratchFolder();
    const std::filesystem::path input = folder / (std::string("input") + extension);
    const std::string storePath = (folder / "pim.db").string();
    {
        // Closing the stream here ensures the whole input is written before the import reads it.
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        // The store lives only in this block, so it is closed before the integrity check opens the
        // file.
        std::unique_ptr<pim::PimStore> store = pim::PimStore::Open(storePath);
        FuzzCheck(store != nullptr);
        pim::ImportSummary summary;
        std::vector<pim::ImportDiagnostic> errors;
        const bool imported = pim::ImportFiles(*store, {input.string()}, &summary, &errors);
        // A refused import must come with at least one diagnostic.
        FuzzCheck(imported || !errors.empty());
        // Each warning's location is formatted so that path runs too. The text itself is not used.
        for (const auto& warning : summary.warnings) warning.where.ToString();
    }
    // Sound whether the import was taken or refused.
    CheckStoreIntegrity(storePath);
    std::error_code ignored;
    // Removes the database and SQLite's WAL and shared-memory files; missing ones are ignored.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(storePath + suffix, ignored);
}
