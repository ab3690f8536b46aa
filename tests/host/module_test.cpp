// The module as the Today host sees it: loaded by path, two exports found by
// ordinal, its pictures described, its class gone after unload.
#include <elf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/host_fixture.h"
#include "platform/kernel.h"
#include "platform/today.h"
#include "platform/today_probe.h"
#include "platform/window.h"
#include "platform/window_host.h"

namespace {

// Each char becomes one char16_t, so only ASCII text comes through unchanged.
std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

const std::u16string kModulePath = Widen(DAYBRITE_PLUGIN_MODULE_PATH);

// Names of the symbols a loader could bind to: defined, global or weak, and
// of default visibility.
std::set<std::string> ExportedSymbols(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::set<std::string> names;
    // A file shorter than an ELF64 header gives an empty set, which fails the export test.
    if (bytes.size() < sizeof(Elf64_Ehdr)) return names;
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(bytes.data());
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(bytes.data() + header->e_shoff);
    for (int s = 0; s < header->e_shnum; ++s) {
        // Only the dynamic symbol table is searched, since that is what a loader binds against;
        // its sh_link names the section holding the symbol names.
        if (sections[s].sh_type != SHT_DYNSYM) continue;
        const char* strings = bytes.data() + sections[sections[s].sh_link].sh_offset;
        const auto* symbols = reinterpret_cast<const Elf64_Sym*>(bytes.data() + sections[s].sh_offset);
        size_t count = sections[s].sh_size / sizeof(Elf64_Sym);
        for (size_t i = 0; i < count; ++i) {
            const Elf64_Sym& symbol = symbols[i];
            int binding = ELF64_ST_BIND(symbol.st_info);
            bool global = binding == STB_GLOBAL || binding == STB_WEAK;
            // Undefined entries are imports, and local symbols cannot be bound from outside, so
            // neither counts as an export.
            if (symbol.st_shndx == SHN_UNDEF || !global) continue;
            if (ELF64_ST_VISIBILITY(symbol.st_other) != STV_DEFAULT) continue;
            names.insert(strings + symbol.st_name);
        }
    }
    return names;
}

// Width and height from the first line of an XPM picture ("w h colours 1").
std::pair<int, int> XpmSize(const ModuleImage& image) {
    // The first string holds the values line; "64 21 ..." yields 64 and 21, and an unparsable line
    // leaves both at 0.
    std::istringstream values(image.xpm[0]);
    int width = 0;
    int height = 0;
    values >> width >> height;
    return {width, height};
}

// A linear search that returns nullptr when no picture has the id.
const ModuleImage* FindImage(const ModuleImage* images, UINT count, UINT id) {
    for (UINT i = 0; i < count; ++i) {
        if (images[i].id == id) return &images[i];
    }
    return nullptr;
}

class HostModule : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        module_ = LoadLibraryW(kModulePath.c_str());
        ASSERT_NE(module_, nullptr) << DAYBRITE_PLUGIN_MODULE_PATH;
    }
    void TearDown() override {
        if (module_) FreeLibrary(module_);
        HostTest::TearDown();
    }
    HMODULE module_ = nullptr;
};

// The sets must be equal, so any further exported name makes this test fail.
TEST(HostModuleFile, ExportsOnlyItsTwoEntryPoints) {
    EXPECT_EQ(ExportedSymbols(DAYBRITE_PLUGIN_MODULE_PATH),
              (std::set<std::string>{"CustomItemOptionsDlgProc", "InitializeCustomItem"}));
}

TEST_F(HostModule, FindsEntryPointsByOrdinalAsByName) {
    FARPROC initialize = GetProcAddressW(module_, MAKEINTRESOURCEW(ORDINAL_INITIALIZECUSTOMITEM));
    FARPROC options = GetProcAddressW(module_, MAKEINTRESOURCEW(ORDINAL_CUSTOMITEMOPTIONSDLGPROC));
    ASSERT_NE(initialize, nullptr);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(initialize, GetProcAddressW(module_, u"InitializeCustomItem"));
    EXPECT_EQ(options, GetProcAddressW(module_, u"CustomItemOptionsDlgProc"));
    EXPECT_NE(initialize, options);
    // Neither an unknown ordinal nor an internal name may resolve, so only the two entry points
    // are reachable.
    EXPECT_EQ(GetProcAddressW(module_, MAKEINTRESOURCEW(242)), nullptr);
    EXPECT_EQ(GetProcAddressW(module_, u"PluginWindowProc"), nullptr);
}

TEST_F(HostModule, DescribesEachPictureAtItsSize) {
    const ModuleDescriptor* descriptor = GetModuleDescriptor(module_);
    ASSERT_NE(descriptor, nullptr);
    struct Row {
        UINT id;
        bool icon;
        int width;
        int height;
    };
    // Strip widths follow from the counts: 2 x 32 = 64, 16 x 20 = 320, 13 x 9 = 117.
    const Row rows[] = {
        {132, false, 64, 21},   // two drag images of 32 x 21
        {138, false, 320, 19},  // sixteen header images of 20
        {131, false, 117, 12},  // thirteen status icons of 9
        {130, false, 117, 12},
        {143, false, 117, 12},
        {112, false, 8, 8},
        {144, false, 8, 8},
        {149, true, 16, 16},
        {150, true, 16, 16},
        {151, true, 16, 16},
        {155, true, 16, 16},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << (row.icon ? "icon " : "bitmap ") << row.id);
        const ModuleImage* image = row.icon ? FindImage(descriptor->icons, descriptor->iconCount, row.id)
                                            : FindImage(descriptor->bitmaps, descriptor->bitmapCount, row.id);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(XpmSize(*image), std::make_pair(row.width, row.height));
        // Header line, colours, then one line per pixel row.
        EXPECT_GT(image->lineCount, static_cast<UINT>(row.height));
    }
    WCHAR text[64];
    // String 73 must load from the module itself.
    EXPECT_GT(LoadStringW(module_, 73, text, 64), 0) << "the string table is part of the module";
}

TEST_F(HostModule, CreatesItsWindowAndUnregistersItsClassAtUnload) {
    auto initialize = reinterpret_cast<PFNCUSTOMINITIALIZEITEM>(
        GetProcAddressW(module_, MAKEINTRESOURCEW(ORDINAL_INITIALIZECUSTOMITEM)));
    ASSERT_NE(initialize, nullptr);
    HWND window = initialize(&item_, today_);
    ASSERT_NE(window, nullptr);
    WCHAR className[64];
    GetClassNameW(window, className, 64);
    EXPECT_EQ(std::u16string(className), u"DaybritePlugInClass");
    EXPECT_NE(GetTodayItemProbe(module_), nullptr);

    using DialogProc = BOOL (*)(HWND, UINT, WPARAM, LPARAM);
    auto options = reinterpret_cast<DialogProc>(
        GetProcAddressW(module_, MAKEINTRESOURCEW(ORDINAL_CUSTOMITEMOPTIONSDLGPROC)));
    // Called with a null window: the dialog procedure must return FALSE for WM_INITDIALOG.
    EXPECT_EQ(options(nullptr, WM_INITDIALOG, 0, 0), FALSE);

    DestroyWindow(window);
    RunUntilIdle();
    // The handle is kept so the module can still be queried after unload; module_ is cleared so
    // TearDown does not free it a second time.
    HINSTANCE instance = module_;
    ASSERT_TRUE(FreeLibrary(module_));
    module_ = nullptr;
    WNDCLASSW info{};
    // After the unload, the class, the probe and the descriptor must all be gone for the old
    // instance handle.
    EXPECT_FALSE(GetClassInfoW(instance, u"DaybritePlugInClass", &info));
    EXPECT_EQ(GetTodayItemProbe(instance), nullptr);
    EXPECT_EQ(GetModuleDescriptor(instance), nullptr);
}

}  // namespace
