/*
 * Tests the wide-character helpers for comparing, copying, tokenizing, parsing numbers and
 * searching, plus the LocalAlloc family. Comparison rows give expected signs only, so wcscmp and
 * _wcsicmp just need the right sign, while lstrcmpiW must return exactly -1, 0 or 1. Caseless
 * comparisons are expected to fold accented Latin and Cyrillic letters as well as ASCII.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel.h"

namespace {

TEST(WideStrings, ComparisonsOrderByCodeUnitAndIgnoreCaseWhenAsked) {
    struct Row {
        const WCHAR* a;
        const WCHAR* b;
        int exact;      // sign of wcscmp
        int caseless;   // sign of _wcsicmp
    } rows[] = {
        {u"abc", u"abc", 0, 0},
        {u"abc", u"abd", -1, -1},
        {u"ab", u"abc", -1, -1},
        {u"ABC", u"abc", -1, 0},
        {u"Daybrite Plug In", u"DAYBRITE PLUG IN", 1, 0},
        {u"\u00C9t\u00E9", u"\u00E9T\u00C9", -1, 0},  // accented letters fold too
        {u"\u0416", u"\u0436", -1, 0},                 // Cyrillic
        {u"", u"", 0, 0},
    };
    // Reduces any integer to -1, 0 or 1; for example, -32 becomes -1.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row " << (&row - rows));
        // The order is by code unit: 'A' is 0x41 and 'a' is 0x61, so uppercase sorts first.
        EXPECT_EQ(sign(wcscmp(row.a, row.b)), row.exact);
        EXPECT_EQ(sign(_wcsicmp(row.a, row.b)), row.caseless);
        EXPECT_EQ(lstrcmpiW(row.a, row.b), row.caseless);
    }
    EXPECT_EQ(wcsncmp(u"abcX", u"abcY", 3), 0);
    EXPECT_EQ(_wcsnicmp(u"ABCx", u"abcY", 3), 0);
}

TEST(WideStrings, LstrcpynTruncatesAndAlwaysTerminates) {
    WCHAR buffer[6] = {u'#', u'#', u'#', u'#', u'#', u'#'};
    // The count 4 includes the terminator. Three characters are copied, and index 4 keeps its '#'.
    lstrcpynW(buffer, u"abcdefgh", 4);
    EXPECT_EQ(std::u16string(buffer), u"abc");
    EXPECT_EQ(buffer[4], u'#');
    lstrcpynW(buffer, u"xy", 6);
    EXPECT_EQ(std::u16string(buffer), u"xy");
}

TEST(WideStrings, WcstokSplitsAndSkipsRunsOfDelimiters) {
    WCHAR text[] = u",Work,, Personal ,Holiday";
    std::vector<std::u16string> tokens;
    // The leading comma, doubled commas and spaces around a token are all skipped. wcstok keeps
    // its position between calls, so later calls pass nullptr.
    for (WCHAR* t = wcstok(text, u", "); t; t = wcstok(nullptr, u", ")) tokens.push_back(t);
    EXPECT_EQ(tokens, (std::vector<std::u16string>{u"Work", u"Personal", u"Holiday"}));
    // Once the text is exhausted, further calls keep returning nullptr.
    EXPECT_EQ(wcstok(nullptr, u","), nullptr);
}

TEST(WideStrings, WtolReadsSignedDecimalAndSaturates) {
    struct Row {
        const WCHAR* text;
        long expected;
    } rows[] = {
        {u"42", 42},   {u"  -17xyz", -17}, {u"+8", 8},   {u"", 0},
        {u"abc", 0},   {u"99999999999999999999", LONG_MAX},
        {u"-99999999999999999999", LONG_MIN},
    };
    // Leading blanks are skipped and parsing stops at the first non-digit. Text with no digits
    // gives 0, and out-of-range values saturate at LONG_MAX or LONG_MIN.
    for (const Row& row : rows) EXPECT_EQ(_wtol(row.text), row.expected);
    EXPECT_EQ(_wtoi(u"99999999999"), INT32_MAX) << "int is 32-bit on the device";
}

TEST(WideStrings, SearchAndCopy) {
    WCHAR buffer[32];
    wcscpy(buffer, u"Quillmark");
    wcscat(buffer, u", Inc.");
    EXPECT_EQ(std::u16string(buffer), u"Quillmark, Inc.");
    EXPECT_EQ(wcslen(buffer), 15u);
    EXPECT_EQ(lstrlenW(nullptr), 0);
    EXPECT_EQ(wcschr(buffer, u','), buffer + 9);
    // The terminator sits at index 15 and wcschr finds it there. wcsstr is case-sensitive, so
    // "inc" is not found.
    EXPECT_EQ(wcschr(buffer, u'\0'), buffer + 15);
    EXPECT_EQ(wcschr(buffer, u'z'), nullptr);
    EXPECT_EQ(wcsstr(buffer, u"Inc"), buffer + 11);
    EXPECT_EQ(wcsstr(buffer, u"inc"), nullptr);
    EXPECT_EQ(towupper(u'\u00E9'), u'\u00C9');
    EXPECT_EQ(towlower(u'Z'), u'z');
}

TEST(LocalMemory, ZeroInitAndReallocKeepContentAndZeroGrowth) {
    // LPTR asks for zero-filled memory.
    auto* block = static_cast<BYTE*>(LocalAlloc(LPTR, 8));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(block[i], 0);
    block[7] = 0xAB;
    // Growing with LMEM_ZEROINIT keeps the old bytes and zeroes the new ones. The block may move,
    // so the result replaces the pointer.
    block = static_cast<BYTE*>(LocalReAlloc(block, 64, LMEM_ZEROINIT));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[7], 0xAB);
    for (int i = 8; i < 64; ++i) EXPECT_EQ(block[i], 0);
    EXPECT_EQ(LocalSize(block), 64u);
    // LocalFree returns nullptr on success.
    EXPECT_EQ(LocalFree(block), nullptr);
}

}  // namespace
