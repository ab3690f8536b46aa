/*
 * Rewrites a vCard's text so it carries a device contact's changed fields while every other line
 * stays as written. SplitLines groups physical lines into properties, and Describe splits each
 * into its head, bare upper-case name and unfolded value. CardPatch compares the contact before
 * and after the edit field by field; each difference goes through Set, which rewrites the first
 * matching property, drops the rest, or adds one before END, and any change stamps REV.
 * PatchedVcardText reads the card, patches it, and reads the result once more so fields the reader
 * derives get written too.
 */
#include "pim/sync/vcard_patch.h"

#include <ctime>
#include <optional>

#include "pim/import/content_lines.h"
#include "pim/sync/file_item.h"
#include "pim/sync/vcard_writer.h"
#include "pim/sync/utc_stamp.h"

namespace pim {
namespace {

// One property as written (its folded lines, line break included) and its
// name without a group, upper case.
struct CardLine {
    std::string raw;
    std::string name;
    std::string head;   // "item1.N;CHARSET=UTF-8": everything before the value
    std::string value;  // unfolded
};

// Every CR is dropped; an LF followed by a space or tab loses that blank as well, and a bare LF is
// dropped, so "FN:Jo\r\n hn\r\n" gives "FN:John" and the trailing line break disappears.
std::string Unfold(const std::string& raw) {
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r') continue;
        if (raw[i] == '\n') {
            if (i + 1 < raw.size() && (raw[i + 1] == ' ' || raw[i + 1] == '\t')) ++i;
            continue;
        }
        out += raw[i];
    }
    return out;
}

// A colon inside double quotes belongs to a parameter value, so only the first unquoted colon
// splits head from value; with no colon the whole text is the head and the value is empty. The
// group before the last dot is dropped, so "item1.TEL;TYPE=CELL" names TEL.
void Describe(CardLine& line) {
    std::string text = Unfold(line.raw);
    bool quoted = false;
    size_t colon = std::string::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') quoted = !quoted;
        if (text[i] == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    line.head = text.substr(0, colon);
    line.value = colon == std::string::npos ? std::string() : text.substr(colon + 1);
    std::string name = line.head.substr(0, line.head.find(';'));
    if (size_t dot = name.rfind('.'); dot != std::string::npos) name = name.substr(dot + 1);
    line.name = ToUpper(name);
}

// Physical lines joined into properties: a line starting with a blank
// continues the one before, and so does the line after a quoted-printable
// value's trailing "=".
std::vector<CardLine> SplitLines(const std::string& text) {
    std::vector<CardLine> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string physical = text.substr(pos, end - pos);
        // physical is never empty here, because pos is below text.size(), so physical[0] can be
        // read.
        bool continues = !lines.empty() && (physical[0] == ' ' || physical[0] == '\t');
        if (!continues && !lines.empty()) {
            std::string before = Unfold(lines.back().raw);
            // A quoted-printable soft break: when the property so far mentions QUOTED-PRINTABLE
            // anywhere and its unfolded text (CR already gone) ends in "=", the next physical line
            // joins it.
            continues = ToUpper(before).find("QUOTED-PRINTABLE") != std::string::npos && !before.empty() &&
                        before.back() == '=';
        }
        if (continues) lines.back().raw += physical;
        else lines.push_back({physical, {}, {}, {}});
        // Describing after every append keeps the last property's head and value in step with all
        // the lines joined to it so far.
        Describe(lines.back());
        pos = end;
    }
    return lines;
}

// An escaped pair is kept as written, so "\;" never splits; there is always at least one part, and
// "Doe;John\;Jr;;" gives "Doe", "John\;Jr", "" and "".
std::vector<std::string> SplitUnescaped(const std::string& value, char separator) {
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            parts.back() += value.substr(i, 2);
            ++i;
        } else if (value[i] == separator) {
            parts.emplace_back();
        } else {
            parts.back() += value[i];
        }
    }
    return parts;
}

// "\n" or "\N" becomes a line break and any other escaped character stands for itself; a lone
// backslash at the end is kept.
std::string Unescaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            char next = text[++i];
            out += (next == 'n' || next == 'N') ? '\n' : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool IsAnniversaryName(const std::string& name) {
    return name == "ANNIVERSARY" || name == "X-ANNIVERSARY" || name == "X-MS-ANNIVERSARY" ||
           name == "X-EVOLUTION-ANNIVERSARY";
}

// RELATED counts only with SPOUSE among its parameters and a value without a colon, so a RELATED
// value carrying a colon, such as a URI, is left alone.
bool IsSpouseLine(const CardLine& line) {
    if (line.name == "X-SPOUSE" || line.name == "X-MS-SPOUSE" || line.name == "X-EVOLUTION-SPOUSE") return true;
    std::string head = ToUpper(line.head);
    return line.name == "RELATED" && head.find("SPOUSE") != std::string::npos &&
           line.value.find(':') == std::string::npos;
}

class CardPatch {
public:
    // before and after are held by reference and must outlive the patch. When several VERSION
    // lines exist, the last one decides version4_.
    CardPatch(std::vector<CardLine> lines, const Contact& before, const Contact& after)
        : lines_(std::move(lines)), before_(before), after_(after) {
        for (const auto& line : lines_)
            if (line.name == "VERSION") version4_ = line.value.find("4.0") != std::string::npos;
    }

    // Only fields that differ between before and after are touched, and REV is stamped only when
    // some Set ran; with nothing changed the lines come back joined exactly as read.
    std::string Apply() {
        if (before_.firstName != after_.firstName || before_.lastName != after_.lastName) PatchNames();
        if (before_.fileAs != after_.fileAs)
            Set([](const CardLine& l) { return l.name == "X-EVOLUTION-FILE-AS"; }, "X-EVOLUTION-FILE-AS",
                VcardEscape(after_.fileAs));
        if (before_.birthday != after_.birthday)
            Set([](const CardLine& l) { return l.name == "BDAY"; }, "BDAY", DateValue(after_.birthday));
        if (before_.anniversary != after_.anniversary)
            Set([](const CardLine& l) { return IsAnniversaryName(l.name); }, version4_ ? "ANNIVERSARY" : "X-ANNIVERSARY",
                DateValue(after_.anniversary));
        if (before_.spouse != after_.spouse)
            Set(IsSpouseLine, "X-SPOUSE", VcardEscape(after_.spouse));
        if (before_.categories != after_.categories) {
            std::string list;
            for (const auto& name : SplitCategories(after_.categories))
                list += (list.empty() ? "" : ",") + VcardEscape(name);
            Set([](const CardLine& l) { return l.name == "CATEGORIES"; }, "CATEGORIES", list);
        }
        if (changed_) Set([](const CardLine& l) { return l.name == "REV"; }, "REV", UtcStampNow());
        std::string out;
        for (const auto& line : lines_) out += line.raw;
        return out;
    }

private:
    // An unset date gives an empty value, which makes Set remove the property. For version 4.0 a
    // date with a year loses its dashes (YYYY-MM-DD becomes YYYYMMDD), while a year-less --MMDD
    // stays as it is.
    std::string DateValue(const PimDate& d) const {
        if (!d.IsSet()) return {};
        std::string text = VcardDate(d);
        if (version4_ && d.HasYear()) std::erase(text, '-');  // 4.0 writes dates in the basic form
        return text;
    }

    // The first line `matches` takes `value` (its name and parameters kept),
    // the others go; an empty value removes them all; a missing one is added
    // as `name` before END:VCARD.
    template <class Matches>
    void Set(Matches matches, const std::string& name, const std::string& value) {
        // changed_ is set even when nothing matched and the value is empty, so REV is still
        // stamped for a cleared field.
        changed_ = true;
        bool placed = false;
        for (size_t i = 0; i < lines_.size();) {
            if (!matches(lines_[i])) {
                ++i;
                continue;
            }
            // After the first match has taken the value, later matches are erased; with an empty
            // value every match is erased. i is not advanced after an erase because the next line
            // has moved into its place.
            if (placed || value.empty()) {
                lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            // A new value is UTF-8: an old encoding's parameters go.
            std::string head = lines_[i].head;
            // Each stale parameter is cut from its ";" up to the next ";" or the end of the head,
            // e.g. "N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE" becomes "N".
            for (const char* stale : {";ENCODING=QUOTED-PRINTABLE", ";QUOTED-PRINTABLE", ";CHARSET="}) {
                size_t at = ToUpper(head).find(stale);
                if (at == std::string::npos) continue;
                size_t stop = head.find(';', at + 1);
                head.erase(at, stop == std::string::npos ? std::string::npos : stop - at);
            }
            Rewrite(lines_[i], head + ":" + value);
            placed = true;
            ++i;
        }
        if (placed || value.empty()) return;
        // The backward scan finds the last END line and the new property goes just before it; a
        // card without END gets nothing added.
        for (size_t i = lines_.size(); i-- > 0;) {
            if (lines_[i].name != "END") continue;
            CardLine added;
            Rewrite(added, name + ":" + value);
            lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(i), added);
            return;
        }
    }

    // The text is folded into CRLF lines and the line is described again, so name, head and value
    // match the new raw text.
    static void Rewrite(CardLine& line, const std::string& text) {
        line.raw.clear();
        AddVcardLine(line.raw, text);
        Describe(line);
    }

    // The five N fields start empty and take what the card's N line holds (the last N line wins,
    // fields past five are dropped); only family and given are then replaced, so middle, prefix
    // and suffix survive. With N "Doe;John;Q;Dr.;Jr." FN reads "Dr. John Q Doe Jr."; commas
    // separating several values in a field become spaces.
    void PatchNames() {
        std::vector<std::string> parts(5);
        for (const auto& line : lines_)
            if (line.name == "N") {
                auto written = SplitUnescaped(line.value, ';');
                for (size_t i = 0; i < written.size() && i < parts.size(); ++i) parts[i] = written[i];
            }
        parts[0] = VcardEscape(after_.lastName);
        parts[1] = VcardEscape(after_.firstName);
        std::string n = parts[0];
        for (size_t i = 1; i < parts.size(); ++i) n += ";" + parts[i];
        // FN reads prefix, given, middle, family, suffix.
        std::string formatted;
        for (size_t i : {3, 1, 2, 0, 4}) {
            std::string piece = Unescaped(parts[i]);
            for (char& c : piece)
                if (c == ',') c = ' ';
            if (!piece.empty()) formatted += (formatted.empty() ? "" : " ") + piece;
        }
        // With both names empty the N lines are removed and FN is left as it was.
        bool noName = after_.firstName.empty() && after_.lastName.empty();
        Set([](const CardLine& l) { return l.name == "N"; }, "N", noName ? std::string() : n);
        // formatted is built as UTF-8, so it goes back to UTF-16 for VcardEscape.
        if (!noName) Set([](const CardLine& l) { return l.name == "FN"; }, "FN", VcardEscape(Utf8ToUtf16(formatted)));
    }

    std::vector<CardLine> lines_;
    const Contact& before_;
    const Contact& after_;
    bool version4_ = false;
    bool changed_ = false;
};

}  // namespace

// Each pass reads the text as one card; anything else, or a contact of another UID, gives an empty
// result. The oid is copied from the device contact before comparing, so only fields the file
// carries count. Text that already reads back as the device contact is returned unchanged;
// otherwise it is patched, and the second pass rereads the patched text and patches it once more
// if it still differs.
std::string PatchedVcardText(const std::string& source, const Contact& device) {
    // A second pass writes what the card only implied before the edit (a
    // company card's "file as" name, taken from ORG while it had no name).
    std::string text = source;
    for (int pass = 0; pass < 2; ++pass) {
        FileRead read = ReadItemFile(text, "source", FileFormat::Cards);
        const Contact* before = read.item ? std::get_if<Contact>(&*read.item) : nullptr;
        if (!before || before->uid != device.uid) return {};
        Contact written = *before;
        written.oid = device.oid;
        if (written == device) return text;
        text = CardPatch(SplitLines(text), *before, device).Apply();
    }
    return text;
}

}  // namespace pim
