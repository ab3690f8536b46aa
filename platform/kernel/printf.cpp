// The wsprintfW family: one formatter writing into a bounded sink, so no
// conversion can write past the caller's capacity.
#include <cstdint>
#include <cstring>

#include "platform/kernel.h"

namespace {

// Buffer size the wsprintfW calls assume for the caller's output, and also the limit on one
// converted narrow string.
constexpr size_t kWsprintfCapacity = 1024;

// Collects output while always keeping one slot free for the terminator; characters beyond that
// are dropped and only remembered as a cut.
class Sink {
public:
    Sink(LPWSTR out, size_t capacity) : out_(out), capacity_(capacity) {}
    void Put(WCHAR c) {
        // With capacity 4 at most three characters are stored and a fourth Put sets cut_ instead;
        // capacity 0 stores nothing.
        if (length_ + 1 < capacity_) {
            out_[length_++] = c;
        } else {
            cut_ = true;
        }
    }
    void Repeat(WCHAR c, int count) {
        for (int i = 0; i < count; ++i) Put(c);
    }
    size_t Finish() {
        // length_ never exceeds capacity_ - 1, so this write stays in bounds; with zero capacity
        // no terminator is written.
        if (capacity_ > 0) out_[length_] = 0;
        return length_;
    }
    bool cut() const { return cut_; }

private:
    LPWSTR out_;
    size_t capacity_;
    size_t length_ = 0;
    bool cut_ = false;
};

enum class Size { Default, Short, Long64 };

struct FieldFormat {
    bool left = false, zero = false, plus = false, space = false, alternate = false;
    int width = 0;
    int precision = -1;  // -1: none given
    Size size = Size::Default;
    bool narrowText = false;  // 'h' or %S / %C: the argument is char text
    bool wideText = false;    // 'l' or 'w': WCHAR text, overriding %S
};

// Pads `body` (already converted to UTF-16) to the field width.
void Emit(Sink& sink, const FieldFormat& field, const WCHAR* body, int length) {
    // Width and length are both counted in UTF-16 units; a body longer than the width gets no
    // padding and is not shortened.
    int pad = field.width > length ? field.width - length : 0;
    if (!field.left) sink.Repeat(u' ', pad);
    for (int i = 0; i < length; ++i) sink.Put(body[i]);
    if (field.left) sink.Repeat(u' ', pad);
}

// Takes the absolute value and the sign separately, so callers never negate here; base is 16 for x
// and X, 8 for o, and 10 otherwise.
void EmitInteger(Sink& sink, const FieldFormat& field, char conversion, std::uint64_t magnitude, bool negative) {
    WCHAR digits[32];
    int count = 0;
    unsigned base = (conversion == 'x' || conversion == 'X') ? 16 : (conversion == 'o' ? 8 : 10);
    const char* alphabet = conversion == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    // Digits come out least significant first and are printed back to front at the end; 32 slots
    // cover the 22 octal digits a 64-bit value can need.
    for (std::uint64_t v = magnitude; v; v /= base) digits[count++] = static_cast<WCHAR>(alphabet[v % base]);
    // Zero makes the loop produce no digits, so one '0' is added, except under an explicit
    // precision of 0, where zero prints as padding only.
    if (magnitude == 0 && field.precision != 0) digits[count++] = u'0';

    WCHAR prefix[3];
    int prefixLength = 0;
    if (negative) prefix[prefixLength++] = u'-';
    else if (field.plus && (conversion == 'd' || conversion == 'i')) prefix[prefixLength++] = u'+';
    else if (field.space && (conversion == 'd' || conversion == 'i')) prefix[prefixLength++] = u' ';
    // Only hex gets a prefix, 0x or 0X following the conversion's case, and never for zero.
    if (field.alternate && magnitude != 0 && base == 16) {
        prefix[prefixLength++] = u'0';
        prefix[prefixLength++] = static_cast<WCHAR>(conversion);
    }
    int zeros = field.precision > count ? field.precision - count : 0;
    int length = prefixLength + zeros + count;
    int pad = field.width > length ? field.width - length : 0;
    // '0' pads after the sign, and only when no precision is given.
    bool zeroPad = field.zero && !field.left && field.precision < 0;
    // Example %08d of -42: two digits plus the sign give length 3, so pad 5 becomes five zeros and
    // the output is -0000042; %08.3d keeps the spaces and gives "    -042".
    if (zeroPad) {
        zeros += pad;
        pad = 0;
    }
    if (!field.left) sink.Repeat(u' ', pad);
    for (int i = 0; i < prefixLength; ++i) sink.Put(prefix[i]);
    sink.Repeat(u'0', zeros);
    while (count > 0) sink.Put(digits[--count]);
    if (field.left) sink.Repeat(u' ', pad);
}

// Decodes one UTF-8 sequence; malformed input gives U+FFFD for one byte.
char32_t NextUtf8(const unsigned char*& p) {
    unsigned char lead = *p++;
    if (lead < 0x80) return lead;
    // The lead byte sets the count of continuation bytes; 0x80 to 0xC1 cannot start a sequence and
    // give -1.
    int extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the lead's payload bits (0x1F, 0x0F or 0x07). Example: C3 A9 gives (0x03 << 6) | 0x29
    // = 0xE9.
    char32_t c = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        // A terminator fails this test too, so decoding never reads past the string; p has moved
        // past the lead only, and the next byte is read again as a lead.
        if ((p[i] & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (p[i] & 0x3F);
    }
    p += extra;
    return c;
}

void EmitNarrowString(Sink& sink, const FieldFormat& field, const char* text) {
    // Measured first so the field width counts UTF-16 units.
    WCHAR converted[kWsprintfCapacity];
    int length = 0;
    auto p = reinterpret_cast<const unsigned char*>(text);
    // Stops at the terminator, one unit short of the buffer, or at the precision, which counts
    // UTF-16 units rather than bytes.
    while (*p && length < static_cast<int>(kWsprintfCapacity) - 1 && (field.precision < 0 || length < field.precision)) {
        char32_t c = NextUtf8(p);
        // Characters above the BMP become a surrogate pair and are dropped whole when the pair
        // would not fit; U+1F600 gives 0xD83D 0xDE00.
        if (c > 0xFFFF) {
            if (length + 2 > static_cast<int>(kWsprintfCapacity) - 1) break;
            if (field.precision >= 0 && length + 2 > field.precision) break;
            c -= 0x10000;
            converted[length++] = static_cast<WCHAR>(0xD800 + (c >> 10));
            converted[length++] = static_cast<WCHAR>(0xDC00 + (c & 0x3FF));
        } else {
            converted[length++] = static_cast<WCHAR>(c);
        }
    }
    Emit(sink, field, converted, length);
}

void EmitWideString(Sink& sink, const FieldFormat& field, LPCWSTR text) {
    int length = 0;
    while (text[length] && (field.precision < 0 || length < field.precision)) ++length;
    Emit(sink, field, text, length);
}

// Consumes int arguments for each '*' and returns a pointer to the conversion character, which may
// be the terminator.
LPCWSTR ParseSpec(LPCWSTR f, FieldFormat& field, va_list& args) {
    for (;; ++f) {
        if (*f == u'-') field.left = true;
        else if (*f == u'0') field.zero = true;
        else if (*f == u'+') field.plus = true;
        else if (*f == u' ') field.space = true;
        else if (*f == u'#') field.alternate = true;
        else break;
    }
    if (*f == u'*') {
        field.width = va_arg(args, int);
        // A negative '*' width means left alignment at its absolute value.
        if (field.width < 0) {
            field.left = true;
            field.width = -field.width;
        }
        ++f;
    }
    for (; *f >= u'0' && *f <= u'9'; ++f) field.width = field.width * 10 + (*f - u'0');
    if (*f == u'.') {
        ++f;
        // A '.' with no digits means precision 0; a negative '*' precision counts as none given.
        field.precision = 0;
        if (*f == u'*') {
            field.precision = va_arg(args, int);
            if (field.precision < 0) field.precision = -1;
            ++f;
        }
        for (; *f >= u'0' && *f <= u'9'; ++f) field.precision = field.precision * 10 + (*f - u'0');
    }
    // 'h' marks both short integers and char text; the conversion decides which applies.
    if (*f == u'h') {
        field.narrowText = true;
        field.size = Size::Short;
        ++f;
    } else if (f[0] == u'l' && f[1] == u'l') {
        field.size = Size::Long64;
        f += 2;
    } else if (f[0] == u'I' && f[1] == u'6' && f[2] == u'4') {
        field.size = Size::Long64;
        f += 3;
    } else if (*f == u'l' || *f == u'w') {
        field.wideText = true;
        ++f;
    }
    return f;
}

void Convert(Sink& sink, FieldFormat& field, WCHAR conversion, va_list& args) {
    switch (conversion) {
        case u'd':
        case u'i': {
            // Default and Short read an int, the promoted variadic type, and Short then truncates
            // it to short.
            std::int64_t v = field.size == Size::Long64 ? va_arg(args, long long) : va_arg(args, int);
            if (field.size == Size::Short) v = static_cast<short>(v);
            // Negating in unsigned arithmetic gives the magnitude even for the most negative
            // 64-bit value.
            std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
            EmitInteger(sink, field, 'd', magnitude, v < 0);
            return;
        }
        case u'u':
        case u'x':
        case u'X':
        case u'o': {
            std::uint64_t v = field.size == Size::Long64 ? va_arg(args, unsigned long long) : va_arg(args, unsigned);
            if (field.size == Size::Short) v = static_cast<unsigned short>(v);
            EmitInteger(sink, field, static_cast<char>(conversion), v, false);
            return;
        }
        case u'c':
        case u'C': {
            int v = va_arg(args, int);
            // %C or 'h' selects a char argument, 'l' or 'w' force a WCHAR; a char is widened as an
            // unsigned byte with no code-page conversion.
            bool narrow = (conversion == u'C' || field.narrowText) && !field.wideText;
            WCHAR c = narrow ? static_cast<WCHAR>(static_cast<unsigned char>(v)) : static_cast<WCHAR>(v);
            Emit(sink, field, &c, 1);
            return;
        }
        case u's':
        case u'S': {
            bool narrow = (conversion == u'S' || field.narrowText) && !field.wideText;
            if (narrow) {
                const char* text = va_arg(args, const char*);
                EmitNarrowString(sink, field, text ? text : "(null)");
            } else {
                LPCWSTR text = va_arg(args, LPCWSTR);
                EmitWideString(sink, field, text ? text : u"(null)");
            }
            return;
        }
        default:  // '%' and unknown conversions print the character itself
            sink.Put(conversion);
    }
}

// Returns the length written, or -1 when the output was cut.
int Format(LPWSTR out, size_t capacity, LPCWSTR format, va_list args) {
    Sink sink(out, capacity);
    va_list local;
    // The copy lets ParseSpec and Convert advance through the arguments by reference without
    // consuming the caller's list.
    va_copy(local, args);
    for (LPCWSTR f = format; *f;) {
        if (*f != u'%') {
            sink.Put(*f++);
            continue;
        }
        FieldFormat field;
        f = ParseSpec(f + 1, field, local);
        // A format ending in a lone '%' or an unfinished spec emits nothing for it.
        if (!*f) break;
        Convert(sink, field, *f++, local);
    }
    va_end(local);
    size_t length = sink.Finish();
    // The terminator is written even when cut, so a cut buffer still holds a terminated prefix.
    return sink.cut() ? -1 : static_cast<int>(length);
}

}  // namespace

int wvsprintfW(LPWSTR out, LPCWSTR format, va_list args) {
    if (!out || !format) return 0;
    int written = Format(out, kWsprintfCapacity, format, args);
    // A cut output reports the characters actually stored, capacity minus one, instead of -1.
    return written < 0 ? static_cast<int>(kWsprintfCapacity - 1) : written;
}

int wsprintfW(LPWSTR out, LPCWSTR format, ...) {
    va_list args;
    va_start(args, format);
    int written = wvsprintfW(out, format, args);
    va_end(args);
    return written;
}

int _snwprintf(LPWSTR out, size_t capacity, LPCWSTR format, ...) {
    // Unlike wvsprintfW, returns -1 for null pointers and for a cut output.
    if (!out || !format) return -1;
    va_list args;
    va_start(args, format);
    int written = Format(out, capacity, format, args);
    va_end(args);
    return written;
}
