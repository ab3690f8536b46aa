#include "today/screen/sdl_presenter.h"

#include <algorithm>
#include <atomic>

#include "pim/utf.h"
#include "platform/kernel.h"
#include "platform/menu_host.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "today/live_clock.h"
#include "today/screen/options_button.h"
#include "today/screen/program_cards.h"
#include "today/screen/sdl_keys.h"
#include "today/screen/sdl_library.h"
#include "today/today_host.h"

namespace {

// The O shortcut opens the options unless the focus is on a field that takes
// typing.
bool IsOptionsShortcut(const SDL_Keysym& key) {
    if (key.sym != SDLK_o || (key.mod & (KMOD_CTRL | KMOD_ALT))) return false;
    HWND focus = GetFocus();
    return !focus || !(SendMessageW(focus, WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS);
}

void PressCardKeyFor(SDL_Keycode key) {
    if (key == SDLK_RETURN) PressCardKey(CardKey::Enter);
    if (key == SDLK_ESCAPE) PressCardKey(CardKey::Escape);
    if (key == SDLK_BACKSPACE) PressCardKey(CardKey::Backspace);
}

constexpr int kScale = 2;
constexpr Uint32 kBeepFlashMs = 180;
constexpr int kFlashBorder = 6;

// Shared with the platform's hooks, which may run on other threads.
struct PresenterSignals {
    const SdlLibrary* sdl = nullptr;
    Uint32 wakeEvent = 0;
    std::atomic<bool> wakePending{false};
    std::atomic<bool> exposed{true};  // the window needs its picture again
    std::atomic<bool> beeped{false};
};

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

void OnBeep(UINT, void* context) {
    auto* signals = static_cast<PresenterSignals*>(context);
    signals->beeped.store(true);
    OnQueueWake(0, context);
}

class SdlPresenter {
public:
    ~SdlPresenter();
    bool Open(int width, int height, std::string& error);
    int Run();

private:
    void Present();
    void Handle(const SDL_Event& event);
    void OnKeyDown(const SDL_Keysym& key);
    POINT ToScreen(int windowX, int windowY) const;
    DWORD NextWait(const LiveClock& clock) const;
    static BOOL MenuIdle(void* context);

    const SdlLibrary* sdl_ = nullptr;
    PresenterSignals signals_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool running_ = true;
    bool penDown_ = false;
    bool optionsKeyTaken_ = false;  // the O that opened the options: its text is dropped
    ULONGLONG presentedGeneration_ = ~0ULL;
    Uint32 flashUntil_ = 0;
    bool flashShown_ = false;
};

SdlPresenter::~SdlPresenter() {
    SetQueueWakeCallback(nullptr, nullptr);
    SetPresentCallback(nullptr, nullptr);
    SetMenuIdleCallback(nullptr, nullptr);
    SetBeepCallback(nullptr, nullptr);
    if (!sdl_) return;
    if (texture_) sdl_->DestroyTexture(texture_);
    if (renderer_) sdl_->DestroyRenderer(renderer_);
    if (window_) sdl_->DestroyWindow(window_);
    sdl_->Quit();
}

bool SdlPresenter::Open(int width, int height, std::string& error) {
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
    window_ = sdl_->CreateWindow("Daybrite Today", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * kScale,
                                 height * kScale, 0);
    renderer_ = window_ ? sdl_->CreateRenderer(window_, -1, 0) : nullptr;
    texture_ = renderer_ ? sdl_->CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                               width, height)
                         : nullptr;
    signals_.wakeEvent = sdl_->RegisterEvents(1);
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

void SdlPresenter::Present() {
    bool flash = !SDL_TICKS_PASSED(sdl_->GetTicks(), flashUntil_);
    bool exposed = signals_.exposed.exchange(false);
    // Unchanged pixels are not uploaded again: an idle screen costs nothing.
    if (!exposed && GetScreenGeneration() == presentedGeneration_ && flash == flashShown_) return;
    presentedGeneration_ = GetScreenGeneration();
    flashShown_ = flash;

    PixelImage frame = ComposeScreenFrame();
    if (frame.width == width_ && frame.height == height_) {
        sdl_->UpdateTexture(texture_, nullptr, frame.pixels.data(), width_ * static_cast<int>(sizeof(std::uint32_t)));
    }
    sdl_->RenderClear(renderer_);
    sdl_->RenderCopy(renderer_, texture_, nullptr, nullptr);
    if (flash) {
        int w = width_ * kScale;
        int h = height_ * kScale;
        SDL_Rect edges[] = {{0, 0, w, kFlashBorder}, {0, h - kFlashBorder, w, kFlashBorder},
                            {0, 0, kFlashBorder, h}, {w - kFlashBorder, 0, kFlashBorder, h}};
        sdl_->SetRenderDrawColor(renderer_, 255, 150, 0, 255);
        sdl_->RenderFillRects(renderer_, edges, 4);
    }
    sdl_->RenderPresent(renderer_);
}

void SdlPresenter::OnKeyDown(const SDL_Keysym& key) {
    // While a program's card is up, keys edit it.
    if (OpenCardCount() > 0) return PressCardKeyFor(key.sym);
    if (IsOptionsShortcut(key)) {
        optionsKeyTaken_ = true;  // its text input is not typed either
        return HandleOptionsKey(key.sym);
    }
    if (UINT virtualKey = VirtualKeyOf(key.sym))
        InjectKeyDown(virtualKey, TextFollowsKey(key.sym, key.mod) ? KeyText::Follows : KeyText::None);
}

POINT SdlPresenter::ToScreen(int windowX, int windowY) const {
    int windowWidth = width_ * kScale;
    int windowHeight = height_ * kScale;
    sdl_->GetWindowSize(window_, &windowWidth, &windowHeight);
    int x = windowWidth > 0 ? windowX * width_ / windowWidth : 0;
    int y = windowHeight > 0 ? windowY * height_ / windowHeight : 0;
    return {std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1)};
}

void SdlPresenter::Handle(const SDL_Event& event) {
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
        signals_.exposed.store(true);
        break;
    case SDL_KEYDOWN:
        OnKeyDown(event.key.keysym);
        break;
    case SDL_KEYUP:
        if (OpenCardCount() == 0) {
            if (UINT key = VirtualKeyOf(event.key.keysym.sym)) InjectKeyUp(key);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT) break;
        penDown_ = true;
        at = ToScreen(event.button.x, event.button.y);
        InjectPenDown(at.x, at.y);
        break;
    case SDL_MOUSEMOTION:
        if (!penDown_) break;
        at = ToScreen(event.motion.x, event.motion.y);
        InjectPenMove(at.x, at.y);
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT || !penDown_) break;
        penDown_ = false;
        at = ToScreen(event.button.x, event.button.y);
        InjectPenUp(at.x, at.y);
        break;
    case SDL_TEXTINPUT:
        // The card is drawn by the host, not a device window: it takes text itself.
        if (OpenCardCount() > 0) TypeIntoCard(pim::Utf8ToUtf16(event.text.text));
        else if (!optionsKeyTaken_) InjectText(pim::Utf8ToUtf16(event.text.text));
        optionsKeyTaken_ = false;
        break;
    default:
        break;
    }
}

DWORD SdlPresenter::NextWait(const LiveClock& clock) const {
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
    constexpr int kMenuIdleWaitMs = 50;
    auto* self = static_cast<SdlPresenter*>(context);
    self->Present();
    SDL_Event event;
    if (self->sdl_->WaitEventTimeout(&event, kMenuIdleWaitMs)) {
        self->Handle(event);
        while (self->running_ && self->sdl_->PollEvent(&event)) self->Handle(event);
    }
    return self->running_ ? TRUE : FALSE;
}

int SdlPresenter::Run() {
    LiveClock clock;
    while (running_) {
        if (clock.Step().quit) break;
        if (signals_.beeped.exchange(false)) flashUntil_ = sdl_->GetTicks() + kBeepFlashMs;
        Present();

        DWORD wait = NextWait(clock);
        SDL_Event event;
        // Blocks until an event, a wake from the platform or the next timer.
        int got = wait == INFINITE ? sdl_->WaitEvent(&event)
                                   : sdl_->WaitEventTimeout(&event, static_cast<int>(std::min<DWORD>(wait, 1 << 30)));
        if (!got) continue;
        Handle(event);
        while (running_ && sdl_->PollEvent(&event)) Handle(event);
    }
    return 0;
}

}  // namespace

int RunWindowMode(TodayHost&, std::string& error) {
    SIZE screen = GetScreenSize();
    SdlPresenter presenter;
    if (!presenter.Open(screen.cx, screen.cy, error)) return 1;
    return presenter.Run();
}
