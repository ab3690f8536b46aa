// A device context: where it draws (the screen through a window's visible
// rectangle, or the bitmap selected into a memory DC), the selected objects,
// colours and modes, and a stack of saved states.
//
// Each state holds its objects' handles (what SelectObject returns) and
// their data (what the drawing uses), and keeps a hold on each in the object
// table so a held object cannot be deleted.
#pragma once

#include <memory>
#include <vector>

#include "gdi/font.h"
#include "gdi/objects.h"
#include "gdi/region.h"
#include "gdi/surface.h"
#include "platform/gdi.h"

namespace gdi {

struct DcState {
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    HBITMAP bitmap = nullptr;  // memory DCs only
    std::shared_ptr<PenObject> penObject;
    std::shared_ptr<BrushObject> brushObject;
    std::shared_ptr<Font> fontObject;
    std::shared_ptr<BitmapObject> bitmapObject;
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    POINT position{0, 0};     // logical
    POINT viewportOrg{0, 0};  // logical (0,0) relative to the DC's device origin
    // SelectClipRgn, IntersectClipRect, ExcludeClipRect; device
    // coordinates; null: none. Shared, never changed in place, so saving a
    // state costs no copy.
    std::shared_ptr<const Region> userClip;
};

// A DC's clip in device coordinates: `box`, or when that is not the whole of
// it, `region` (whose box `box` is).
struct DeviceClip {
    RECT box{};
    std::shared_ptr<const Region> region;
};

enum class DcKind { Window, Memory };

struct DcObject {
    DcKind kind = DcKind::Memory;
    HDC self = nullptr;
    HWND window = nullptr;  // window DCs; NULL for the whole screen
    SurfacePtr screen;      // window DCs: the screen when the DC was made
    POINT windowOrigin{};   // window DCs: client origin on the screen
    // Window DCs: the visible region (screen coordinates), within the update
    // region for BeginPaint.
    std::shared_ptr<const Region> windowClip;
    DcState state;
    std::vector<DcState> saved;

    Surface* TargetSurface() const;
    // Logical to device offset.
    POINT Origin() const;
    // The visible region or the bitmap, narrowed by the user clip.
    DeviceClip Clip() const;
    // The device extent the clip calls start from when there is no user clip.
    RECT DeviceBounds() const;
};

// NULLREGION, SIMPLEREGION or COMPLEXREGION.
int ClipKind(const DeviceClip& clip);
// SelectClipRgn on a resolved DC: a copy of `region` (device units from the
// DC's corner; null: no user clip) becomes the user clip. Returns the kind of
// the resulting clip.
int SelectClipRegion(DcObject& dc, const Region* region);

// Under GdiMutex. nullptr for a stale or non-DC handle (sets ERROR_INVALID_HANDLE).
DcObject* ResolveDc(HDC dc);
// A new DC in the table with the default objects selected.
HDC AddDc(std::unique_ptr<DcObject> dc);
// Releases the DC's holds and removes it.
void RemoveDc(HDC dc);

// Drops the holds a state keeps.
void ReleaseState(DcState& state);
// Adds the holds of a copied state.
void RetainState(const DcState& state);

}  // namespace gdi
