/*
 * Splits pictures into tokens and converts between literal tokens and text. Each call to Next
 * advances the scanner's pointer past one token: a quoted literal, a run of one field letter, or
 * unquoted text up to the next quote or field letter. AppendLiteral undoes the '' escape and
 * AppendQuotedLiteral applies it, so text written by one scans back through the other unchanged.
 */
#include "nls/picture.h"

namespace nls {

namespace {

bool IsAsciiLetter(WCHAR c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

}  // namespace

bool PictureScanner::Next(PictureToken& token) {
    if (*p_ == 0) return false;
    // The token is reset so that a field's letter and count, or an earlier literal's quoted flag,
    // never carry over.
    token = PictureToken{};
    if (*p_ == u'\'') {
        // Quoted text runs to the next single quote; '' inside is a quote.
        const WCHAR* q = p_ + 1;
        while (*q != 0) {
            if (*q == u'\'') {
                // For 'it''s' the token spans it''s, between the outer quotes, and AppendLiteral
                // later reads it as it's.
                if (q[1] != u'\'') break;
                q += 2;
                continue;
            }
            ++q;
        }
        token.begin = p_ + 1;
        token.end = q;
        token.quoted = true;
        p_ = *q != 0 ? q + 1 : q;  // an unterminated quote runs to the end
        return true;
    }
    if (letters_.find(*p_) != std::u16string_view::npos) {
        token.field = true;
        token.letter = *p_;
        while (*p_ == token.letter) {
            ++token.count;
            ++p_;
        }
        return true;
    }
    token.begin = p_;
    while (*p_ != 0 && *p_ != u'\'' && letters_.find(*p_) == std::u16string_view::npos) ++p_;
    token.end = p_;
    return true;
}

void AppendLiteral(std::u16string& out, const PictureToken& token) {
    if (!token.quoted) {
        out.append(token.begin, token.end);
        return;
    }
    for (const WCHAR* c = token.begin; c < token.end; ++c) {
        out.push_back(*c);
        // Inside quoted text a quote is always the first of an escaped pair, so the loop skips the
        // second one.
        if (*c == u'\'') ++c;  // the second quote of an escaped pair
    }
}

bool PictureHasDayNumber(const WCHAR* picture) {
    PictureScanner scanner(picture, kDateLetters);
    PictureToken token;
    while (scanner.Next(token)) {
        if (token.field && token.letter == u'd' && token.count <= 2) return true;
    }
    return false;
}

void AppendQuotedLiteral(std::u16string& picture, std::u16string_view text) {
    bool needsQuotes = false;
    // Quoting is needed only for ASCII letters or a quote: ". " is appended bare, while " de "
    // becomes "' de '".
    for (WCHAR c : text) needsQuotes = needsQuotes || IsAsciiLetter(c) || c == u'\'';
    if (!needsQuotes) {
        picture.append(text);
        return;
    }
    picture.push_back(u'\'');
    for (WCHAR c : text) {
        picture.push_back(c);
        if (c == u'\'') picture.push_back(u'\'');
    }
    picture.push_back(u'\'');
}

}  // namespace nls
