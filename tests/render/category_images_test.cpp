// Category images: the folder, which files become images (only 9 x 12
// bitmaps, only names that stay inside the folder), and drawing up to five
// of a line's images.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/device_store.h"
#include "pim/pim_store.h"
#include "platform/gdi.h"
#include "platform/imagelist.h"
#include "platform/kernel.h"
#include "platform/registry.h"
#include "plugin/agenda/category_filter.h"
#include "plugin/render/category_images.h"
#include "plugin/settings/settings_store.h"
#include "render/render_fixture.h"
#include "support/memory_canvas.h"

namespace {

// Tests category images on a device file system backed by host files. Helpers write hand-built BMP
// files under the device's documents folder, set the folder's registry value, and map category
// names to indexes. The fixture destroys the global category image list after each test so lists
// do not leak between tests. The tests cover choosing the folder, which files load as images, how
// many images a line draws and how the text shifts past them, and the image on the filter button.
constexpr COLORREF kInk = RGB(0x20, 0x40, 0xC0);
constexpr char16_t kDefaultFolder[] = u"\\My Documents\\DaybriteCategoryImages";

// Fails the current test, without aborting it, if the device path cannot be mapped to a host path
// that fits 1024 bytes.
std::string HostPath(const std::u16string& devicePath) {
    char path[1024];
    EXPECT_TRUE(DevicePathToHostPath(devicePath.c_str(), path, sizeof(path)));
    return path;
}

// An uncompressed 24-bit BMP: `ink` with a green (transparent) first column.
std::vector<unsigned char> Bmp(int width, int height) {
    // BMP rows are padded to a multiple of four bytes. For a width of 9, 27 bytes round up to 28,
    // so 9 × 12 gives 336 pixel bytes.
    const int stride = (width * 3 + 3) & ~3;
    const int pixelBytes = stride * height;
    // 54 bytes cover the 14-byte file header and the 40-byte info header, so a 9 × 12 file is 390
    // bytes.
    std::vector<unsigned char> file(54 + static_cast<size_t>(pixelBytes), 0);
    // Writes little-endian, as the BMP headers require.
    auto put32 = [&](size_t at, unsigned value) {
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<unsigned char>(value >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<unsigned>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<unsigned>(width));
    // A positive height stores rows bottom-up. Column 0 is green on every row, so the row order
    // does not change which pixels are transparent.
    put32(22, static_cast<unsigned>(height));
    file[26] = 1;
    // One plane at offset 26 and 24 bits per pixel at offset 28. The compression field stays zero,
    // meaning uncompressed.
    file[28] = 24;
    put32(34, static_cast<unsigned>(pixelBytes));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &file[54 + static_cast<size_t>(y) * stride + x * 3];
            const COLORREF c = x == 0 ? RGB(0, 0xFF, 0) : kInk;
            // Pixels are stored blue, green, red.
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    }
    return file;
}

void WriteFile(const std::u16string& devicePath, const std::vector<unsigned char>& bytes) {
    const std::filesystem::path path = HostPath(devicePath);
    // The parent folders are created first because the image folder does not exist on a fresh
    // device.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteImage(const std::u16string& name, const std::vector<unsigned char>& bytes) {
    WriteFile(std::u16string(kDefaultFolder) + u"\\" + name + u".bmp", bytes);
}

void SetFolderValue(const std::u16string& folder) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kPlugInKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    // The length includes the terminator: 200 characters give (200 + 1) × 2 = 402 bytes.
    RegSetValueExW(key, u"CategoryImages", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                   static_cast<DWORD>((folder.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
}

int CategoryIndex(const std::u16string& name) {
    for (int i = 0; i < CategoryCount(); ++i)
        if (CategoryName(i) == name) return i;
    ADD_FAILURE() << "no category " << Narrow(name);
    // 255 is also the value the tests use for an empty category slot, so a missing name acts like
    // no category.
    return 255;
}

class RenderCategoryImages : public RenderTest {
protected:
    // The image list is destroyed before the base teardown runs.
    void TearDown() override {
        DestroyCategoryImageList();
        RenderTest::TearDown();
    }
};

}  // namespace

// With no registry value the documents subfolder is used, and a value that is set replaces it.
TEST_F(RenderCategoryImages, FolderFromTheRegistryOrTheDocuments) {
    FindCategoryImageFolder();
    EXPECT_EQ(std::u16string(CategoryImageFolder()), kDefaultFolder);
    SetFolderValue(u"\\Storage Card\\Icons");
    FindCategoryImageFolder();
    EXPECT_EQ(std::u16string(CategoryImageFolder()), u"\\Storage Card\\Icons");
    SetFolderValue(u"");
    FindCategoryImageFolder();
    EXPECT_EQ(std::u16string(CategoryImageFolder()), kDefaultFolder) << "an empty value is no folder";
    // 200 UTF-16 characters are 400 bytes, over the 260-byte limit, so the default folder is used
    // again.
    SetFolderValue(std::u16string(200, u'x'));
    FindCategoryImageFolder();
    EXPECT_EQ(std::u16string(CategoryImageFolder()), kDefaultFolder) << "longer than 260 bytes";
}

TEST_F(RenderCategoryImages, OnlyNineByTwelveBitmapsInsideTheFolder) {
    const std::vector<unsigned char> good = Bmp(9, 12);
    WriteImage(u"Work", good);
    WriteImage(u"Wide", Bmp(10, 12));
    WriteImage(u"Short", Bmp(9, 11));
    // 80 bytes hold the 54-byte header and only 26 of the 336 pixel bytes.
    WriteImage(u"Cut", std::vector<unsigned char>(good.begin(), good.begin() + 80));
    WriteImage(u"Text", std::vector<unsigned char>{'n', 'o', 't', ' ', 'a', ' ', 'b', 'm', 'p'});
    WriteImage(u"Empty", {});
    // A good picture one level up, which a crafted name could reach.
    WriteFile(u"\\My Documents\\Escape.bmp", good);

    // The path a crafted name would build does lead to a picture.
    HBITMAP escape = SHLoadDIBitmap(u"\\My Documents\\DaybriteCategoryImages\\..\\Escape.bmp");
    // The loader opens this path, so a rejected "..\\Escape" below comes from checking the name,
    // not from a failed load.
    ASSERT_NE(escape, nullptr);
    DeleteObject(escape);

    FindCategoryImageFolder();
    CreateCategoryImageList();
    struct Case {
        const char16_t* name;
        int index;
        const char* shows;
    };
    // Only "Work" and "work" load. Each success appends an image, which makes the final count 2.
    const Case cases[] = {
        {u"Work", 0, "a 9 x 12 bitmap"},
        {u"Wide", kNoCategoryImage, "10 x 12"},
        {u"Short", kNoCategoryImage, "9 x 11"},
        {u"Cut", kNoCategoryImage, "a truncated file"},
        {u"Text", kNoCategoryImage, "not a bitmap"},
        {u"Empty", kNoCategoryImage, "an empty file"},
        {u"Nobody", kNoCategoryImage, "no file"},
        {u"..\\Escape", kNoCategoryImage, "a name climbing out of the folder"},
        {u"../Escape", kNoCategoryImage, "the same with a forward slash"},
        {u"..", kNoCategoryImage, "dots alone"},
        {u"x\\..\\Work", kNoCategoryImage, "a separator inside the name"},
        {u"", kNoCategoryImage, "no name"},
        {u"work", 1, "device paths ignore case; each load adds an image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        EXPECT_EQ(LoadCategoryImage(c.name), c.index);
    }
    EXPECT_EQ(ImageList_GetImageCount(CategoryImageList()), 2);

    // Green is transparent.
    MemoryCanvas canvas(9, 12, RGB(0xFF, 0xFF, 0xFF));
    ImageList_Draw(CategoryImageList(), 0, canvas.dc(), 0, 0, ILD_TRANSPARENT);
    // Column 0 is green and drawn transparent, so the white background shows. Column 4 carries the
    // ink.
    EXPECT_EQ(canvas.At(0, 5), RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(canvas.At(4, 5), kInk);

    // A new list replaces the old one.
    CreateCategoryImageList();
    EXPECT_EQ(ImageList_GetImageCount(CategoryImageList()), 0);
    // After the list is recreated, numbering starts again at 0.
    EXPECT_EQ(LoadCategoryImage(u"Work"), 0);
}

TEST_F(RenderCategoryImages, LinesShowAtMostFiveImages) {
    const char16_t* names[] = {u"Books", u"Gym", u"Home", u"Kids", u"Music", u"Pets", u"Work", u"Wide"};
    for (const char16_t* name : names) WriteImage(name, Bmp(9, 12));
    // "Wide" is written again as 10 × 12, so it replaces the good picture written in the loop.
    WriteImage(u"Wide", Bmp(10, 12));
    {
        auto store = OpenDeviceStore();
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->AddCategories(u"Books, Gym, Home, Kids, Music, Pets, Work, Wide").ok());
    }
    // The setting that shows category images on agenda lines is switched on before Initialize.
    EditSettings([](Settings& s) { s.iconCategories = 1; });
    ASSERT_TRUE(Initialize());
    ASSERT_EQ(CategoryCount(), 8);
    // The mis-sized picture leaves its category in the table, without an image.
    EXPECT_EQ(CategoryImageIndex(CategoryIndex(u"Wide")), kNoCategoryImage);
    EXPECT_NE(CategoryImageIndex(CategoryIndex(u"Work")), kNoCategoryImage);

    AgendaLine seven = Task(u"Seven");
    // Seven of the eight categories, all with 9 × 12 images, go into slots 0 to 6.
    for (int i = 0; i < 7; ++i) seven.categoryIndexes[i] = static_cast<BYTE>(CategoryIndex(names[i]));
    AgendaLine gaps = Task(u"Gaps");
    gaps.categoryIndexes[0] = static_cast<BYTE>(CategoryIndex(u"Wide"));
    gaps.categoryIndexes[2] = static_cast<BYTE>(CategoryIndex(u"Gym"));
    gaps.categoryIndexes[5] = static_cast<BYTE>(CategoryIndex(u"Pets"));
    SetLines({seven, gaps});

    const std::vector<GdiRecord> records = RecordPaint();
    std::vector<LONG> row0, row1;
    // Only draws from the category list are kept. The first line is at top 0, and every other draw
    // belongs to the second line.
    for (const GdiRecord& draw : Calls(records, "ImageList_Draw", agendaList.memoryDc)) {
        if (draw.imageList != CategoryImageList()) continue;
        (draw.rect.top == 0 ? row0 : row1).push_back(draw.rect.left);
    }
    // Images step by 10 pixels from x = 1, and only five of the seven are drawn. The text starts
    // after them at 1 + 5 × 10 = 51.
    EXPECT_EQ(row0, (std::vector<LONG>{1, 11, 21, 31, 41}));
    EXPECT_EQ(TextCall(records, u"Seven").rect.left, 51);
    // Empty positions and categories without an image take no room.
    EXPECT_EQ(row1, (std::vector<LONG>{1, 11}));
    EXPECT_EQ(TextCall(records, u"Gaps").rect.left, 21);

    MemoryCanvas canvas(60, 12);
    // The return value is the width used: five images × 10 = 50.
    EXPECT_EQ(DrawCategoryImages(seven.categoryIndexes, canvas.dc(), 0, 0), 50);
    BYTE none[10];
    std::fill(std::begin(none), std::end(none), BYTE{255});
    // A list with every slot set to 255 draws nothing and uses no width.
    EXPECT_EQ(DrawCategoryImages(none, canvas.dc(), 0, 0), 0);
}

TEST_F(RenderCategoryImages, FilterButtonShowsWhetherAFilterIsActive) {
    {
        auto store = OpenDeviceStore();
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->AddCategories(u"Work, Home").ok());
    }
    ASSERT_TRUE(Initialize());
    auto categoryButtonImage = [&] {
        for (const GdiRecord& draw : Calls(RecordPaint(), "ImageList_Draw"))
            if (draw.window == item_ && draw.rect.left == 186) return draw.imageIndex;
        return -1;
    };
    // With no filter active the button shows image 14. Toggling a category shows 15, and clearing
    // the filter shows 14 again.
    EXPECT_EQ(categoryButtonImage(), 14);
    ToggleCategory(0);
    EXPECT_EQ(categoryButtonImage(), 15);
    ClearCategoryFilter();
    EXPECT_EQ(categoryButtonImage(), 14);
}
