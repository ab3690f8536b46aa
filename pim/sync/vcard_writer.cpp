#include "pim/sync/vcard_writer.h"

#include <cstdio>

namespace pim {
namespace {

constexpr size_t kFoldAt = 75;

std::string Escape(const std::u16string& text) {
    std::string out;
    for (char c : Utf16ToUtf8(text)) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case ',': out += "\\,"; break;
            case ';': out += "\\;"; break;
            case '\n': out += "\\n"; break;
            case '\r': break;
            default: out += c;
        }
    }
    return out;
}

std::string DateText(const PimDate& d) {
    char text[16];
    if (d.HasYear()) std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    else std::snprintf(text, sizeof text, "--%02d%02d", d.month, d.day);
    return text;
}

// Folds a line at 75 octets without splitting a UTF-8 sequence.
void AddLine(std::string& out, const std::string& line) {
    size_t pos = 0;
    size_t limit = kFoldAt;
    while (line.size() - pos > limit) {
        size_t cut = pos + limit;
        while (cut > pos && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        out += line.substr(pos, cut - pos) + "\r\n ";
        pos = cut;
        limit = kFoldAt - 1;  // the leading blank counts
    }
    out += line.substr(pos) + "\r\n";
}

}  // namespace

std::string VcardText(const Contact& c) {
    std::string out;
    AddLine(out, "BEGIN:VCARD");
    AddLine(out, "VERSION:3.0");
    AddLine(out, "UID:" + c.uid);
    AddLine(out, "N:" + Escape(c.lastName) + ";" + Escape(c.firstName) + ";;;");
    std::u16string formatted = c.firstName;
    if (!c.firstName.empty() && !c.lastName.empty()) formatted += u" ";
    formatted += c.lastName;
    AddLine(out, "FN:" + Escape(formatted));
    if (!c.fileAs.empty()) AddLine(out, "X-EVOLUTION-FILE-AS:" + Escape(c.fileAs));
    if (c.birthday.IsSet()) AddLine(out, "BDAY:" + DateText(c.birthday));
    if (c.anniversary.IsSet()) AddLine(out, "X-ANNIVERSARY:" + DateText(c.anniversary));
    if (!c.spouse.empty()) AddLine(out, "X-SPOUSE:" + Escape(c.spouse));
    std::string categories;
    for (const auto& name : SplitCategories(c.categories)) categories += (categories.empty() ? "" : ",") + Escape(name);
    if (!categories.empty()) AddLine(out, "CATEGORIES:" + categories);
    AddLine(out, "END:VCARD");
    return out;
}

}  // namespace pim
