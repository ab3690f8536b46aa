// The restriction parser: the first byte picks the folder and how the text is
// read (UTF-16 units as they stand, or one unit per byte, so plain seeds
// stay readable); a tree that parses is evaluated and bounded too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_device.h"
#include "fuzz/fuzz_input.h"
#include "poom/restriction.h"

namespace {

using daybrite::poom::FolderKind;

constexpr std::uint8_t kUtf16Bit = 0x80;

std::u16string Widen(const std::string& bytes) {
    std::u16string text;
    for (unsigned char c : bytes) text.push_back(c);
    return text;
}

daybrite::poom::ItemData SampleItem(FolderKind folder) {
    switch (folder) {
    case FolderKind::Tasks:
        return daybrite::poom::TaskData{};
    case FolderKind::Contacts:
        return daybrite::poom::ContactData{};
    default:
        return daybrite::poom::AppointmentData{};
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzDeviceRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const auto mode = input.Take<std::uint8_t>();
    const auto folder = static_cast<FolderKind>((mode & 0x7F) % 3);
    const std::u16string text = (mode & kUtf16Bit) ? input.RestAsUtf16() : Widen(input.Rest());
    const daybrite::poom::ParseResult parsed = daybrite::poom::ParseRestriction(text, folder);
    if (!parsed.tree) return 0;
    daybrite::poom::Matches(*parsed.tree, SampleItem(folder));
    if (folder == FolderKind::Calendar) daybrite::poom::AppointmentWindow(*parsed.tree);
    return 0;
}
