/*
 * Tests the wide-string formatters wsprintfW and _snwprintf. It covers a table of conversions,
 * UTF-8 decoding of char strings and the output limits. Each table row holds a captureless lambda
 * that formats its own argument types through Format, which also checks the returned count against
 * the written length. Narrow then reduces the result to plain chars, so rows can state the
 * expected output as ordinary literals.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel.h"

namespace {

std::string Narrow(const WCHAR* text) {
    std::string out;
    // Any non-ASCII unit becomes '?', so such output fails the comparison rather than matching by
    // accident.
    for (; *text; ++text) out += *text < 0x80 ? static_cast<char>(*text) : '?';
    return out;
}

// Each row formats with wsprintfW; the argument kinds vary, so rows build
// their own output.
struct Row {
    const char* shows;
    // A captureless lambda converts to this plain function pointer, which lets kRows be a constant
    // array.
    std::u16string (*format)();
    const char* expected;
};

template <class... Args>
std::u16string Format(const WCHAR* format, Args... args) {
    // The buffer has the same 1024-unit size as the formatter's own cap, which is tested below.
    WCHAR buffer[1024];
    int n = wsprintfW(buffer, format, args...);
    // wsprintfW returns the number of characters written without the terminator, so it must equal
    // the string's length.
    EXPECT_EQ(n, static_cast<int>(std::char_traits<char16_t>::length(buffer)));
    return buffer;
}

// Several rows pin 32-bit rules. INT32_MIN prints without overflow, 'l' stays 32-bit, and only I64
// or ll read 64-bit arguments. %s and %ls take WCHAR strings, while %hs and %S take char strings.
const Row kRows[] = {
    {"plain decimal", [] { return Format(u"%d", 42); }, "42"},
    {"negative decimal", [] { return Format(u"%i", -7); }, "-7"},
    {"INT_MIN does not overflow", [] { return Format(u"%d", INT32_MIN); }, "-2147483648"},
    {"unsigned keeps the top bit", [] { return Format(u"%u", 0xFFFFFFFFu); }, "4294967295"},
    {"hex lower and upper", [] { return Format(u"%x %X", 0xbeef, 0xbeef); }, "beef BEEF"},
    {"alternate hex", [] { return Format(u"%#x", 255); }, "0xff"},
    {"width pads left", [] { return Format(u"[%5d]", 42); }, "[   42]"},
    {"'-' pads right", [] { return Format(u"[%-5d]", 42); }, "[42   ]"},
    {"'0' pads after the sign", [] { return Format(u"[%05d]", -42); }, "[-0042]"},
    {"two-digit times", [] { return Format(u"%02d:%02d", 9, 5); }, "09:05"},
    {"precision is a minimum digit count", [] { return Format(u"%.3d", 7); }, "007"},
    {"precision overrides '0'", [] { return Format(u"[%06.3d]", 7); }, "[   007]"},
    {"'+' and ' ' flags", [] { return Format(u"%+d % d", 3, 3); }, "+3  3"},
    {"star width", [] { return Format(u"[%*d]", 4, 1); }, "[   1]"},
    {"negative star width means left", [] { return Format(u"[%*d]", -4, 1); }, "[1   ]"},
    {"'l' is 32-bit as on the device", [] { return Format(u"%ld", -5); }, "-5"},
    {"64-bit with I64", [] { return Format(u"%I64d", 1234567890123LL); }, "1234567890123"},
    {"64-bit with ll", [] { return Format(u"%llu", 18446744073709551615ULL); }, "18446744073709551615"},
    {"WCHAR string", [] { return Format(u"<%s>", u"abc"); }, "<abc>"},
    {"%ls is WCHAR too", [] { return Format(u"<%ls>", u"abc"); }, "<abc>"},
    {"%hs takes a char string", [] { return Format(u"<%hs>", "abc"); }, "<abc>"},
    {"%S takes a char string", [] { return Format(u"<%S>", "abc"); }, "<abc>"},
    {"string width and left", [] { return Format(u"[%-4s|%4s]", u"ab", u"cd"); }, "[ab  |  cd]"},
    {"string precision cuts", [] { return Format(u"%.2s", u"abcdef"); }, "ab"},
    {"char string precision cuts", [] { return Format(u"%.2hs", "abcdef"); }, "ab"},
    {"null string", [] { return Format(u"%s", static_cast<const WCHAR*>(nullptr)); }, "(null)"},
    {"WCHAR character", [] { return Format(u"%c%c", u'o', u'k'); }, "ok"},
    {"percent sign", [] { return Format(u"100%%"); }, "100%"},
    {"path formats as the plug-in builds them", [] { return Format(u"%s\\%s.bmp", u"\\My Documents", u"Work"); },
     "\\My Documents\\Work.bmp"},
};

TEST(Wsprintf, FormatsEachConversion) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.shows);
        EXPECT_EQ(Narrow(row.format().c_str()), row.expected);
    }
}

TEST(Wsprintf, DecodesUtf8InCharStrings) {
    WCHAR buffer[16];
    // The two-byte sequence becomes one UTF-16 unit. The four-byte sequence becomes two units, a
    // surrogate pair.
    wsprintfW(buffer, u"%hs", "\xC3\xA9\xF0\x9F\x98\x80");  // é and U+1F600
    EXPECT_EQ(std::u16string(buffer), u"\u00E9\U0001F600");
}

TEST(Wsprintf, CapsOutputAt1024CharactersWithTerminator) {
    // 3000 characters exceed the cap. Output stops at 1023 characters with the terminator at index
    // 1023, and index 1024 is left untouched.
    std::u16string longText(3000, u'x');
    std::u16string buffer(2048, u'#');
    int n = wsprintfW(buffer.data(), u"%s", longText.c_str());
    EXPECT_EQ(n, 1023);
    EXPECT_EQ(buffer[1023], u'\0');
    EXPECT_EQ(buffer[1024], u'#') << "wrote past the device's limit";
}

TEST(Snwprintf, NeverWritesPastCapacityAndReportsCut) {
    WCHAR buffer[8];
    for (WCHAR& c : buffer) c = u'#';
    // With capacity 4, "123456" is cut to three digits plus a terminator, and -1 marks the cut.
    // When the output fits, the call returns its length instead, 3.
    EXPECT_EQ(_snwprintf(buffer, 4, u"%d", 123456), -1);
    EXPECT_EQ(std::u16string(buffer), u"123");
    EXPECT_EQ(buffer[4], u'#');
    EXPECT_EQ(_snwprintf(buffer, 8, u"%d", 123), 3);
    EXPECT_EQ(std::u16string(buffer), u"123");
}

}  // namespace
