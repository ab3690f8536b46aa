/*
 * Writes vCard 3.0 text: VcardEscape and VcardDate format values, AddVcardLine folds each property
 * into CRLF lines, and VcardText puts a contact's fields together in a fixed order, leaving out
 * optional fields that are empty.
 */
#include "pim/sync/vcard_writer.h"

#include <cstdio>

namespace pim {
namespace {

constexpr size_t kFoldAt = 75;

}  // namespace

std::string VcardEscape(const std::u16string& text) {
    std::string out;
    // Escaping works on UTF-8 bytes; the bytes of a multi-byte character never equal these ASCII
    // characters, so they pass unchanged. CR is dropped, so a CRLF line break becomes a single
    // "\n".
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

std::string VcardDate(const PimDate& d) {
    char text[16];
    // A date without its year, such as month 3 and day 7, gives "--0307".
    if (d.HasYear()) std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    else std::snprintf(text, sizeof text, "--%02d%02d", d.month, d.day);
    return text;
}

void AddVcardLine(std::string& out, const std::string& line) {
    size_t pos = 0;
    size_t limit = kFoldAt;
    // The first physical line takes up to 75 octets and each later one 74 after its leading blank:
    // a 200-octet ASCII line gives 75, 74 and 51. The cut backs off over UTF-8 continuation bytes
    // (10xxxxxx), so a character always starts the next line whole.
    while (line.size() - pos > limit) {
        size_t cut = pos + limit;
        while (cut > pos && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        out += line.substr(pos, cut - pos) + "\r\n ";
        pos = cut;
        limit = kFoldAt - 1;  // the leading blank counts
    }
    out += line.substr(pos) + "\r\n";
}

std::string VcardText(const Contact& c) {
    std::string out;
    AddVcardLine(out, "BEGIN:VCARD");
    AddVcardLine(out, "VERSION:3.0");
    AddVcardLine(out, "UID:" + c.uid);
    // N holds family and given name followed by three empty fields; FN puts a space between the
    // names only when both are set.
    AddVcardLine(out, "N:" + VcardEscape(c.lastName) + ";" + VcardEscape(c.firstName) + ";;;");
    std::u16string formatted = c.firstName;
    if (!c.firstName.empty() && !c.lastName.empty()) formatted += u" ";
    formatted += c.lastName;
    AddVcardLine(out, "FN:" + VcardEscape(formatted));
    if (!c.fileAs.empty()) AddVcardLine(out, "X-EVOLUTION-FILE-AS:" + VcardEscape(c.fileAs));
    if (c.birthday.IsSet()) AddVcardLine(out, "BDAY:" + VcardDate(c.birthday));
    if (c.anniversary.IsSet()) AddVcardLine(out, "X-ANNIVERSARY:" + VcardDate(c.anniversary));
    if (!c.spouse.empty()) AddVcardLine(out, "X-SPOUSE:" + VcardEscape(c.spouse));
    std::string categories;
    for (const auto& name : SplitCategories(c.categories)) categories += (categories.empty() ? "" : ",") + VcardEscape(name);
    if (!categories.empty()) AddVcardLine(out, "CATEGORIES:" + categories);
    AddVcardLine(out, "END:VCARD");
    return out;
}

}  // namespace pim
