/*
 * Turns folders on disk into vdir collections. List sorts the non-hidden entries of one folder
 * into calendar files, card files and subfolders by FormatOfName, and MakeCollection refuses a
 * folder that mixes the two kinds, then fixes the collection's format and sorted file list.
 * FindCollections treats the given folder as one collection when it holds item files or has no
 * subfolders; otherwise each subfolder becomes a collection, and the one named in the
 * kNewItemsSetting file is marked for new items. Paths pass through Normalised, so the same folder
 * always gives the same path.
 */
#include "pim/sync/vdir_scan.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace pim {
namespace {

namespace fs = std::filesystem;

// Any name starting with a dot counts as hidden and is skipped.
bool IsHidden(const fs::path& path) { return path.filename().string().rfind('.', 0) == 0; }

struct Listing {
    std::vector<std::string> calendarFiles;
    std::vector<std::string> cardFiles;
    std::vector<std::string> folders;
};

bool List(const std::string& dir, Listing& listing, std::string* error) {
    std::error_code ec;
    // Iteration stops at the first error, which stays in ec. An entry whose type cannot be read is
    // neither a directory nor a regular file and is skipped, and so are files of any other format.
    // Folders are kept as full paths, files as bare names.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (IsHidden(it->path())) continue;
        std::error_code typeError;
        std::string name = it->path().filename().string();
        if (it->is_directory(typeError)) listing.folders.push_back(it->path().string());
        else if (!it->is_regular_file(typeError)) continue;
        else if (FormatOfName(name) == FileFormat::Calendar) listing.calendarFiles.push_back(name);
        else if (FormatOfName(name) == FileFormat::Cards) listing.cardFiles.push_back(name);
    }
    // The message is written only on failure, and the listing may then hold the entries read
    // before the error.
    if (ec) *error = "cannot read the folder " + dir + ": " + ec.message();
    return !ec;
}

bool MakeCollection(const std::string& dir, Listing& listing, Collection& collection, std::string* error) {
    // When both kinds are present, the message names the alphabetically first file of each kind.
    if (!listing.calendarFiles.empty() && !listing.cardFiles.empty()) {
        auto first = [](std::vector<std::string> names) { return *std::min_element(names.begin(), names.end()); };
        *error = dir + " holds both calendar files (" + first(listing.calendarFiles) + ") and card files (" +
                 first(listing.cardFiles) +
                 "); a vdir collection holds one kind: keep calendars and address books in folders of their own";
        return false;
    }
    // A folder with no item files becomes an Other collection with an empty file list.
    collection.format = !listing.calendarFiles.empty() ? FileFormat::Calendar
                        : !listing.cardFiles.empty()   ? FileFormat::Cards
                                                       : FileFormat::Other;
    collection.files = collection.format == FileFormat::Cards ? std::move(listing.cardFiles)
                                                              : std::move(listing.calendarFiles);
    // Sorting gives the same file order on every run, whatever order the folder lists them in.
    std::sort(collection.files.begin(), collection.files.end());
    return true;
}

// canonical resolves links but needs the path to exist; when it fails, the absolute path with "."
// and ".." removed stands in.
std::string Normalised(const std::string& dir) {
    std::error_code ec;
    fs::path canonical = fs::canonical(dir, ec);
    return ec ? fs::absolute(dir).lexically_normal().string() : canonical.string();
}

}  // namespace

// Only format and files are refilled from collection.path; the path and forNewItems are left as
// they were.
bool ListCollection(Collection& collection, std::string* error) {
    Listing listing;
    return List(collection.path, listing, error) && MakeCollection(collection.path, listing, collection, error);
}

bool FindCollections(const std::string& dir, std::vector<Collection>* out, std::string* error) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        *error = fs::exists(dir, ec) ? "not a folder" : "no such folder";
        return false;
    }
    Listing top;
    if (!List(dir, top, error)) return false;
    bool holdsItems = !top.calendarFiles.empty() || !top.cardFiles.empty();
    // An empty folder also becomes a single collection, of format Other and with no files.
    if (holdsItems || top.folders.empty()) {
        Collection collection{Normalised(dir), {}, FileFormat::Other};
        if (!MakeCollection(dir, top, collection, error)) return false;
        // Item files at the top beside a subfolder that holds item files of its own is not a vdir,
        // so the whole scan fails.
        for (const auto& folder : top.folders) {
            Listing inner;
            if (List(folder, inner, error) && (!inner.calendarFiles.empty() || !inner.cardFiles.empty())) {
                const auto& files = collection.files.empty() ? top.calendarFiles : collection.files;
                std::string item = files.empty() ? std::string("item files") : files.front();
                *error = "not a vdir: " + (fs::path(dir) / item).string() + " lies beside the collection folder " +
                         folder + "; sync the collection folders one by one, or move the item files into one of them";
                return false;
            }
        }
        out->push_back(std::move(collection));
        return true;
    }
    // Sorted, the collections come out in name order.
    std::sort(top.folders.begin(), top.folders.end());
    std::string chosen;
    // Only the first line of the setting is read, with trailing "/", CR and spaces trimmed, so
    // "work/\r" names the folder "work"; it is compared with each subfolder's last path component,
    // and a missing or empty setting marks none.
    if (std::ifstream setting(fs::path(dir) / kNewItemsSetting); setting) std::getline(setting, chosen);
    while (!chosen.empty() && (chosen.back() == '/' || chosen.back() == '\r' || chosen.back() == ' ')) chosen.pop_back();
    for (const auto& folder : top.folders) {
        Listing inner;
        Collection collection{Normalised(folder), {}, FileFormat::Other};
        collection.forNewItems = !chosen.empty() && fs::path(folder).filename() == chosen;
        // One subfolder that cannot be listed or that mixes kinds fails the whole scan; a
        // subfolder without item files still becomes an Other collection.
        if (!List(folder, inner, error) || !MakeCollection(folder, inner, collection, error)) return false;
        out->push_back(std::move(collection));
    }
    return true;
}

}  // namespace pim
