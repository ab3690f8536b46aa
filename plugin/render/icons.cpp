// Status icons come in three forms. The plain strip has its own colours. For
// "icons in text colour" each icon style gets a strip recoloured to its line
// colour: the recolouring source has green shapes on white, so filling a
// bitmap with the colour and drawing the source over it (green transparent)
// leaves the shapes in the colour on white, and adding that with white as
// the mask keeps just the shapes. A white line colour would vanish that way,
// so it uses the ready-made white strip instead.
#include "plugin/render/icons.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>

#include "platform/gdi.h"
#include "platform/imagelist.h"
#include "plugin/core/plugin_state.h"
#include "plugin/render/colors.h"
#include "plugin/resources/resource_ids.h"
#include "plugin/settings/live_settings.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int kHeaderImageWidth = 20;
constexpr int kStatusStripWidth = kStatusIconWidth * kStatusIconCount;  // 117
constexpr int kMoreItemsImages = 3;

constexpr int kAdvance[kStatusIconCount] = {9, 9, 9, 10, 10, 6, 6, 10, 10, 10, 9, 10, 10};
constexpr int kStyleColor[kIconStyleCount] = {kColorAppointment, kColorAllDayAppointment, kColorDatedTask,
                                              kColorUndatedTask, kColorOverdueTask};
// Image n of the coloured more-items list is day type n.
constexpr int kMoreItemsColor[kMoreItemsImages] = {kColorMoreItems, kColorMoreItems + 2, kColorMoreItems + 1};

HIMAGELIST headerList = nullptr;
HICON scrollIcons[4] = {};
HIMAGELIST plainList = nullptr;
HIMAGELIST whiteList = nullptr;
HIMAGELIST whiteMoreItemsList = nullptr;
HIMAGELIST colouredLists[kIconStyleCount] = {};
HIMAGELIST colouredMoreItemsList = nullptr;
// The colours the coloured lists were made in; none when they are not made.
using ColouredListKey = std::array<COLORREF, kIconStyleCount + kMoreItemsImages>;
std::optional<ColouredListKey> colouredListsKey;

HINSTANCE Instance() { return pluginState.moduleInstance; }

HIMAGELIST LoadStrip(UINT bitmapId, int imageWidth) {
    return ImageList_LoadImage(Instance(), MAKEINTRESOURCEW(static_cast<WORD>(bitmapId)), imageWidth, 1,
                               kPictureMaskColor, IMAGE_BITMAP, 0);
}

void Destroy(HIMAGELIST& list) {
    if (list) ImageList_Destroy(list);
    list = nullptr;
}

// A (width x height) memory bitmap holding `source` (one image as wide as
// the bitmap) over bands of the given colours, `band` pixels wide each.
HBITMAP PaintRecoloured(HDC compatibleDc, HIMAGELIST source, int width, int height, const COLORREF* colours,
                        int bands, int band) {
    HDC dc = CreateCompatibleDC(compatibleDc);
    if (!dc) return nullptr;
    HBITMAP bitmap = CreateCompatibleBitmap(compatibleDc, width, height);
    if (bitmap) {
        HGDIOBJ previous = SelectObject(dc, bitmap);
        for (int i = 0; i < bands; ++i) {
            HBRUSH brush = CreateSolidBrush(colours[i]);
            const RECT fill{i * band, 0, i * band + band, height};
            FillRect(dc, &fill, brush);
            DeleteObject(brush);
            ImageList_Draw(source, 0, dc, i * band, 0, ILD_TRANSPARENT);
        }
        SelectObject(dc, previous);
    }
    DeleteDC(dc);
    return bitmap;
}

HIMAGELIST MakeWhiteMaskedList(HBITMAP bitmap, int cx, int cy, int images) {
    if (!bitmap) return nullptr;
    HIMAGELIST list = ImageList_Create(cx, cy, ILC_MASK, images, 1);
    if (list && ImageList_AddMasked(list, bitmap, kWhite) < 0) Destroy(list);
    DeleteObject(bitmap);
    return list;
}

void BuildColouredStatusLists(HDC dc) {
    HIMAGELIST source = LoadStrip(IDB_STATUS_SHAPES, kStatusStripWidth);
    if (!source) return;
    for (int style = 0; style < kIconStyleCount; ++style) {
        const COLORREF colour = GetColor(kStyleColor[style]);
        HBITMAP bitmap = PaintRecoloured(dc, source, kStatusStripWidth, kStatusIconHeight, &colour, 1,
                                         kStatusStripWidth);
        colouredLists[style] = MakeWhiteMaskedList(bitmap, kStatusIconWidth, kStatusIconHeight, kStatusIconCount);
    }
    ImageList_Destroy(source);
}

void BuildColouredMoreItemsList(HDC dc) {
    HIMAGELIST source = LoadStrip(IDB_MORE_ITEMS, kMoreItemsSize);
    if (!source) return;
    COLORREF colours[kMoreItemsImages];
    for (int i = 0; i < kMoreItemsImages; ++i) colours[i] = GetColor(kMoreItemsColor[i]);
    HBITMAP bitmap = PaintRecoloured(dc, source, kMoreItemsSize * kMoreItemsImages, kMoreItemsSize, colours,
                                     kMoreItemsImages, kMoreItemsSize);
    colouredMoreItemsList = MakeWhiteMaskedList(bitmap, kMoreItemsSize, kMoreItemsSize, kMoreItemsImages);
    ImageList_Destroy(source);
}

HIMAGELIST StatusListFor(int style) {
    if (!IconsInTextColor()) return plainList;
    if (style < 0 || style >= kIconStyleCount) return nullptr;
    return GetColor(kStyleColor[style]) == kWhite ? whiteList : colouredLists[style];
}

}  // namespace

void LoadHeaderImages() {
    FreeHeaderImages();
    constexpr UINT kIds[4] = {IDI_SCROLL_UP, IDI_SCROLL_UP_DISABLED, IDI_SCROLL_DOWN, IDI_SCROLL_DOWN_DISABLED};
    for (int i = 0; i < 4; ++i) {
        scrollIcons[i] = static_cast<HICON>(LoadImageW(Instance(), MAKEINTRESOURCEW(static_cast<WORD>(kIds[i])),
                                                       IMAGE_ICON, kScrollArrowSize, kScrollArrowSize, 0));
    }
    headerList = LoadStrip(IDB_HEADER, kHeaderImageWidth);
}

void FreeHeaderImages() {
    for (HICON& icon : scrollIcons) {
        if (icon) DestroyIcon(icon);
        icon = nullptr;
    }
    Destroy(headerList);
}

HIMAGELIST HeaderImageList() { return headerList; }

HICON ScrollArrowIcon(ScrollArrow arrow) {
    const int index = static_cast<int>(arrow);
    return index >= 0 && index < 4 ? scrollIcons[index] : nullptr;
}

void CreateStatusIconLists() {
    FreeStatusIconLists();
    plainList = LoadStrip(IDB_STATUS_ICONS, kStatusIconWidth);
    whiteList = LoadStrip(IDB_STATUS_SHAPES_WHITE, kStatusIconWidth);
    whiteMoreItemsList = LoadStrip(IDB_MORE_ITEMS_WHITE, kMoreItemsSize);
}

void FreeStatusIconLists() {
    Destroy(plainList);
    Destroy(whiteList);
    Destroy(whiteMoreItemsList);
}

void RebuildColouredIconLists(HDC compatibleDc) {
    // Layout runs several times as an item starts; the lists depend only on
    // the colours, so the same colours keep the lists already made.
    ColouredListKey key{};
    for (int style = 0; style < kIconStyleCount; ++style) key[style] = GetColor(kStyleColor[style]);
    for (int i = 0; i < kMoreItemsImages; ++i) key[kIconStyleCount + i] = GetColor(kMoreItemsColor[i]);
    if (colouredListsKey == key) return;
    FreeColouredIconLists();
    BuildColouredStatusLists(compatibleDc);
    BuildColouredMoreItemsList(compatibleDc);
    // A list that could not be made is tried again on the next pass.
    const bool whole = colouredMoreItemsList && std::all_of(std::begin(colouredLists), std::end(colouredLists),
                                                            [](HIMAGELIST list) { return list != nullptr; });
    if (whole) colouredListsKey = key;
}

void FreeColouredIconLists() {
    for (HIMAGELIST& list : colouredLists) Destroy(list);
    Destroy(colouredMoreItemsList);
    colouredListsKey.reset();
}

int DrawStatusIcon(int icon, int style, HDC dc, int x, int y) {
    if (icon < 0 || icon >= kStatusIconCount) return 0;
    if (IconsInTextColor() && (style < 0 || style >= kIconStyleCount)) return 0;
    if (HIMAGELIST list = StatusListFor(style)) ImageList_Draw(list, icon, dc, x, y, ILD_TRANSPARENT);
    return kAdvance[icon];
}

void DrawMoreItemsIcon(int dayType, HDC dc, int x, int y) {
    if (dayType < 0 || dayType >= kMoreItemsImages) return;
    if (GetColor(kMoreItemsColor[dayType]) == kWhite) {
        if (whiteMoreItemsList) ImageList_Draw(whiteMoreItemsList, 0, dc, x, y, ILD_TRANSPARENT);
    } else if (colouredMoreItemsList) {
        ImageList_Draw(colouredMoreItemsList, dayType, dc, x, y, ILD_TRANSPARENT);
    }
}
