/*
 * Turns one vdir file's text into exactly one SyncItem, and an item back into file text.
 * ReadItemFile runs the calendar or vCard reader by format, then requires a single item. For
 * calendars, TakeCalendarItem also accepts a lone cancellation and attaches RECURRENCE-ID
 * overrides to their series. ItemFileText first patches the item's source text and writes the item
 * anew when patching yields nothing. The small helpers reach the uid and oid fields that all three
 * variant types share.
 */
#include "pim/sync/file_item.h"

#include <algorithm>
#include <filesystem>

#include "pim/import/content_lines.h"
#include "pim/import/import_writer.h"
#include "pim/import/parsed_items.h"
#include "pim/sync/ics_patch.h"
#include "pim/sync/ics_writer.h"
#include "pim/sync/vcard_patch.h"
#include "pim/sync/vcard_writer.h"

namespace pim {
namespace {

// The line reported for a file with too many items: the first parsed item's, or 1 when there is
// none.
int FirstLine(const ParsedItems& parsed) {
    if (!parsed.appointments.empty()) return parsed.appointments.front().pos.line;
    if (!parsed.tasks.empty()) return parsed.tasks.front().pos.line;
    if (!parsed.contacts.empty()) return parsed.contacts.front().pos.line;
    return 1;
}

void TakeCalendarItem(ParsedItems& parsed, const std::string& path, FileRead& read) {
    size_t count = parsed.appointments.size() + parsed.tasks.size();
    // A file holding only a cancelled event yields its UID, with neither an item nor an error.
    if (count == 0 && !parsed.cancelledUids.empty()) {
        read.cancelledUid = parsed.cancelledUids.front().item;
        return;
    }
    if (count != 1) {
        std::string why = count == 0 ? "no event or to-do in the file"
                                     : std::to_string(count) + " items in one file; a collection file holds one";
        read.errors.push_back({path, count == 0 ? 0 : FirstLine(parsed), why});
        return;
    }
    // A to-do is taken as is; the override loop below is not reached for it.
    if (!parsed.tasks.empty()) {
        read.item = std::move(parsed.tasks.front().item);
        return;
    }
    Appointment series = std::move(parsed.appointments.front().item);
    for (auto& pending : parsed.overrides) {
        // An override joins the series only when its UID matches and the series recurs; otherwise
        // it is dropped with a warning, not an error.
        if (pending.uid == series.uid && series.IsRecurring()) AttachOverride(series, pending);
        else read.warnings.push_back({{path, pending.pos.line, "RECURRENCE-ID of no series in this file; skipped"},
                                      ImportRepair::ComponentSkipped});
    }
    read.item = std::move(series);
}

}  // namespace

const std::string& UidOf(const SyncItem& item) {
    return std::visit([](const auto& i) -> const std::string& { return i.uid; }, item);
}
Oid OidOf(const SyncItem& item) {
    return std::visit([](const auto& i) { return i.oid; }, item);
}
void SetOid(SyncItem& item, Oid oid) {
    std::visit([oid](auto& i) { i.oid = oid; }, item);
}
void SetUid(SyncItem& item, const std::string& uid) {
    std::visit([&uid](auto& i) { i.uid = uid; }, item);
}
PimKind KindOf(const SyncItem& item) {
    // Indexed by the variant's alternative order, so reordering SyncItem's types needs the same
    // order here.
    static constexpr PimKind kinds[] = {PimKind::Appointment, PimKind::Task, PimKind::Contact};
    return kinds[item.index()];
}

// Takes copies so the OIDs can be zeroed without touching the caller's items.
bool SameContent(SyncItem a, SyncItem b) {
    SetOid(a, 0);
    SetOid(b, 0);
    return a == b;
}

FileFormat FormatOfName(const std::string& name) {
    // The extension is uppercased, so .ics, .Ics and .ICS all match; a name with no extension is
    // Other.
    std::string ext = ToUpper(std::filesystem::path(name).extension().string());
    if (ext == ".ICS") return FileFormat::Calendar;
    if (ext == ".VCF") return FileFormat::Cards;
    return FileFormat::Other;
}

FileRead ReadItemFile(std::string_view text, const std::string& path, FileFormat format) {
    FileRead read;
    ParsedItems parsed;
    if (format == FileFormat::Calendar) ReadCalendar(text, path, parsed, read.errors);
    else if (format == FileFormat::Cards) ReadVcards(text, path, parsed, read.errors);
    else read.errors.push_back({path, 0, "neither an .ics nor a .vcf file"});
    // Warnings are kept even when errors follow.
    read.warnings = std::move(parsed.warnings);
    if (!read.errors.empty()) return read;
    if (format == FileFormat::Calendar) {
        TakeCalendarItem(parsed, path, read);
    } else if (parsed.contacts.size() != 1) {
        read.errors.push_back({path, FirstLine(parsed),
                               std::to_string(parsed.contacts.size()) + " cards in one file; a collection file holds one"});
    } else {
        read.item = std::move(parsed.contacts.front().item);
    }
    return read;
}

std::string ItemFileText(const SyncItem& item, const std::string& source) {
    if (!source.empty()) {
        const auto* contact = std::get_if<Contact>(&item);
        // An empty patch result falls through to writing the item anew.
        std::string patched = contact ? PatchedVcardText(source, *contact) : PatchedCalendarText(source, item);
        if (!patched.empty()) return patched;
    }
    if (const auto* contact = std::get_if<Contact>(&item)) return VcardText(*contact);
    CalendarItems items;
    if (const auto* a = std::get_if<Appointment>(&item)) items.appointments.push_back(*a);
    if (const auto* t = std::get_if<Task>(&item)) items.tasks.push_back(*t);
    return CalendarText(items);
}

}  // namespace pim
