// The process's one drag image: a copy of an image list image shown as a
// screen overlay with its hot spot at the pen. The locked window's client
// origin is taken when the drag enters it.
#include <optional>

#include "controls/imagelist_store.h"
#include "gdi/gdi_lock.h"
#include "gdi/record.h"
#include "gdi/screen_state.h"
#include "platform/window.h"

using namespace controls;

namespace {

// dragging is set by BeginDrag, entered by DragEnter and cleared by DragLeave, and shown by
// DragEnter and ShowNolock. The overlay appears only while all three are true.
struct DragState {
    bool dragging = false;
    bool entered = false;
    bool shown = false;
    gdi::Overlay image;  // x, y unused until shown
    POINT hot{};
    HWND lock = nullptr;
    // The screen position of the locked window's client origin, or (0,0) when no window was given.
    POINT lockOrigin{};
    POINT position{};  // the hot spot, in the locked window's coordinates
};

DragState& Drag() {
    // Allocated once and never deleted. It is read and written only under GdiMutex.
    static auto* state = new DragState;
    return *state;
}

POINT OverlayTopLeft(const DragState& drag) {
    // Screen top-left is origin + position − hot. Origin (100,50), position (10,20) and hot (4,4)
    // give (106,66).
    return POINT{drag.lockOrigin.x + drag.position.x - drag.hot.x, drag.lockOrigin.y + drag.position.y - drag.hot.y};
}

// Puts the overlay on the screen or takes it off to match the state.
void Publish(DragState& drag) {
    if (!(drag.dragging && drag.entered && drag.shown)) {
        gdi::SetOverlay(gdi::OverlaySlot::DragImage, nullptr);
        return;
    }
    const POINT at = OverlayTopLeft(drag);
    // When the overlay in the slot can't simply be moved, the image is installed afresh at the new
    // position.
    if (!gdi::MoveOverlay(gdi::OverlaySlot::DragImage, at.x, at.y)) {
        drag.image.x = at.x;
        drag.image.y = at.y;
        gdi::SetOverlay(gdi::OverlaySlot::DragImage, &drag.image);
    }
}

void RecordDrag(const char* call, HIMAGELIST list, int index, std::optional<POINT> point, HWND window, UINT flags) {
    // Nothing is recorded unless recording is on for a null DC.
    if (!gdi::ShouldRecord(nullptr)) return;
    GdiRecord record;
    record.call = call;
    record.imageList = list;
    record.imageIndex = index;
    if (point) record.points = {*point};
    record.window = window;
    record.flags = flags;
    gdi::AddRecord(std::move(record));
}

}  // namespace

BOOL ImageList_BeginDrag(HIMAGELIST handle, int index, int hotX, int hotY) {
    gdi::GdiGuard guard(gdi::GdiMutex());
    DragState& drag = Drag();
    auto list = ResolveImageList(handle);
    // Only one drag at a time; a second BeginDrag fails until EndDrag.
    if (drag.dragging || !list || index < 0 || index >= list->count) return FALSE;
    RecordDrag("ImageList_BeginDrag", handle, index, POINT{hotX, hotY}, nullptr, 0);
    const gdi::ImageView view = list->View(index);
    // Clears the lock, entered and shown flags left over from an earlier drag. The image stays
    // hidden until DragEnter.
    drag = DragState{};
    drag.dragging = true;
    drag.hot = POINT{hotX, hotY};
    drag.image.width = list->cx;
    drag.image.height = list->cy;
    // The image is copied, so later changes to the list don't alter the dragged picture. An
    // unmasked list gives a fully opaque copy.
    drag.image.pixels.assign(view.pixels, view.pixels + list->ImageSize());
    if (list->Masked())
        drag.image.opaque.assign(view.opaque, view.opaque + list->ImageSize());
    else
        drag.image.opaque.assign(list->ImageSize(), 1);
    return TRUE;
}

BOOL ImageList_DragEnter(HWND lock, int x, int y) {
    POINT origin{0, 0};
    if (lock && !ClientToScreen(lock, &origin)) return FALSE;  // before the GDI lock: see gdi_lock.h
    gdi::GdiGuard guard(gdi::GdiMutex());
    DragState& drag = Drag();
    if (!drag.dragging) return FALSE;
    RecordDrag("ImageList_DragEnter", nullptr, -1, POINT{x, y}, lock, 0);
    drag.lock = lock;
    drag.lockOrigin = origin;
    drag.position = POINT{x, y};
    drag.entered = true;
    // Entering also shows the image, even after an earlier ShowNolock(FALSE).
    drag.shown = true;
    Publish(drag);
    return TRUE;
}

BOOL ImageList_DragMove(int x, int y) {
    gdi::GdiGuard guard(gdi::GdiMutex());
    DragState& drag = Drag();
    if (!drag.dragging) return FALSE;
    RecordDrag("ImageList_DragMove", nullptr, -1, POINT{x, y}, drag.lock, 0);
    drag.position = POINT{x, y};
    Publish(drag);
    return TRUE;
}

BOOL ImageList_DragShowNolock(BOOL show) {
    gdi::GdiGuard guard(gdi::GdiMutex());
    DragState& drag = Drag();
    if (!drag.dragging) return FALSE;
    RecordDrag("ImageList_DragShowNolock", nullptr, -1, std::nullopt, drag.lock, show ? 1 : 0);
    // Only changes visibility; the position and copied image are kept.
    drag.shown = show != FALSE;
    Publish(drag);
    return TRUE;
}

BOOL ImageList_DragLeave(HWND lock) {
    gdi::GdiGuard guard(gdi::GdiMutex());
    DragState& drag = Drag();
    // Doesn't check dragging. It hides the overlay but keeps the image, so a later DragEnter can
    // show it again. The lock argument is only recorded.
    RecordDrag("ImageList_DragLeave", nullptr, -1, std::nullopt, lock, 0);
    drag.entered = false;
    drag.lock = nullptr;
    Publish(drag);
    return TRUE;
}

void ImageList_EndDrag() {
    gdi::GdiGuard guard(gdi::GdiMutex());
    DragState& drag = Drag();
    RecordDrag("ImageList_EndDrag", nullptr, -1, std::nullopt, nullptr, 0);
    // Resetting clears dragging, so Publish takes the overlay off the screen.
    drag = DragState{};
    Publish(drag);
}

DragImageState GetDragImageState() {
    gdi::GdiGuard guard(gdi::GdiMutex());
    const DragState& drag = Drag();
    DragImageState state;
    state.dragging = drag.dragging;
    state.visible = drag.dragging && drag.entered && drag.shown;
    // topLeft and size are filled in even when the image isn't visible.
    state.topLeft = OverlayTopLeft(drag);
    state.size = SIZE{drag.image.width, drag.image.height};
    return state;
}
