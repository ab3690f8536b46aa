// The stock objects, made on first use and never deleted.
#include <array>

#include "gdi/font.h"
#include "gdi/object_table.h"
#include "gdi/objects.h"

namespace gdi {
namespace {

// One slot per stock index from 0 through SYSTEM_FONT; any index the initializer below doesn't
// fill stays nullptr, which StockObject returns as is.
constexpr int kStockCount = SYSTEM_FONT + 1;

struct StockSet {
    std::array<HGDIOBJ, kStockCount> objects{};
    HBITMAP bitmap = nullptr;
};

HGDIOBJ AddStockBrush(UINT style, COLORREF color) {
    auto brush = std::make_shared<BrushObject>();
    brush->style = style;
    brush->color = color;
    // The object lives in the shared object table; only its handle is kept in the stock set.
    return Objects().Add(ObjectKind::Brush, brush, true);
}

HGDIOBJ AddStockPen(int style, COLORREF color) {
    auto pen = std::make_shared<PenObject>();
    pen->style = style;
    pen->color = color;
    return Objects().Add(ObjectKind::Pen, pen, true);
}

HGDIOBJ AddStockFont() {
    LOGFONTW logFont{};
    logFont.lfHeight = 13;
    logFont.lfWeight = FW_NORMAL;
    const char16_t face[] = u"Tahoma";
    // The loop bound from sizeof includes the terminating zero, so the face name is copied
    // terminated.
    for (size_t i = 0; i < sizeof(face) / sizeof(face[0]); ++i) logFont.lfFaceName[i] = face[i];
    // Without any font the stock font still exists; text on it fails.
    return Objects().Add(ObjectKind::Font, Font::Create(logFont), true);
}

StockSet& Stock() {
    // The lambda runs once, on the first call, under the language's thread-safe static
    // initialization; the set is never freed, so stock handles stay valid to the end.
    static StockSet* set = [] {
        auto* made = new StockSet;
        made->objects[WHITE_BRUSH] = AddStockBrush(BS_SOLID, 0xFFFFFF);
        made->objects[LTGRAY_BRUSH] = AddStockBrush(BS_SOLID, 0xC0C0C0);
        made->objects[GRAY_BRUSH] = AddStockBrush(BS_SOLID, 0x808080);
        made->objects[DKGRAY_BRUSH] = AddStockBrush(BS_SOLID, 0x404040);
        made->objects[BLACK_BRUSH] = AddStockBrush(BS_SOLID, 0x000000);
        made->objects[NULL_BRUSH] = AddStockBrush(BS_NULL, 0);
        made->objects[WHITE_PEN] = AddStockPen(PS_SOLID, 0xFFFFFF);
        made->objects[BLACK_PEN] = AddStockPen(PS_SOLID, 0x000000);
        made->objects[NULL_PEN] = AddStockPen(PS_NULL, 0);
        made->objects[SYSTEM_FONT] = AddStockFont();
        auto bitmap = std::make_shared<BitmapObject>();
        // The stock bitmap is a 1x1 black colour surface.
        bitmap->surface = MakeSurface(1, 1, false, kBlack);
        made->bitmap = static_cast<HBITMAP>(Objects().Add(ObjectKind::Bitmap, bitmap, true));
        return made;
    }();
    return *set;
}

}  // namespace

HGDIOBJ StockObject(int which) {
    // Negative or too-large indices give nullptr instead of indexing outside the array.
    if (which < 0 || which >= kStockCount) return nullptr;
    return Stock().objects[which];
}

HBITMAP StockBitmap() { return Stock().bitmap; }

}  // namespace gdi
