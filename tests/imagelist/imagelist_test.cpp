// Image lists: adding with a mask colour or mask bitmap, drawing in each
// style, loading from the module's bitmaps, editing, stale handles.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/imagelist.h"
#include "platform/kernel.h"
#include "support/memory_canvas.h"

namespace {

constexpr COLORREF kGreen = RGB(0, 255, 0);  // the mask colour of every bitmap
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);
// Maps colours to the letters in each row of the expected pictures; the cases show '?' where they
// describe black, a colour the legend has no letter for.
const std::map<COLORREF, char> kLegend{{kGrey, '.'}, {kRed, 'r'}, {kBlue, 'b'}, {kWhite, 'w'}, {kGreen, 'g'}};

// Two 3 x 2 images side by side: a red "L" and a blue bar, on green.
const char* const kStripXpm[] = {
    "6 2 3 1",
    "g c #00FF00",
    "r c #FF0000",
    "b c #0000FF",
    "rggbbb",
    "rrgggg",
};
// Shapes in green on white, for recolouring: a 2 x 2 picture.
const char* const kShapeXpm[] = {"2 2 2 1", "w c #FFFFFF", "g c #00FF00", "gw", "wg"};
// Registers the two XPM pictures as module bitmaps 138 and 130; the third field equals the number
// of strings in each array.
const ModuleImage kBitmaps[] = {{138, kStripXpm, 6}, {130, kShapeXpm, 5}};
// Only the bitmap table and its count of 2 are filled; every other table in the descriptor is null
// with a count of 0.
const ModuleDescriptor kDescriptor{nullptr, 0, nullptr, 0, kBitmaps, 2, nullptr, 0, nullptr, 0};

HINSTANCE TestModule() {
    // Because it is static, the descriptor is registered once on the first call and every test
    // shares that instance.
    static HINSTANCE instance = RegisterModuleDescriptor(&kDescriptor, &kDescriptor);
    return instance;
}

// The canvas is filled grey and the image drawn at (1, 1), so with the default 5 × 3 size a 3 × 2
// image has one grey row above it, one grey column to its left and grey columns to its right.
std::vector<std::string> DrawToPicture(HIMAGELIST list, int index, UINT style, int width = 5, int height = 3) {
    MemoryCanvas canvas(width, height, kGrey);
    EXPECT_TRUE(ImageList_Draw(list, index, canvas.dc(), 1, 1, style));
    return canvas.Picture(kLegend);
}

// The 6-wide strip cut into 3-wide cells gives 2 images of 3 × 2. Image 0 is "rgg" over "rrg",
// which shows as ".r..." and ".rr.." once green drops out, and image 1 is "bbb" over "ggg".
TEST(ImageList, LoadImageCutsTheBitmapIntoCellsWithTheMaskColourTransparent) {
    HIMAGELIST list = ImageList_LoadImage(TestModule(), MAKEINTRESOURCEW(138), 3, 1, kGreen, IMAGE_BITMAP, 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_EQ(cx, 3);
    EXPECT_EQ(cy, 2);
    // The mask colour's pixels leave the background as it was.
    const std::vector<std::string> first{".....", ".r...", ".rr.."};
    EXPECT_EQ(DrawToPicture(list, 0, ILD_TRANSPARENT), first);
    const std::vector<std::string> second{".....", ".bbb.", "....."};
    EXPECT_EQ(DrawToPicture(list, 1, ILD_TRANSPARENT), second);
    EXPECT_EQ(DrawToPicture(list, 1, ILD_NORMAL), second);  // no background colour set
    EXPECT_TRUE(ImageList_Destroy(list));
}

TEST(ImageList, DrawStylesAndBackgroundColour) {
    HIMAGELIST list = ImageList_LoadImage(TestModule(), MAKEINTRESOURCEW(138), 3, 1, kGreen, IMAGE_BITMAP, 0);
    ASSERT_NE(list, nullptr);
    // SetBkColor returns the previous colour, CLR_NONE for a freshly loaded list.
    EXPECT_EQ(ImageList_SetBkColor(list, kWhite), CLR_NONE);
    struct Case {
        const char* name;
        UINT style;
        std::vector<std::string> expected;
    };
    // All cases draw image 0 after the background was set to white; only ILD_NORMAL lets that
    // white fill the masked pixels.
    const Case cases[] = {
        {"normal fills the transparent pixels", ILD_NORMAL, {".....", ".rww.", ".rrw."}},
        {"transparent ignores the background", ILD_TRANSPARENT, {".....", ".r...", ".rr.."}},
        {"image ignores the mask (masked pixels are stored black)", ILD_IMAGE, {".....", ".r??.", ".rr?."}},
        {"mask draws black where opaque, white where not", ILD_MASK, {".....", ".?ww.", ".??w."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DrawToPicture(list, 0, c.style), c.expected);
    }
    ImageList_Destroy(list);
}

// Mask byte 0x60 is 0110 0000, and read most significant bit first for x 0–3 it gives 0, 1, 1, 0.
// The 4-wide bitmaps split into two 2-wide images per add, so the indices are 0 then 2. Image 0
// (red, blue) loses its blue, image 1 (red, blue) loses its red, and unmasked image 3 keeps both.
TEST(ImageList, AddTakesAMaskBitmapWhoseWhitePixelsAreTransparent) {
    HIMAGELIST list = ImageList_Create(2, 1, ILC_COLOR | ILC_MASK, 2, 1);
    const std::uint32_t colours[] = {0x00FF0000, 0x000000FF, 0x00FF0000, 0x000000FF};
    HBITMAP image = CreateBitmap(4, 1, 1, 32, colours);
    const BYTE maskBits[] = {0x60, 0x00};  // x = 1 and 2 white
    HBITMAP mask = CreateBitmap(4, 1, 1, 1, maskBits);
    EXPECT_EQ(ImageList_Add(list, image, mask), 0);
    EXPECT_EQ(ImageList_Add(list, image, nullptr), 2);  // no mask: all opaque
    EXPECT_EQ(ImageList_GetImageCount(list), 4);
    EXPECT_EQ(DrawToPicture(list, 0, ILD_TRANSPARENT, 4, 2)[1], ".r..");
    EXPECT_EQ(DrawToPicture(list, 1, ILD_TRANSPARENT, 4, 2)[1], "..b.");
    EXPECT_EQ(DrawToPicture(list, 3, ILD_TRANSPARENT, 4, 2)[1], ".rb.");
    DeleteObject(image);
    DeleteObject(mask);
    ImageList_Destroy(list);
}

// The shape "gw" over "wg" drawn transparently leaves the fill at (0, 0) and (1, 1) and paints
// white at the other two pixels. Adding with white as the mask then keeps only the fill, so (1, 0)
// shows the grey canvas.
TEST(ImageList, RecolouringThroughTheMaskKeepsTheFillInTheShapes) {
    // Fill with the line colour, draw the green-on-white strip transparently
    // over it, then add the result with white as the mask colour.
    HIMAGELIST source = ImageList_LoadImage(TestModule(), MAKEINTRESOURCEW(130), 2, 1, kGreen, IMAGE_BITMAP, 0);
    ASSERT_NE(source, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HBRUSH fill = CreateSolidBrush(RGB(254, 254, 254));  // near-white is still a colour
    const RECT all{0, 0, 2, 2};
    FillRect(dc, &all, fill);
    DeleteObject(fill);
    ASSERT_TRUE(ImageList_Draw(source, 0, dc, 0, 0, ILD_TRANSPARENT));
    // The DC's original bitmap is selected back so the drawn bitmap is free of the DC before
    // AddMasked takes it.
    SelectObject(dc, old);
    HIMAGELIST coloured = ImageList_Create(2, 2, ILC_MASK, 1, 1);
    ASSERT_EQ(ImageList_AddMasked(coloured, bitmap, kWhite), 0);

    MemoryCanvas canvas(2, 2, kGrey);
    ASSERT_TRUE(ImageList_Draw(coloured, 0, canvas.dc(), 0, 0, ILD_TRANSPARENT));
    EXPECT_EQ(canvas.At(0, 0), RGB(254, 254, 254));
    EXPECT_EQ(canvas.At(1, 0), kGrey);
    EXPECT_EQ(canvas.At(1, 1), RGB(254, 254, 254));
    DeleteObject(bitmap);
    DeleteDC(dc);
    ImageList_Destroy(source);
    ImageList_Destroy(coloured);
}

// With CLR_DEFAULT the strip's top-left pixel is red, so red drops out and green remains: "rgg"
// over "rrg" becomes ".gg" over "..g". With CLR_NONE nothing is masked and the green pixels are
// drawn.
TEST(ImageList, ClrDefaultTakesTheTopLeftPixelAndClrNoneMasksNothing) {
    HIMAGELIST byCorner = ImageList_LoadImage(TestModule(), MAKEINTRESOURCEW(138), 3, 1, CLR_DEFAULT, IMAGE_BITMAP, 0);
    ASSERT_NE(byCorner, nullptr);
    // The top-left pixel is red, so red is what turns transparent.
    EXPECT_EQ(DrawToPicture(byCorner, 0, ILD_TRANSPARENT), (std::vector<std::string>{".....", "..gg.", "...g."}));
    HIMAGELIST unmasked = ImageList_LoadImage(TestModule(), MAKEINTRESOURCEW(138), 3, 1, CLR_NONE, IMAGE_BITMAP, 0);
    EXPECT_EQ(DrawToPicture(unmasked, 0, ILD_TRANSPARENT), (std::vector<std::string>{".....", ".rgg.", ".rrg."}));
    ImageList_Destroy(byCorner);
    ImageList_Destroy(unmasked);
}

// Replacing index 2 fails because the list holds only images 0 and 1. The icon from image 1 is
// added back as index 2 and draws the same. Removing image 0 shifts the blue bar down to index 0,
// and Remove with -1 empties the list.
TEST(ImageList, ReplaceRemoveAndIcons) {
    HIMAGELIST list = ImageList_LoadImage(TestModule(), MAKEINTRESOURCEW(138), 3, 1, kGreen, IMAGE_BITMAP, 0);
    HBITMAP blue = CreateBitmap(3, 2, 1, 32, std::vector<std::uint32_t>(6, 0x000000FF).data());
    EXPECT_TRUE(ImageList_Replace(list, 0, blue, nullptr));
    EXPECT_EQ(DrawToPicture(list, 0, ILD_TRANSPARENT)[2], ".bbb.");
    EXPECT_FALSE(ImageList_Replace(list, 2, blue, nullptr));

    HICON icon = ImageList_GetIcon(list, 1, 0);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(ImageList_AddIcon(list, icon), 2);
    EXPECT_EQ(DrawToPicture(list, 2, ILD_TRANSPARENT), DrawToPicture(list, 1, ILD_TRANSPARENT));
    DestroyIcon(icon);

    EXPECT_TRUE(ImageList_Remove(list, 0));
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    EXPECT_EQ(DrawToPicture(list, 0, ILD_TRANSPARENT)[1], ".bbb.");  // the old image 1
    EXPECT_TRUE(ImageList_Remove(list, -1));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    DeleteObject(blue);
    ImageList_Destroy(list);
}

// A width of 0 fails, resource 999 is not registered, and a 7-wide cell is wider than the 6-wide
// strip. A 3-wide bitmap is not a whole 4-wide image, so AddMasked returns -1, and drawing from
// the empty list fails.
TEST(ImageList, BadArgumentsAndStaleListsFail) {
    EXPECT_EQ(ImageList_Create(0, 5, ILC_MASK, 1, 1), nullptr);
    EXPECT_EQ(ImageList_LoadImage(TestModule(), MAKEINTRESOURCEW(999), 3, 1, kGreen, IMAGE_BITMAP, 0), nullptr);
    EXPECT_EQ(ImageList_LoadImage(TestModule(), MAKEINTRESOURCEW(138), 7, 1, kGreen, IMAGE_BITMAP, 0), nullptr);

    HIMAGELIST list = ImageList_Create(4, 4, ILC_MASK, 1, 1);
    HBITMAP narrow = CreateBitmap(3, 4, 1, 32, nullptr);
    EXPECT_EQ(ImageList_AddMasked(list, narrow, kGreen), -1);  // not one whole image
    MemoryCanvas canvas(4, 4);
    EXPECT_FALSE(ImageList_Draw(list, 0, canvas.dc(), 0, 0, ILD_NORMAL));
    ASSERT_TRUE(ImageList_Destroy(list));
    // After the first Destroy the handle is stale: a second Destroy fails, the count reads 0, and
    // adding returns -1.
    EXPECT_FALSE(ImageList_Destroy(list));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    EXPECT_EQ(ImageList_AddMasked(list, narrow, kGreen), -1);
    EXPECT_FALSE(DeleteObject(list));  // an image list is not a GDI object
    DeleteObject(narrow);
}

// Each draw leaves one record. The rect's left is the x of 4, and its bottom is y 5 plus the image
// height of 2, which is 7.
TEST(ImageList, DrawsAreRecordedWithListAndIndex) {
    HIMAGELIST list = ImageList_LoadImage(TestModule(), MAKEINTRESOURCEW(138), 3, 1, kGreen, IMAGE_BITMAP, 0);
    MemoryCanvas canvas(10, 10);
    StartGdiRecording();
    ImageList_Draw(list, 1, canvas.dc(), 4, 5, ILD_TRANSPARENT);
    const auto records = StopGdiRecording();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].call, "ImageList_Draw");
    EXPECT_EQ(records[0].imageList, list);
    EXPECT_EQ(records[0].imageIndex, 1);
    EXPECT_EQ(records[0].rect.left, 4);
    EXPECT_EQ(records[0].rect.bottom, 7);
    EXPECT_EQ(records[0].flags, ILD_TRANSPARENT);
    ImageList_Destroy(list);
}

}  // namespace
