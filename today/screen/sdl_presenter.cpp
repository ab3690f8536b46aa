/*
 * Runs the host in a desktop window: an SDL window shows the composed device screen scaled into
 * it, and SDL input becomes the platform's pen, key, wheel and text injections. Run steps the
 * LiveClock, presents when the screen generation, an expose or the beep flash changed, then blocks
 * on SDL events until the next timer. Platform hooks that may run on other threads share only
 * PresenterSignals and wake the loop with one registered user event. While a program card is open,
 * keys and text go to the card instead; an open pop-up menu drives MenuIdle, which presents and
 * handles events the same way.
 */
#include "today/screen/sdl_presenter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>

#include "pim/utf.h"
#include "platform/kernel.h"
#include "platform/menu_host.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "today/live_clock.h"
#include "today/item_input.h"
#include "today/options_open.h"
#include "today/screen/program_cards.h"
#include "today/screen/sdl_keys.h"
#include "today/screen/sdl_library.h"
#include "today/screen/window_fit.h"
#include "today/screen/window_state.h"
#include "today/today_host.h"

namespace {

// True when the focused window's WM_GETDLGCODE answer includes DLGC_WANTCHARS, so it takes typed
// characters itself.
bool FocusTakesTyping() {
    HWND focus = GetFocus();
    return focus && (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS);
}

// Only Enter, Escape and Backspace reach a card; other keys are dropped while one is open.
void PressCardKeyFor(SDL_Keycode key) {
    if (key == SDLK_RETURN) PressCardKey(CardKey::Enter);
    if (key == SDLK_ESCAPE) PressCardKey(CardKey::Escape);
    if (key == SDLK_BACKSPACE) PressCardKey(CardKey::Backspace);
}

constexpr Uint32 kBeepFlashMs = 180;
// What a window larger than the picture shows around it.
constexpr Uint8 kSurroundGrey = 0x30;
// Width of the orange frame drawn around the picture during a beep flash.
constexpr int kFlashBorder = 6;

// Shared with the platform's hooks, which may run on other threads.
struct PresenterSignals {
    // Set in Open before any hook is installed.
    const SdlLibrary* sdl = nullptr;
    Uint32 wakeEvent = 0;
    // Cleared when Handle takes the wake event, so the next hook call pushes a new one.
    std::atomic<bool> wakePending{false};
    std::atomic<bool> exposed{true};  // the window needs its picture again
    std::atomic<bool> beeped{false};
};

// Ten posts from another thread before the loop wakes push one event, since the loop runs
// everything queued.
void OnQueueWake(DWORD, void* context) {
    auto* signals = static_cast<PresenterSignals*>(context);
    // One wake in flight is enough; the loop runs everything queued.
    if (signals->wakePending.exchange(true)) return;
    SDL_Event event{};
    event.type = signals->wakeEvent;
    signals->sdl->PushEvent(&event);
}

// The loop compares the screen's generation after every step; a request made
// from another thread only has to wake it.
void OnPresent(void* context) { OnQueueWake(0, context); }

// Only a flag and a wake here; Run turns the flag into a flash deadline on the loop's thread.
void OnBeep(UINT, void* context) {
    auto* signals = static_cast<PresenterSignals*>(context);
    signals->beeped.store(true);
    OnQueueWake(0, context);
}

class SdlPresenter {
public:
    explicit SdlPresenter(TodayHost& host) : host_(host) {}
    ~SdlPresenter();
    bool Open(int width, int height, int scale, std::string& error);
    int Run();

private:
    void Present();
    void Handle(const SDL_Event& event);
    void OnKeyDown(const SDL_Keysym& key);
    void HandleWheel(const SDL_MouseWheelEvent& wheel);
    WindowFit Fit() const;
    std::optional<RECT> UsableDisplayArea() const;
    void SavePlacement() const;
    DWORD NextWait(const LiveClock& clock) const;
    static BOOL MenuIdle(void* context);

    TodayHost& host_;
    const SdlLibrary* sdl_ = nullptr;
    PresenterSignals signals_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool running_ = true;
    bool penDown_ = false;
    bool itemTookKey_ = false;  // a key the item took: its text is dropped
    ULONGLONG presentedGeneration_ = ~0ULL;
    Uint32 flashUntil_ = 0;
    bool flashShown_ = false;
};

// Hooks are removed first so no other thread signals or calls into a dying object; the placement
// is saved only when the window fully opened.
SdlPresenter::~SdlPresenter() {
    SetQueueWakeCallback(nullptr, nullptr);
    SetPresentCallback(nullptr, nullptr);
    SetMenuIdleCallback(nullptr, nullptr);
    SetBeepCallback(nullptr, nullptr);
    if (!sdl_) return;
    if (window_ && texture_) SavePlacement();
    if (texture_) sdl_->DestroyTexture(texture_);
    if (renderer_) sdl_->DestroyRenderer(renderer_);
    if (window_) sdl_->DestroyWindow(window_);
    sdl_->Quit();
}

// Hooks are installed only after every step succeeded; on failure the destructor frees whatever
// was made.
bool SdlPresenter::Open(int width, int height, int scale, std::string& error) {
    width_ = width;
    height_ = height;
    sdl_ = OpenSdl(error);
    if (!sdl_) {
        error = "cannot open a window: " + error;
        return false;
    }
    signals_.sdl = sdl_;
    if (sdl_->Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + sdl_->GetError();
        return false;
    }
    // Saved placement and the usable display area decide size and position; with no position the
    // window is centered.
    const InitialWindow initial =
        ChooseInitialWindow({width, height}, scale, ReadWindowPlacement(WindowStatePath()), UsableDisplayArea());
    const int x = initial.position ? initial.position->x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = initial.position ? initial.position->y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    window_ = sdl_->CreateWindow("Daybrite Today", x, y, initial.size.cx, initial.size.cy, SDL_WINDOW_RESIZABLE);
    // The minimum window size is the device screen at scale 1.
    if (window_) sdl_->SetWindowMinimumSize(window_, width, height);
    renderer_ = window_ ? sdl_->CreateRenderer(window_, -1, 0) : nullptr;
    // The texture has the device screen's size, four bytes a pixel, streamed from each composed
    // frame.
    texture_ = renderer_ ? sdl_->CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                               width, height)
                         : nullptr;
    signals_.wakeEvent = sdl_->RegisterEvents(1);
    // RegisterEvents returns (Uint32)-1 when no user event type is left.
    if (!texture_ || signals_.wakeEvent == static_cast<Uint32>(-1)) {
        error = std::string("cannot open a window: ") + sdl_->GetError();
        return false;
    }
    SetQueueWakeCallback(&OnQueueWake, &signals_);
    SetPresentCallback(&OnPresent, &signals_);
    // An open pop-up menu runs its own loop; it needs the window's events.
    SetMenuIdleCallback(&SdlPresenter::MenuIdle, this);
    SetBeepCallback(&OnBeep, &signals_);
    // Typed and composed text arrives as SDL_TEXTINPUT, in UTF-8.
    sdl_->StartTextInput();
    return true;
}

std::optional<RECT> SdlPresenter::UsableDisplayArea() const {
    SDL_Rect area{};
    if (sdl_->GetDisplayUsableBounds(0, &area) != 0 || area.w <= 0 || area.h <= 0) return std::nullopt;
    return RECT{area.x, area.y, area.x + area.w, area.y + area.h};
}

WindowFit SdlPresenter::Fit() const {
    int windowWidth = width_;
    int windowHeight = height_;
    sdl_->GetWindowSize(window_, &windowWidth, &windowHeight);
    return FitScreenInWindow({width_, height_}, {windowWidth, windowHeight});
}

void SdlPresenter::SavePlacement() const {
    WindowPlacement placement;
    sdl_->GetWindowPosition(window_, &placement.x, &placement.y);
    sdl_->GetWindowSize(window_, &placement.width, &placement.height);
    WriteWindowPlacement(WindowStatePath(), placement);
}

void SdlPresenter::Present() {
    // SDL_TICKS_PASSED compares tick counts so the flash ends correctly even across wrap-around.
    bool flash = !SDL_TICKS_PASSED(sdl_->GetTicks(), flashUntil_);
    bool exposed = signals_.exposed.exchange(false);
    // Unchanged pixels are not uploaded again: an idle screen costs nothing.
    if (!exposed && GetScreenGeneration() == presentedGeneration_ && flash == flashShown_) return;
    presentedGeneration_ = GetScreenGeneration();
    flashShown_ = flash;

    PixelImage frame = ComposeScreenFrame();
    // A frame of another size is not uploaded; the previous texture contents are shown.
    if (frame.width == width_ && frame.height == height_) {
        sdl_->UpdateTexture(texture_, nullptr, frame.pixels.data(), width_ * static_cast<int>(sizeof(std::uint32_t)));
    }
    const RECT picture = Fit().picture;
    const int w = picture.right - picture.left;
    const int h = picture.bottom - picture.top;
    const SDL_Rect target{picture.left, picture.top, w, h};
    sdl_->SetRenderDrawColor(renderer_, kSurroundGrey, kSurroundGrey, kSurroundGrey, 255);
    sdl_->RenderClear(renderer_);
    sdl_->RenderCopy(renderer_, texture_, nullptr, &target);
    // Four strips of kFlashBorder along the inside of the picture's edges.
    if (flash) {
        SDL_Rect edges[] = {{picture.left, picture.top, w, kFlashBorder},
                            {picture.left, picture.bottom - kFlashBorder, w, kFlashBorder},
                            {picture.left, picture.top, kFlashBorder, h},
                            {picture.right - kFlashBorder, picture.top, kFlashBorder, h}};
        sdl_->SetRenderDrawColor(renderer_, 255, 150, 0, 255);
        sdl_->RenderFillRects(renderer_, edges, 4);
    }
    sdl_->RenderPresent(renderer_);
}

void SdlPresenter::OnKeyDown(const SDL_Keysym& key) {
    // While a program's card is up, keys edit it.
    if (OpenCardCount() > 0) return PressCardKeyFor(key.sym);
    const UINT virtualKey = VirtualKeyOf(key.sym);
    if (!virtualKey) return;
    // Follows tells the platform a text event comes after this key.
    const KeyText text = TextFollowsKey(key.sym, key.mod) ? KeyText::Follows : KeyText::None;
    // On the Today screen the keys are the item's (its day keys, O for its
    // options), unless a field that takes typing has the focus.
    if (!ItemOptionsOpen() && !FocusTakesTyping()) {
        HWND item = host_.ItemWindow();
        if (IsWindow(item) && GetFocus() != item) SetFocus(item);
        // The next SDL_TEXTINPUT is then dropped instead of reaching the item.
        itemTookKey_ = text == KeyText::Follows;  // the item wants no text
    }
    InjectKeyDown(virtualKey, text);
}

void SdlPresenter::HandleWheel(const SDL_MouseWheelEvent& wheel) {
    if (OpenCardCount() > 0 || ItemOptionsOpen()) return;
    // Smooth wheels turn by fractions of a notch; the item adds them up.
    float notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.preciseY : wheel.preciseY;
    const POINT at = WindowToScreenClipped(Fit(), {width_, height_}, {wheel.mouseX, wheel.mouseY});
    DeliverWheel(host_.ItemWindow(), static_cast<int>(std::lround(notches * WHEEL_DELTA)), at);
}

void SdlPresenter::Handle(const SDL_Event& event) {
    // The wake only unblocks the loop; its next round runs what was queued.
    if (event.type == signals_.wakeEvent) {
        signals_.wakePending.store(false);
        return;
    }
    POINT at{};
    switch (event.type) {
    case SDL_QUIT:
        running_ = false;
        break;
    case SDL_WINDOWEVENT:
        // Any window event, a resize or an expose, forces a full redraw.
        signals_.exposed.store(true);
        break;
    case SDL_KEYDOWN:
        OnKeyDown(event.key.keysym);
        break;
    case SDL_KEYUP:
        // Key-ups are held back while a card is open, as its key-downs were.
        if (OpenCardCount() == 0) {
            if (UINT key = VirtualKeyOf(event.key.keysym.sym)) InjectKeyUp(key);
        }
        break;
    case SDL_MOUSEBUTTONDOWN: {
        if (event.button.button != SDL_BUTTON_LEFT) break;
        // The surround is not the device: a press there is no pen.
        std::optional<POINT> on = WindowToScreen(Fit(), {width_, height_}, {event.button.x, event.button.y});
        if (!on) break;
        penDown_ = true;
        InjectPenDown(on->x, on->y);
        break;
    }
    case SDL_MOUSEMOTION:
        if (!penDown_) break;
        // Once the pen is down, moves outside the picture are clipped to its edge so the drag goes
        // on.
        at = WindowToScreenClipped(Fit(), {width_, height_}, {event.motion.x, event.motion.y});
        InjectPenMove(at.x, at.y);
        break;
    case SDL_MOUSEBUTTONUP:
        // A release whose press began in the surround is ignored.
        if (event.button.button != SDL_BUTTON_LEFT || !penDown_) break;
        penDown_ = false;
        at = WindowToScreenClipped(Fit(), {width_, height_}, {event.button.x, event.button.y});
        InjectPenUp(at.x, at.y);
        break;
    case SDL_TEXTINPUT:
        // The card is drawn by the host, not a device window: it takes text itself.
        if (OpenCardCount() > 0) TypeIntoCard(pim::Utf8ToUtf16(event.text.text));
        else if (!itemTookKey_) InjectText(pim::Utf8ToUtf16(event.text.text));
        // The drop covers only the one text event after the key.
        itemTookKey_ = false;
        break;
    default:
        break;
    }
}

DWORD SdlPresenter::NextWait(const LiveClock& clock) const {
    // The clock's next timer, shortened so a running flash is removed on time.
    DWORD wait = clock.MillisecondsToNextTimer();
    if (flashShown_) {
        Uint32 now = sdl_->GetTicks();
        wait = std::min<DWORD>(wait, SDL_TICKS_PASSED(now, flashUntil_) ? 0 : flashUntil_ - now);
    }
    return wait;
}

// One round of the window while a menu is open: show it, take the stylus.
// FALSE (the window closed) dismisses the menu.
BOOL SdlPresenter::MenuIdle(void* context) {
    // Caps each round so control returns to the menu's own loop.
    constexpr int kMenuIdleWaitMs = 50;
    auto* self = static_cast<SdlPresenter*>(context);
    self->Present();
    SDL_Event event;
    if (self->sdl_->WaitEventTimeout(&event, kMenuIdleWaitMs)) {
        self->Handle(event);
        while (self->running_ && self->sdl_->PollEvent(&event)) self->Handle(event);
    }
    // FALSE after SDL_QUIT, so the menu closes and the main loop can stop.
    return self->running_ ? TRUE : FALSE;
}

int SdlPresenter::Run() {
    LiveClock clock;
    while (running_) {
        if (clock.Step().quit) break;
        // A beep signalled from another thread becomes a flash deadline here.
        if (signals_.beeped.exchange(false)) flashUntil_ = sdl_->GetTicks() + kBeepFlashMs;
        Present();

        DWORD wait = NextWait(clock);
        SDL_Event event;
        // Blocks until an event, a wake from the platform or the next timer.
        int got = wait == INFINITE ? sdl_->WaitEvent(&event)
                                   : sdl_->WaitEventTimeout(&event, static_cast<int>(std::min<DWORD>(wait, 1 << 30)));
        // A timeout handles nothing; the next round steps the clock.
        if (!got) continue;
        Handle(event);
        while (running_ && sdl_->PollEvent(&event)) Handle(event);
    }
    return 0;
}

}  // namespace

int RunWindowMode(TodayHost& host, int scale, std::string& error) {
    SIZE screen = GetScreenSize();
    SdlPresenter presenter(host);
    // Returns 1 with `error` set when the window cannot open.
    if (!presenter.Open(screen.cx, screen.cy, scale, error)) return 1;
    return presenter.Run();
}
