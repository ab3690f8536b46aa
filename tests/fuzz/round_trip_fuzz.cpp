// The write-back is a fixed point: any item file the readers take, written
// back anew, written over itself, or written over itself with its subject
// edited, reads back as the very item the device holds. The first byte picks
// a calendar or a card, the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pim/pim_store.h"
#include "pim/sync/file_item.h"

namespace {

void Expect(bool holds, const char* what, const std::string& written) {
    if (holds) return;
    std::fprintf(stderr, "round trip broken (%s); written:\n%s\n", what, written.c_str());
    std::abort();
}

void ReadsBackAs(const pim::SyncItem& item, const std::string& written, pim::FileFormat format, const char* what) {
    pim::FileRead read = pim::ReadItemFile(written, "written", format);
    Expect(read.item.has_value(), what, written);
    Expect(pim::SameContent(*read.item, item), what, written);
}

void Rename(pim::SyncItem& item) {
    if (auto* a = std::get_if<pim::Appointment>(&item)) a->subject += u" (edited)";
    else if (auto* t = std::get_if<pim::Task>(&item)) t->subject += u" (edited)";
    else std::get<pim::Contact>(item).lastName += u"-Edited";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const pim::FileFormat format = data[0] % 2 ? pim::FileFormat::Cards : pim::FileFormat::Calendar;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    pim::FileRead read = pim::ReadItemFile(text, "fuzz", format);
    if (!read.item || pim::UidOf(*read.item).empty()) return 0;
    pim::SyncItem item = *read.item;
    ReadsBackAs(item, pim::ItemFileText(item), format, "written anew");
    ReadsBackAs(item, pim::ItemFileText(item, text), format, "written over itself");
    Rename(item);
    ReadsBackAs(item, pim::ItemFileText(item, text), format, "an edit written over it");
    return 0;
}
