// The store's own UTF conversions against ICU's, which they replaced: the
// same text for well-formed input, the same U+FFFD replacements for damage.
#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include <random>
#include <string>

#include "pim/utf.h"

namespace {

// Asks ICU for UTF-16 with U+FFFD for each ill-formed part. One output unit per input byte
// suffices, since a four-byte character gives two units and every other case gives at most one
// unit per byte.
std::u16string IcuFromUtf8(const std::string& text) {
    std::u16string out(text.size(), u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                         static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    out.resize(static_cast<size_t>(length));
    return out;
}

// Three bytes per UTF-16 unit is the most needed: a surrogate pair gives four bytes for two units,
// and a lone surrogate becomes U+FFFD, which takes three bytes.
std::string IcuToUtf8(const std::u16string& text) {
    std::string out(text.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                       static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    out.resize(static_cast<size_t>(length));
    return out;
}

TEST(Utf, Utf8ReadsLikeIcu) {
    // The explicit length keeps the embedded NUL in the string. Each malformed case must match ICU
    // in both the count and the place of every U+FFFD.
    const std::string cases[] = {
        "",
        "plain ASCII",
        "Ärger über Straße",
        "\xE2\x82\xAC and \xF0\x9F\x8E\x82",         // a three- and a four-byte character
        std::string("nul\0inside", 10),
        "\xC0\xAF overlong slash",                   // C0 is never a lead byte
        "\xE0\x80\xAF overlong three",               // E0 must be followed by A0..BF
        "\xED\xA0\x80 a surrogate",                  // ED must be followed by 80..9F
        "\xF4\x90\x80\x80 past U+10FFFF",            // F4 must be followed by 80..8F
        "\xF5\x80 never a lead",
        "\xE2\x82 cut short",
        "\xF0\x9F\x8E cut short before the end",
        "trailing lead \xE2",
        "\x80\xBF lone continuations",
        "\xE2\x82\xE2\x82\xAC a cut sequence then a whole one",
    };
    for (const auto& text : cases) EXPECT_EQ(pim::Utf8ToUtf16(text), IcuFromUtf8(text)) << text;
}

TEST(Utf, RandomBytesReadLikeIcu) {
    // A fixed seed keeps the 20000 inputs the same on every run, so a failing round number can be
    // reproduced.
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> byte(0, 255), length(0, 24);
    for (int round = 0; round < 20000; ++round) {
        std::string text(static_cast<size_t>(length(random)), '\0');
        // Every third round sets the high bit of each byte, giving text made only of lead and
        // continuation bytes.
        for (char& c : text) c = static_cast<char>(byte(random) | (round % 3 == 0 ? 0x80 : 0));
        ASSERT_EQ(pim::Utf8ToUtf16(text), IcuFromUtf8(text)) << "round " << round;
    }
}

TEST(Utf, Utf16WritesLikeIcu) {
    // Covers a lone high surrogate, a lone low surrogate, a high surrogate at the end and a
    // low-high pair, each of which must be replaced as ICU replaces it.
    const std::u16string cases[] = {
        u"",
        u"Ärger über Straße",
        u"\u20AC and \U0001F382",
        std::u16string(1, char16_t(0xD83C)) + u" lone high surrogate",
        std::u16string(1, char16_t(0xDF82)) + u" lone low surrogate",
        u"high at the end " + std::u16string(1, char16_t(0xD83C)),
        std::u16string{char16_t(0xDF82), char16_t(0xD83C)} + u" pair in the wrong order",
    };
    for (const auto& text : cases) EXPECT_EQ(pim::Utf16ToUtf8(text), IcuToUtf8(text));
}

}  // namespace
