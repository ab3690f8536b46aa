// The picture language, shared by formatting, parsing and the conversion of
// ICU patterns: a scanner that splits a picture into fields (a run of one
// picture letter) and literal text (plain characters, or quoted text in which
// '' stands for one quote).
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

namespace nls {

constexpr std::u16string_view kDateLetters = u"dMyg";
constexpr std::u16string_view kTimeLetters = u"hHmst";

struct PictureToken {
    bool field = false;
    WCHAR letter = 0;  // fields
    int count = 0;     // fields: run length
    const WCHAR* begin = nullptr;  // literals: the raw text, quotes excluded
    const WCHAR* end = nullptr;
    bool quoted = false;
};

class PictureScanner {
public:
    PictureScanner(const WCHAR* picture, std::u16string_view letters) : p_(picture), letters_(letters) {}
    // False at the end of the picture.
    bool Next(PictureToken& token);

private:
    const WCHAR* p_;
    std::u16string_view letters_;
};

// Appends a literal token's text, with '' in quoted text read as one quote.
void AppendLiteral(std::u16string& out, const PictureToken& token);

// Whether `picture` shows the day of the month as a number (d or dd), which
// makes month names take their genitive form.
bool PictureHasDayNumber(const WCHAR* picture);

// Appends `text` as literal picture text, quoting it when it holds a letter
// or a quote.
void AppendQuotedLiteral(std::u16string& picture, std::u16string_view text);

}  // namespace nls
