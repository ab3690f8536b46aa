// One vdir file read as the one item it holds: an event (with the
// RECURRENCE-ID components of its series), a to-do, or a vCard. A file
// holding anything else (no item, several items) is an error with its line,
// like a file the readers cannot parse.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "pim/importer.h"
#include "pim/pim_store.h"

namespace pim {

using SyncItem = std::variant<Appointment, Task, Contact>;

const std::string& UidOf(const SyncItem& item);
Oid OidOf(const SyncItem& item);
void SetOid(SyncItem& item, Oid oid);
void SetUid(SyncItem& item, const std::string& uid);
PimKind KindOf(const SyncItem& item);
// Equal in every stored field, OIDs aside.
bool SameContent(SyncItem a, SyncItem b);

enum class FileFormat { Calendar, Cards, Other };
// By the extension (".ics", ".vcf", any case).
FileFormat FormatOfName(const std::string& name);

struct FileRead {
    std::optional<SyncItem> item;  // nullopt when errors is not empty, or the event is cancelled
    std::string cancelledUid;      // an event whose STATUS is CANCELLED: no item, no error
    std::vector<ImportDiagnostic> errors;
    std::vector<ImportWarning> warnings;  // mended damage, as import reports it
};
FileRead ReadItemFile(std::string_view text, const std::string& path, FileFormat format);

// The item's file text, in the format its kind is kept in: `source` (the
// text the item was last read from or written to) with the device's
// changes, or, without a usable source, the item written anew.
std::string ItemFileText(const SyncItem& item, const std::string& source = {});

}  // namespace pim
