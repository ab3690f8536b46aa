// The date and time picture formatter: any picture, flags, date fields and
// locale, with buffers of every capacity. The size a capacity-0 call asks for
// must be exactly what a full call writes, and a short buffer either holds
// the whole text or gets 0; ASan guards the buffer's end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_device.h"
#include "fuzz/fuzz_input.h"
#include "platform/nls.h"

namespace {

enum InputMode : std::uint8_t {
    kNoPicture = 1,   // the locale's own picture, picked by the flags
    kNoDate = 2,      // the current time
    kUtf16Text = 4,   // the picture as UTF-16 units; else one unit per byte
    kTimeFormat = 8,  // GetTimeFormatW; else GetDateFormatW
};

const LCID kLocales[] = {LOCALE_USER_DEFAULT, 0x0409, 0x0407, 0x040C, 0x0411, 0x0401, 0x040D, 0x0804};

using Formatter = int (*)(LCID, DWORD, const SYSTEMTIME*, LPCWSTR, LPWSTR, int);

void Check(bool condition) {
    if (!condition) std::abort();
}

void FormatEveryWay(Formatter format, LCID locale, DWORD flags, const SYSTEMTIME* date, LPCWSTR picture,
                    int shortCapacity) {
    const int needed = format(locale, flags, date, picture, nullptr, 0);
    if (needed == 0) return;
    Check(needed > 0);
    std::vector<WCHAR> full(static_cast<std::size_t>(needed));
    Check(format(locale, flags, date, picture, full.data(), needed) == needed);
    Check(full[static_cast<std::size_t>(needed) - 1] == 0);
    std::vector<WCHAR> small(static_cast<std::size_t>(shortCapacity));
    const int written = format(locale, flags, date, picture, small.data(), shortCapacity);
    Check(written == (shortCapacity >= needed ? needed : 0));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzDeviceRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const auto mode = input.Take<std::uint8_t>();
    const LCID locale = kLocales[input.Take<std::uint8_t>() % std::size(kLocales)];
    const auto flags = input.Take<DWORD>();
    const auto date = input.Take<SYSTEMTIME>();
    const int shortCapacity = 1 + input.Take<std::uint8_t>() % 64;
    std::u16string picture;
    if (mode & kUtf16Text) {
        picture = input.RestAsUtf16();
    } else {
        for (unsigned char c : input.Rest()) picture.push_back(c);
    }
    const Formatter format = (mode & kTimeFormat) ? GetTimeFormatW : GetDateFormatW;
    LPCWSTR pictureOrNull = (mode & kNoPicture) ? nullptr : picture.c_str();
    if (mode & kNoDate) {
        // The clock moves between calls, so only one call is checked.
        std::vector<WCHAR> out(static_cast<std::size_t>(shortCapacity));
        Check(format(locale, flags, nullptr, pictureOrNull, out.data(), shortCapacity) <= shortCapacity);
        return 0;
    }
    FormatEveryWay(format, locale, flags, &date, pictureOrNull, shortCapacity);
    return 0;
}
