// GetDateFormatW and GetTimeFormatW: argument checks, the picture to use,
// and the caller's buffer.
#include <bit>
#include <string>
#include <vector>

#include "nls/civil.h"
#include "nls/device_locale.h"
#include "nls/format_fields.h"
#include "nls/output.h"
#include "platform/kernel.h"

namespace {

// At most one of these may be given, and none of them together with an explicit format.
constexpr DWORD kDatePictureFlags = DATE_SHORTDATE | DATE_LONGDATE | DATE_YEARMONTH;
constexpr DWORD kTimeFlags = TIME_NOMINUTESORSECONDS | TIME_NOSECONDS | TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT;

// With no picture flag set, the short date picture is used.
const WCHAR* LocaleDatePicture(const nls::LocaleData& data, DWORD flags) {
    if (flags & DATE_LONGDATE) return data.longDate.c_str();
    if (flags & DATE_YEARMONTH) return data.yearMonth.c_str();
    return data.shortDate.c_str();
}

}  // namespace

int GetDateFormatW(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR out, int capacity) {
    // The output buffer is checked before the locale, so a bad buffer is reported even when the
    // locale is also bad.
    if (!nls::CheckOutput(out, capacity)) return 0;
    const nls::LocaleData* data = nls::ResolveLocale(locale);
    if (data == nullptr) return nls::Fail(ERROR_INVALID_PARAMETER);
    DWORD pictureFlags = flags & kDatePictureFlags;
    // DATE_SHORTDATE | DATE_LONGDATE has popcount 2 and fails. DATE_LONGDATE with a non-null
    // format also fails. LOCALE_NOUSEROVERRIDE is accepted and has no other effect here.
    if ((flags & ~(kDatePictureFlags | LOCALE_NOUSEROVERRIDE)) != 0 || std::popcount(pictureFlags) > 1 ||
        (format != nullptr && pictureFlags != 0)) {
        return nls::Fail(ERROR_INVALID_FLAGS);
    }
    SYSTEMTIME now;
    // A null date means the current local time.
    if (date == nullptr) {
        GetLocalTime(&now);
        date = &now;
    }
    if (!nls::IsValidDate(*date)) return nls::Fail(ERROR_INVALID_PARAMETER);
    // Reused per thread: formatting allocates nothing once warm.
    thread_local std::u16string text;
    text.clear();
    nls::FormatDate(text, *data, format != nullptr ? format : LocaleDatePicture(*data, flags), *date);
    return nls::CopyResult(text, out, capacity);
}

int GetTimeFormatW(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR out, int capacity) {
    if (!nls::CheckOutput(out, capacity)) return 0;
    const nls::LocaleData* data = nls::ResolveLocale(locale);
    if (data == nullptr) return nls::Fail(ERROR_INVALID_PARAMETER);
    if ((flags & ~(kTimeFlags | LOCALE_NOUSEROVERRIDE)) != 0) return nls::Fail(ERROR_INVALID_FLAGS);
    SYSTEMTIME now;
    if (time == nullptr) {
        GetLocalTime(&now);
        time = &now;
    }
    if (!nls::IsValidTime(*time)) return nls::Fail(ERROR_INVALID_PARAMETER);
    // Both buffers are kept per thread. TimeTokens clears the token list before refilling it.
    thread_local std::vector<nls::PictureToken> tokens;
    thread_local std::u16string text;
    // The flags are applied while tokenizing: fields they drop never reach FormatTime.
    nls::TimeTokens(tokens, format != nullptr ? format : data->timeFormat.c_str(), flags);
    text.clear();
    nls::FormatTime(text, *data, tokens, *time);
    return nls::CopyResult(text, out, capacity);
}
