/*
 * Converts an ICU date or time pattern into the picture language in one pass. Literal characters
 * (quoted text and non-letters) collect in a pending buffer. That buffer is flushed, quoted where
 * needed, only when a field that maps to a picture field follows, and once more at the end. Each
 * run of one ICU letter is mapped by its letter and run length. A dropped field's surrounding
 * literal text stays pending and joins the next kept field, so "HH:mm:ss zzzz" becomes "HH:mm:ss "
 * with the blank kept.
 */
#include "nls/icu_pattern.h"

#include "nls/picture.h"

namespace nls {

namespace {

bool IsPatternLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

std::u16string Repeat(char16_t letter, int count) { return std::u16string(static_cast<size_t>(count), letter); }

// The picture for one ICU field; empty for a field the picture language lacks.
std::u16string FieldPicture(char16_t letter, int count) {
    // The run length picks the width: "MM" stays "MM", the narrow "MMMMM" falls back to "MMM", and
    // "yy" widens to "yyyy".
    switch (letter) {
        case u'y': case u'Y': case u'u': case u'U': case u'r':
            return u"yyyy";
        case u'M': case u'L':
            return count <= 4 ? Repeat(u'M', count) : u"MMM";
        case u'd':
            return count == 1 ? u"d" : u"dd";
        case u'E':
            return count >= 4 ? u"dddd" : u"ddd";
        case u'c': case u'e':
            // One or two letters are a weekday number, which pictures lack.
            return count >= 4 ? u"dddd" : count == 3 ? u"ddd" : u"";
        case u'G':
            return u"gg";
        case u'h': case u'K':
            return count == 1 ? u"h" : u"hh";
        case u'H': case u'k':
            return count == 1 ? u"H" : u"HH";
        case u'm':
            return count == 1 ? u"m" : u"mm";
        case u's':
            return count == 1 ? u"s" : u"ss";
        case u'a': case u'b': case u'B':
            return u"tt";
        default:
            return u"";
    }
}

}  // namespace

std::u16string PlainSpaces(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) {
        // The no-break, narrow no-break, thin and figure spaces are each replaced in place on the
        // copy.
        if (c == u'\u00A0' || c == u'\u202F' || c == u'\u2009' || c == u'\u2007') c = u' ';
    }
    return out;
}

std::u16string PictureFromIcuPattern(std::u16string_view pattern) {
    std::u16string text = PlainSpaces(pattern);
    std::u16string picture;
    std::u16string literal;
    bool quoted = false;
    for (size_t i = 0; i < text.size();) {
        char16_t c = text[i];
        if (c == u'\'') {
            // '' is a quote inside or outside quoted text.
            if (i + 1 < text.size() && text[i + 1] == u'\'') {
                literal.push_back(u'\'');
                i += 2;
            } else {
                quoted = !quoted;
                ++i;
            }
            continue;
        }
        if (quoted || !IsPatternLetter(c)) {
            literal.push_back(c);
            ++i;
            continue;
        }
        // The run covers repeats of the same letter only, so "ddMM" gives d with count 2, then M
        // with count 2.
        size_t runEnd = i;
        while (runEnd < text.size() && text[runEnd] == c) ++runEnd;
        std::u16string field = FieldPicture(c, static_cast<int>(runEnd - i));
        i = runEnd;
        // A dropped field leaves `literal` untouched, so in "d 'de' MMMM" the literal " de " waits
        // for MMMM and is written as "' de '" because it holds letters.
        if (field.empty()) continue;
        AppendQuotedLiteral(picture, literal);
        literal.clear();
        picture += field;
    }
    AppendQuotedLiteral(picture, literal);
    return picture;
}

}  // namespace nls
