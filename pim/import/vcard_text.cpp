/*
 * Turns the old encodings of vCard property values into UTF-8. CardLineReader wraps a
 * ContentLineReader and rejoins quoted-printable lines that were split by a trailing "=".
 * DecodeCardValue then undoes quoted-printable on a parsed value and converts its CHARSET through
 * ICU, so lines are read first and values decoded after parsing.
 */
#include "pim/import/vcard_text.h"

#include <unicode/ucnv.h>

namespace pim {
namespace {

bool IsQuotedPrintable(const ContentLine& line) {
    // 2.1 also writes the bare ";QUOTED-PRINTABLE", which the line parser reads as a TYPE.
    return line.HasParamValue("ENCODING", "QUOTED-PRINTABLE") || line.HasParamValue("TYPE", "QUOTED-PRINTABLE");
}

// Whether the unparsed text of a line declares quoted-printable before its value.
bool DeclaresQuotedPrintable(const std::string& text) {
    // Only the text before the first colon is searched, in any case, so a value that contains the
    // word does not count; a line with no colon never qualifies.
    size_t colon = text.find(':');
    return colon != std::string::npos && ToUpper(text.substr(0, colon)).find("QUOTED-PRINTABLE") != std::string::npos;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// An "=" followed by two hex digits, in either case, becomes one byte: "a=3Db" gives "a=b", while
// "=4" at the end is kept as written.
std::string DecodeQuotedPrintable(const std::string& value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '=') {
            out += value[i];
            continue;
        }
        int high = i + 1 < value.size() ? HexDigit(value[i + 1]) : -1;
        int low = i + 2 < value.size() ? HexDigit(value[i + 2]) : -1;
        if (high < 0 || low < 0) {  // a stray "=" stands for itself; a trailing one is a soft break
            if (i + 1 < value.size()) out += '=';
            continue;
        }
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

std::optional<std::string> ToUtf8(const std::string& bytes, const std::string& charset) {
    // UTF-8 input is passed through without being checked.
    if (bytes.empty() || EqualsIgnoreCase(charset, "UTF-8")) return bytes;
    std::string out(bytes.size() * 4 + 4, '\0');  // any charset's character is at most 4 UTF-8 bytes
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = ucnv_convert("UTF-8", charset.c_str(), out.data(), static_cast<int32_t>(out.size()),
                                  bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status)) return std::nullopt;
    out.resize(static_cast<size_t>(length));
    return out;
}

}  // namespace

bool CardLineReader::Next(ContentLine& line) {
    if (!lines_.Next(line)) return false;
    ContentLine next;
    // The join works on raw text because parameters are not parsed yet; each pass drops the "="
    // and appends the next line, which may itself end in "=".
    while (DeclaresQuotedPrintable(line.text) && !line.text.empty() && line.text.back() == '=' && lines_.Next(next)) {
        line.text.pop_back();
        if (line.text.size() <= kMaxPropertyBytes) line.text += next.text;
        line.bytes += next.bytes - 1;
    }
    return true;
}

bool DecodeCardValue(ContentLine& line) {
    std::string bytes = IsQuotedPrintable(line) ? DecodeQuotedPrintable(line.value) : line.value;
    const std::vector<std::string>* charset = line.Param("CHARSET");
    // Only the first CHARSET value is used; with none, the bytes are taken as UTF-8.
    auto text = ToUtf8(bytes, charset && !charset->empty() ? charset->front() : "UTF-8");
    if (!text) return false;
    line.value = std::move(*text);
    return true;
}

}  // namespace pim
