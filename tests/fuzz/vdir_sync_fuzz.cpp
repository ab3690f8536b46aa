// One item file of a vdir collection through the two-way sync: the first
// byte picks a calendar or a card collection, the rest is the file. The sync
// must take or skip the file, keep the store sound, and a second sync with
// nothing changed must run too.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/import_run.h"
#include "pim/pim_store.h"
#include "pim/vdir_sync.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::filesystem::path folder = FuzzScratchFolder() / "sync";
    const std::filesystem::path collection = folder / "collection";
    const std::string storePath = (folder / "pim.db").string();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(collection);
    {
        std::ofstream out(collection / ((data[0] & 1) ? "item.vcf" : "item.ics"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    {
        std::unique_ptr<pim::PimStore> store = pim::PimStore::Open(storePath);
        FuzzCheck(store != nullptr);
        for (int pass = 0; pass < 2; ++pass) {
            pim::SyncSummary summary;
            std::vector<pim::ImportDiagnostic> errors;
            FuzzCheck(pim::SyncFolders(*store, {collection.string()}, &summary, &errors));
            summary.Line();
        }
    }
    CheckStoreIntegrity(storePath);
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
