// Small wrappers that turn the buffer calls into strings for assertions.
#pragma once

#include <string>
#include <string_view>

#include "platform/nls.h"

// For failure messages.
inline std::string Utf8(std::u16string_view text) {
    // Each UTF-16 unit is encoded on its own into one, two or three UTF-8 bytes according to its
    // value. For example, u'ä' (0xE4) is below 0x800, so it becomes 0xC0|(0xE4>>6) = 0xC3, then
    // 0x80|(0xE4&0x3F) = 0xA4.
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

inline SYSTEMTIME MakeTime(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0) {
    // Value-initialized, so wDayOfWeek and wMilliseconds stay 0, and any omitted time fields give
    // midnight.
    SYSTEMTIME t{};
    t.wYear = year;
    t.wMonth = month;
    t.wDay = day;
    t.wHour = hour;
    t.wMinute = minute;
    t.wSecond = second;
    return t;
}

inline std::u16string LocaleText(LCID locale, LCTYPE type) {
    WCHAR buffer[128];
    // Any zero return, including a text too long for the 128 units, becomes the "<failed>" marker
    // rather than a partial string. A broken call then shows up as a plain mismatch in the
    // assertion.
    return GetLocaleInfoW(locale, type, buffer, 128) > 0 ? std::u16string(buffer) : u"<failed>";
}

inline std::u16string DateText(LCID locale, DWORD flags, const SYSTEMTIME& date, LPCWSTR picture) {
    WCHAR buffer[128];
    // The date and time helpers follow the same rule; a null picture asks for the locale's default
    // form.
    return GetDateFormatW(locale, flags, &date, picture, buffer, 128) > 0 ? std::u16string(buffer) : u"<failed>";
}

inline std::u16string TimeText(LCID locale, DWORD flags, const SYSTEMTIME& time, LPCWSTR picture) {
    WCHAR buffer[128];
    return GetTimeFormatW(locale, flags, &time, picture, buffer, 128) > 0 ? std::u16string(buffer) : u"<failed>";
}
