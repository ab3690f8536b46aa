// The screen surface, its overlays and the composed frame.
#include <array>
#include <atomic>
#include <optional>

#include "gdi/gdi_lock.h"
#include "gdi/objects.h"
#include "gdi/rect_math.h"
#include "gdi/screen_state.h"
#include "platform/gdi.h"
#include "platform/screen.h"
#include "platform/window_host.h"

namespace gdi {
namespace {

// Upper bound on each side accepted by CreateScreen; a larger request fails before any surface is
// made.
constexpr int kMaxScreenSide = 8192;

// Everything the screen owns: the current surface and one optional overlay per slot, indexed by
// the slot's enum value, so array order is composing order.
struct ScreenState {
    SurfacePtr surface;
    std::array<std::optional<Overlay>, static_cast<size_t>(OverlaySlot::Count)> overlays;
};

ScreenState& State() {
    // Heap-allocated and never deleted, so no destructor runs for it at exit.
    static auto* state = new ScreenState;
    return *state;
}

std::atomic<ULONGLONG>& Generation() {
    // Starts at 1 and is only ever incremented; relaxed atomics let it be read and bumped without
    // GdiMutex.
    static std::atomic<ULONGLONG> generation{1};
    return generation;
}

SurfacePtr MakeScreen(int width, int height) {
    // A white colour surface; the isScreen flag makes NoteSurfaceChanged bump the generation
    // whenever it is drawn into.
    SurfacePtr surface = MakeSurface(width, height, false, kWhite);
    if (surface) surface->isScreen = true;
    return surface;
}

void DrawOverlay(PixelImage& frame, const Overlay& overlay) {
    // Clips the overlay to the frame so only its visible part is drawn; e.g. a 10x10 overlay at
    // (-4, 0) covers frame x 0..5 and reads source columns 4..9.
    const RECT area = Intersect(RECT{0, 0, frame.width, frame.height},
                                RECT{overlay.x, overlay.y, overlay.x + overlay.width, overlay.y + overlay.height});
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            // The overlay's own width is the row stride; pixels whose opaque entry is 0 leave the
            // frame untouched.
            const size_t source = static_cast<size_t>(y - overlay.y) * overlay.width + (x - overlay.x);
            if (overlay.opaque[source]) frame.pixels[static_cast<size_t>(y) * frame.width + x] = overlay.pixels[source];
        }
    }
}

PixelImage CopyOf(const Surface& surface) {
    PixelImage image;
    image.width = surface.width;
    image.height = surface.height;
    // The image gets its own buffer, so it stays stable after the lock is released and later
    // drawing happens.
    image.pixels.assign(surface.pixels.begin(), surface.pixels.end());
    return image;
}

}  // namespace

SurfacePtr ScreenSurface() {
    ScreenState& state = State();
    // Made lazily at the default size; if MakeScreen fails the slot stays empty and the next call
    // tries again, so callers must handle nullptr.
    if (!state.surface) state.surface = MakeScreen(kDefaultScreenWidth, kDefaultScreenHeight);
    return state.surface;
}

void BumpScreenGeneration() { Generation().fetch_add(1, std::memory_order_relaxed); }

void SetOverlay(OverlaySlot slot, const Overlay* overlay) {
    // slot must be below OverlaySlot::Count, which is the array size.
    auto& stored = State().overlays[static_cast<size_t>(slot)];
    if (overlay)
        stored = *overlay;
    else
        stored.reset();
    // Bumped on every set or clear, even when the new contents match the old.
    BumpScreenGeneration();
}

bool MoveOverlay(OverlaySlot slot, int x, int y) {
    auto& stored = State().overlays[static_cast<size_t>(slot)];
    if (!stored) return false;
    // Only a real move bumps the generation, so repeated moves to the same spot don't ask for a
    // new frame.
    if (stored->x != x || stored->y != y) {
        stored->x = x;
        stored->y = y;
        BumpScreenGeneration();
    }
    return true;
}

}  // namespace gdi

using namespace gdi;

COLORREF PixelImage::At(int x, int y) const {
    // Out-of-range coordinates give CLR_INVALID instead of reading outside the buffer.
    if (x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
    return ColorFromPixel(pixels[static_cast<size_t>(y) * width + x]);
}

BOOL CreateScreen(int width, int height) {
    // 8192 x 8192 is exactly kMaxSurfacePixels, so a size passing this check fails in MakeScreen
    // only when memory runs out.
    if (width < 1 || height < 1 || width > kMaxScreenSide || height > kMaxScreenSide) return FALSE;
    GdiGuard guard(GdiMutex());
    SurfacePtr surface = MakeScreen(width, height);
    if (!surface) return FALSE;
    // Overlays are kept across the resize; DrawOverlay clips them to the new frame when composing.
    State().surface = std::move(surface);
    BumpScreenGeneration();
    return TRUE;
}

SIZE GetScreenSize() {
    GdiGuard guard(GdiMutex());
    const SurfacePtr screen = ScreenSurface();
    return screen ? SIZE{screen->width, screen->height} : SIZE{0, 0};
}

PixelImage ReadScreen() {
    GdiGuard guard(GdiMutex());
    const SurfacePtr screen = ScreenSurface();
    // Raw screen contents without overlays; ComposeScreenFrame adds them.
    return screen ? CopyOf(*screen) : PixelImage{};
}

COLORREF GetScreenPixel(int x, int y) {
    GdiGuard guard(GdiMutex());
    const SurfacePtr screen = ScreenSurface();
    if (!screen || !screen->Contains(x, y)) return CLR_INVALID;
    return ColorFromPixel(screen->At(x, y));
}

PixelImage ComposeScreenFrame() {
    GdiGuard guard(GdiMutex());
    const SurfacePtr screen = ScreenSurface();
    if (!screen) return PixelImage{};
    // Overlays are painted onto a copy in slot order, so later slots cover earlier ones: Dialog
    // over Menu over DragImage over Notice.
    PixelImage frame = CopyOf(*screen);
    for (const auto& overlay : State().overlays)
        if (overlay) DrawOverlay(frame, *overlay);
    return frame;
}

// Lock-free read, so a host can cheaply compare it against a value it saw before.
ULONGLONG GetScreenGeneration() { return Generation().load(std::memory_order_relaxed); }

BOOL SetScreenNotice(HBITMAP bitmap, int x, int y) {
    {
        GdiGuard guard(GdiMutex());
        // A null bitmap clears the notice and still succeeds.
        if (!bitmap) {
            SetOverlay(OverlaySlot::Notice, nullptr);
        } else {
            const auto object = ResolveBitmap(bitmap);
            if (!object || !object->surface) return FALSE;
            const Surface& surface = *object->surface;
            // The bitmap's pixels are copied with every pixel marked opaque, so the notice hides
            // all beneath its rectangle, and later drawing into the bitmap doesn't reach it.
            Overlay notice{x, y, surface.width, surface.height,
                           std::vector<Pixel>(surface.pixels.begin(), surface.pixels.end()),
                           std::vector<std::uint8_t>(surface.pixels.size(), 1)};
            SetOverlay(OverlaySlot::Notice, &notice);
        }
    }
    // Runs after the guard's scope closes, so GdiMutex is no longer held; an unknown bitmap
    // returns FALSE before reaching it.
    RequestScreenPresent();
    return TRUE;
}
