// UTF-16 string helpers over char16_t. Case-insensitive comparisons fold
// each code unit with towlower (Unicode simple case mapping of the BMP),
// which is how the device compares names.
#include <unicode/uchar.h>

#include <climits>

#include "platform/kernel.h"

namespace {
int Sign(int v) { return (v > 0) - (v < 0); }
}  // namespace

WCHAR towupper(WCHAR c) {
    // Surrogate halves map to themselves; u_toupper of a lone half does too.
    UChar32 mapped = u_toupper(c);
    return mapped <= 0xFFFF ? static_cast<WCHAR>(mapped) : c;
}

WCHAR towlower(WCHAR c) {
    UChar32 mapped = u_tolower(c);
    return mapped <= 0xFFFF ? static_cast<WCHAR>(mapped) : c;
}

size_t wcslen(LPCWSTR s) {
    size_t n = 0;
    while (s[n]) ++n;
    return n;
}

int wcscmp(LPCWSTR a, LPCWSTR b) { return wcsncmp(a, b, SIZE_MAX); }

int wcsncmp(LPCWSTR a, LPCWSTR b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
        if (!a[i]) return 0;
    }
    return 0;
}

int _wcsicmp(LPCWSTR a, LPCWSTR b) { return _wcsnicmp(a, b, SIZE_MAX); }

int _wcsnicmp(LPCWSTR a, LPCWSTR b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        WCHAR ca = towlower(a[i]);
        WCHAR cb = towlower(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (!ca) return 0;
    }
    return 0;
}

LPWSTR wcscpy(LPWSTR dst, LPCWSTR src) {
    LPWSTR out = dst;
    while ((*out++ = *src++)) {
    }
    return dst;
}

// As in C: pads with zeros, and leaves dst unterminated when src is n or longer.
LPWSTR wcsncpy(LPWSTR dst, LPCWSTR src, size_t n) {
    size_t i = 0;
    for (; i < n && src[i]; ++i) dst[i] = src[i];
    for (; i < n; ++i) dst[i] = 0;
    return dst;
}

LPWSTR wcscat(LPWSTR dst, LPCWSTR src) {
    wcscpy(dst + wcslen(dst), src);
    return dst;
}

LPCWSTR wcschr(LPCWSTR s, WCHAR c) {
    for (;; ++s) {
        if (*s == c) return s;
        if (!*s) return nullptr;
    }
}

LPWSTR wcschr(LPWSTR s, WCHAR c) { return const_cast<LPWSTR>(wcschr(static_cast<LPCWSTR>(s), c)); }

LPWSTR wcsstr(LPWSTR s, LPCWSTR needle) {
    size_t n = wcslen(needle);
    if (n == 0) return s;
    for (; *s; ++s)
        if (wcsncmp(s, needle, n) == 0) return s;
    return nullptr;
}

LPWSTR wcstok(LPWSTR s, LPCWSTR delimiters) {
    thread_local LPWSTR next = nullptr;
    if (s) next = s;
    if (!next) return nullptr;
    while (*next && wcschr(delimiters, *next)) ++next;
    if (!*next) {
        next = nullptr;
        return nullptr;
    }
    LPWSTR token = next;
    while (*next && !wcschr(delimiters, *next)) ++next;
    if (*next) {
        *next++ = 0;
    } else {
        next = nullptr;
    }
    return token;
}

// Leading white space, an optional sign, decimal digits; saturates at the
// range of long instead of overflowing.
long _wtol(LPCWSTR s) {
    while (*s == u' ' || (*s >= u'\t' && *s <= u'\r')) ++s;
    bool negative = *s == u'-';
    if (*s == u'-' || *s == u'+') ++s;
    unsigned long magnitude = 0;
    const unsigned long limit = negative ? static_cast<unsigned long>(LONG_MAX) + 1 : LONG_MAX;
    for (; *s >= u'0' && *s <= u'9'; ++s) {
        unsigned digit = *s - u'0';
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (!negative) return static_cast<long>(magnitude);
    return magnitude == static_cast<unsigned long>(LONG_MAX) + 1 ? LONG_MIN : -static_cast<long>(magnitude);
}

// The device's int and long are both 32-bit.
int _wtoi(LPCWSTR s) {
    long v = _wtol(s);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

int lstrlenW(LPCWSTR s) { return s ? static_cast<int>(wcslen(s)) : 0; }

LPWSTR lstrcpyW(LPWSTR dst, LPCWSTR src) { return wcscpy(dst, src); }

// Copies at most capacity - 1 characters and always terminates.
LPWSTR lstrcpynW(LPWSTR dst, LPCWSTR src, int capacity) {
    if (!dst || capacity <= 0) return dst;
    int i = 0;
    for (; i < capacity - 1 && src && src[i]; ++i) dst[i] = src[i];
    dst[i] = 0;
    return dst;
}

int lstrcmpW(LPCWSTR a, LPCWSTR b) { return Sign(wcscmp(a ? a : u"", b ? b : u"")); }
int lstrcmpiW(LPCWSTR a, LPCWSTR b) { return Sign(_wcsicmp(a ? a : u"", b ? b : u"")); }
