// Which collections a folder named on the command line stands for, and the
// item files of each. A vdir collection is a folder of .ics or .vcf files
// (one item each, hidden files aside); a folder of such folders holds one
// collection per subfolder; an empty folder is an empty collection.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pim/sync/file_item.h"

namespace pim {

struct Collection {
    std::string path;                // absolute, normalised: the name the store keeps
    std::vector<std::string> files;  // item file names, sorted
    FileFormat format = FileFormat::Other;  // Other while the collection is empty
    // Named by the ".daybrite-new-items" file of its folder of collections:
    // where items made on the device go.
    bool forNewItems = false;
};

// The file of a folder of collections that names (first line) the
// collection new device items go to.
inline constexpr const char* kNewItemsSetting = ".daybrite-new-items";

// The collections of `dir`, appended to *out. False with *error set for a
// path that is no folder, a folder that cannot be read, or one that is no
// vdir (item files beside subfolders of items, .ics beside .vcf files).
bool FindCollections(const std::string& dir, std::vector<Collection>* out, std::string* error);

// The item files of one collection folder (a watcher re-lists after changes).
bool ListCollection(Collection& collection, std::string* error);

}  // namespace pim
