// vCard 2.1, 3 and 4 (libical reads only iCalendar), in any charset and
// quoted-printable: names, birthdays and
// anniversaries with or without a year, spouse, categories, UID.
#include <string_view>

#include "pim/import/content_lines.h"
#include "pim/import/parsed_items.h"
#include "pim/import/vcard_text.h"

namespace pim {
namespace {

// NotADay means a partial date that is dropped silently; Malformed is reported as an error.
enum class DateRead { Ok, NotADay, Malformed };

// Splits on unescaped `separator`, keeping the escapes for a later split.
std::vector<std::string> SplitRaw(const std::string& value, char separator) {
    // Parts start with one empty string, so "" gives one empty part and "a;" gives "a" and "". An
    // escape pair is kept whole, so "a\;b" stays one part, and a lone trailing backslash stays a
    // plain character.
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            parts.back() += value.substr(i++, 2);
        } else if (value[i] == separator) {
            parts.emplace_back();
        } else {
            parts.back() += value[i];
        }
    }
    return parts;
}

std::string Unescape(const std::string& value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            char next = value[++i];
            // \n and \N become a newline; any other escaped character stands for itself, so "\,"
            // becomes ",".
            out += (next == 'n' || next == 'N') ? '\n' : next;
        } else {
            out += value[i];
        }
    }
    return out;
}

// Splits on unescaped `separator` and removes the escapes of each part.
std::vector<std::string> SplitEscaped(const std::string& value, char separator) {
    std::vector<std::string> parts = SplitRaw(value, separator);
    for (auto& part : parts) part = Unescape(part);
    return parts;
}

std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

int Number(std::string_view digits) {
    int value = 0;
    // Callers pass at most four digits already checked by AllDigits, so the value stays within
    // 9999.
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

// "1970-04-15", "19700415", "--0415", "--04-15", with any time part ignored.
DateRead ReadDate(std::string text, PimDate& date) {
    text = Trim(text);
    // A time part is cut at the first 'T': "19700415T120000Z" becomes "19700415".
    if (size_t t = text.find('T'); t != std::string::npos) text.resize(t);
    std::string_view v(text);
    bool dashed = v.size() == 10 && v[4] == '-' && v[7] == '-';
    if ((dashed && AllDigits(v.substr(0, 4)) && AllDigits(v.substr(5, 2)) && AllDigits(v.substr(8, 2))) ||
        (v.size() == 8 && AllDigits(v))) {
        // "1970-04-15" and "19700415" both give 1970, 4, 15; IsValidDate then checks that the day
        // exists.
        date = {Number(v.substr(0, 4)), Number(v.substr(dashed ? 5 : 4, 2)), Number(v.substr(dashed ? 8 : 6, 2))};
        return IsValidDate(date) ? DateRead::Ok : DateRead::Malformed;
    }
    // "--0415" is yearless, while "---15" (a day alone) is excluded.
    bool yearless = v.substr(0, 2) == "--" && v.substr(0, 3) != "---";
    if (yearless && ((v.size() == 6 && AllDigits(v.substr(2))) ||
                     (v.size() == 7 && v[4] == '-' && AllDigits(v.substr(2, 2)) && AllDigits(v.substr(5, 2))))) {
        // Year 0 marks a date without a year. The day is the last two characters in both "--0415"
        // and "--04-15".
        date = {0, Number(v.substr(2, 2)), Number(v.substr(v.size() - 2))};
        // Days are checked against 2000, a leap year, so "--0229" is accepted.
        bool valid = date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= DaysInMonth(2000, date.month);
        return valid ? DateRead::Ok : DateRead::Malformed;
    }
    // A year, a year and month, a month or a day alone names no day to keep.
    bool partial = (v.size() == 4 && AllDigits(v)) ||
                   (v.size() == 7 && v[4] == '-' && AllDigits(v.substr(0, 4)) && AllDigits(v.substr(5))) ||
                   (v.size() == 4 && yearless && AllDigits(v.substr(2))) ||
                   (v.size() == 5 && v.substr(0, 3) == "---" && AllDigits(v.substr(3)));
    // "1970", "1970-04", "--04" and "---15" give NotADay; anything else, such as "15/04/1970", is
    // Malformed.
    return partial ? DateRead::NotADay : DateRead::Malformed;
}

bool IsAnniversary(const std::string& name) {
    return name == "ANNIVERSARY" || name == "X-ANNIVERSARY" || name == "X-MS-ANNIVERSARY" ||
           name == "X-EVOLUTION-ANNIVERSARY";
}

bool IsSpouse(const ContentLine& line) {
    if (line.name == "X-SPOUSE" || line.name == "X-MS-SPOUSE" || line.name == "X-EVOLUTION-SPOUSE") return true;
    // A RELATED line counts only with TYPE=spouse.
    if (line.name != "RELATED" || !line.HasParamValue("TYPE", "spouse")) return false;
    // A RELATED that is a URI (urn:uuid:..., mailto:...) names no one readable.
    return line.HasParamValue("VALUE", "text") || line.value.find(':') == std::string::npos;
}

class CardReader {
public:
    CardReader(const std::string& file, ItemSink& out, std::vector<ImportDiagnostic>& errors)
        : file_(file), out_(out), errors_(errors) {}

    void Read(ContentLineReader& source) {
        // The count taken here tells whether this file added errors, so "no VCARD in the file" is
        // only reported when nothing else failed.
        size_t errorsBefore = errors_.size();
        CardLineReader lines(source);
        for (ContentLine line; lines.Next(line);) {
            // Lines that fail to parse or exceed the limit are reported and skipped; reading
            // continues so every problem gets reported.
            if (auto problem = ParseContentLine(line)) {
                Fail(line.line, *problem);
                continue;
            }
            if (line.bytes > kMaxPropertyBytes) {
                Fail(line.line, OverLimitMessage(line.name, line.bytes));
                continue;
            }
            // An unknown CHARSET is only a warning, and the value is still used.
            if (!DecodeCardValue(line))
                out_.OnWarning({{file_, line.line, "unknown CHARSET in " + line.name + "; read as UTF-8"},
                                ImportRepair::PropertyRepaired});
            // BEGIN and END are handled before the open check; any other property outside a card
            // is an error.
            if (line.name == "BEGIN") Begin(line);
            else if (line.name == "END") End(line);
            else if (!open_) Fail(line.line, line.name + " outside a VCARD");
            else Apply(line);
        }
        // A card that is never closed is never handed on.
        if (open_) Fail(beginLine_, "BEGIN:VCARD is never closed");
        if (errors_.size() == errorsBefore && cards_ == 0) Fail(0, "no VCARD in the file");
    }

private:
    void Fail(int line, std::string message) { errors_.push_back({file_, line, std::move(message)}); }

    void Begin(const ContentLine& line) {
        // A BEGIN of another kind fails, and so does a nested BEGIN:VCARD; in that case the open
        // card keeps collecting lines.
        if (!EqualsIgnoreCase(line.value, "VCARD")) return Fail(line.line, "BEGIN:" + line.value + " in a vCard file");
        if (open_) return Fail(line.line, "BEGIN:VCARD inside the VCARD of line " + std::to_string(beginLine_));
        open_ = true;
        beginLine_ = line.line;
        // All per-card state is reset here so nothing carries over from the previous card.
        card_ = Contact();
        formatted_.clear();
        organisation_.clear();
        hasName_ = false;
    }

    void End(const ContentLine& line) {
        if (!EqualsIgnoreCase(line.value, "VCARD") || !open_)
            return Fail(line.line, "END:" + line.value + " without its BEGIN");
        open_ = false;
        // The card is handed on even if its lines had errors; per the reader contract, a file with
        // errors must not have what it handed on stored.
        ++cards_;
        // A company's card names the company in FN, not a person to split.
        bool company = !organisation_.empty() && Trim(formatted_) == organisation_;
        if (!hasName_ && !company) SplitFormattedName();
        // With no name at all, fileAs falls back to the organisation unless X-EVOLUTION-FILE-AS
        // already set it.
        if (card_.firstName.empty() && card_.lastName.empty() && card_.fileAs.empty())
            card_.fileAs = Utf8ToUtf16(organisation_);
        // Each yearless birthday or anniversary counts once.
        for (const PimDate* d : {&card_.birthday, &card_.anniversary})
            if (d->IsSet() && !d->HasYear()) out_.OnYearlessDate();
        // vCards carry no revision, so an empty one is passed.
        out_.OnContact({card_, {file_, beginLine_}, {}});
    }

    void SplitFormattedName() {
        std::string name = Trim(formatted_);
        // The split is at the last space: "Mary Ann Smith" gives first name "Mary Ann" and last
        // name "Smith"; a name without a space becomes the first name alone.
        size_t space = name.find_last_of(' ');
        if (space == std::string::npos) {
            card_.firstName = Utf8ToUtf16(name);
            return;
        }
        card_.firstName = Utf8ToUtf16(Trim(name.substr(0, space)));
        card_.lastName = Utf8ToUtf16(name.substr(space + 1));
    }

    void ReadName(const ContentLine& line) {
        // Parts are family;given;…; SplitRaw always returns at least one part, so parts[0] exists.
        // Components after the given names are ignored.
        auto parts = SplitRaw(line.value, ';');
        auto joined = [](const std::string& part) {  // "John,Paul" given names read "John Paul"
            std::string out;
            for (const auto& piece : SplitEscaped(part, ','))
                if (!Trim(piece).empty()) out += (out.empty() ? "" : " ") + Trim(piece);
            return out;
        };
        card_.lastName = Utf8ToUtf16(joined(parts[0]));
        card_.firstName = Utf8ToUtf16(parts.size() > 1 ? joined(parts[1]) : std::string());
        // "N:;;;;" leaves hasName_ false, so End still splits FN.
        hasName_ = !card_.lastName.empty() || !card_.firstName.empty();
    }

    void ReadDateInto(const ContentLine& line, PimDate& target) {
        if (line.HasParamValue("VALUE", "text")) return;  // "circa 1800": no date to keep
        PimDate date;
        switch (ReadDate(line.value, date)) {
            // A later date line replaces an earlier one; NotADay leaves the target untouched.
            case DateRead::Ok: target = date; break;
            case DateRead::NotADay: break;
            case DateRead::Malformed: Fail(line.line, "cannot read the date \"" + line.value + "\" of " + line.name);
        }
    }

    void Apply(const ContentLine& line) {
        const std::string& name = line.name;
        if (name == "VERSION") {
            std::string v = Trim(line.value);
            // Only the exact strings "2.1", "3.0" and "4.0" pass, after trimming.
            if (v != "2.1" && v != "3.0" && v != "4.0") Fail(line.line, "unsupported vCard version " + v);
        } else if (name == "N") {
            ReadName(line);
        } else if (name == "FN") {
            // The last FN wins, with its escapes removed.
            formatted_ = Unescape(line.value);
        } else if (name == "ORG") {
            // Only the first component of ORG is kept, unescaped and trimmed.
            organisation_ = Trim(SplitEscaped(line.value, ';').front());
        } else if (name == "BDAY") {
            ReadDateInto(line, card_.birthday);
        } else if (IsAnniversary(name)) {
            ReadDateInto(line, card_.anniversary);
        } else if (IsSpouse(line)) {
            card_.spouse = Utf8ToUtf16(Trim(Unescape(line.value)));
        } else if (name == "CATEGORIES") {
            // Several CATEGORIES lines add to what the card already holds rather than replacing
            // it.
            std::vector<std::u16string> names = SplitCategories(card_.categories);
            for (const auto& piece : SplitEscaped(line.value, ','))
                if (!Trim(piece).empty()) names.push_back(Utf8ToUtf16(Trim(piece)));
            card_.categories = JoinCategories(names);
        } else if (name == "UID") {
            // The UID is trimmed but not unescaped.
            card_.uid = Trim(line.value);
        } else if (name == "X-EVOLUTION-FILE-AS") {
            card_.fileAs = Utf8ToUtf16(Unescape(line.value));
        }
    }

    // file_ is a reference, so the file name must outlive the reader.
    const std::string& file_;
    ItemSink& out_;
    std::vector<ImportDiagnostic>& errors_;
    bool open_ = false;
    bool hasName_ = false;
    int beginLine_ = 0;
    int cards_ = 0;
    Contact card_;
    std::string formatted_;
    std::string organisation_;
};

}  // namespace

void ReadVcards(ContentLineReader& lines, const std::string& file, ItemSink& out,
                std::vector<ImportDiagnostic>& errors) {
    // A fresh reader per call means no card state carries over from one file to the next.
    CardReader(file, out, errors).Read(lines);
}

}  // namespace pim
