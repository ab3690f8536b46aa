/*
 * Turns program output into full-screen cards stacked on top of the Today window. The output sink
 * may run on other threads, so it only queues output under the mutex and posts to a hidden mailbox
 * window. MailboxProc, on the mailbox's thread, moves the queue out and creates one card per
 * output. Output with a "Saved as 0x…" line marks a new item whose subject can be typed.
 * Dismissing the top card saves that subject, or Escape deletes the item, and then reveals the
 * next card or the Today window.
 */
#include "today/screen/program_cards.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>

#include "pim/pim_store.h"
#include "pim/utf.h"
#include "platform/device_store.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/process_host.h"
#include "platform/window.h"
#include "today/screen/paint_util.h"
#include "today/today_host.h"

namespace {

constexpr const char16_t* kCardClass = u"DaybriteProgramCard";
constexpr const char16_t* kMailboxClass = u"DaybriteProgramCardMailbox";
constexpr UINT WM_CARD_ARRIVED = WM_APP + 12;
constexpr int kTitleHeight = 26;
constexpr int kLineHeight = 16;
constexpr int kMargin = 8;
constexpr const char* kSavedAsPrefix = "Saved as 0x";
constexpr const char* kSubjectPrefix = "Subject: ";

struct Card {
    HWND window = nullptr;
    ShownCard shown;
    // Holds the id parsed from the output; when it is nonzero, typing and card keys apply to the
    // card.
    pim::Oid newItem = 0;  // 0: not a new item's card
    std::u16string subject;
    // False until the first key; while false, `subject` still holds the text from the output's
    // Subject line.
    bool typed = false;
};

struct CardState {
    TodayHost* host = nullptr;
    CardEcho echo = CardEcho::None;
    HWND mailbox = nullptr;
    std::vector<std::unique_ptr<Card>> open;
    std::vector<ShownCard> shown;
    std::mutex mutex;  // guards incoming: the sink runs on platform threads
    std::vector<ShownCard> incoming;
};

CardState& State() {
    // Allocated once and never freed, so no destructor runs for the state at exit.
    static auto* state = new CardState;
    return *state;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // Splits on '\n'; a trailing newline adds no empty last line.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

pim::Oid SavedAs(const std::string& text) {
    // Skipping "Saved as " (9 characters) leaves the "0x", which strtoul with base 16 accepts.
    // Example: "Saved as 0x1A" gives 0x1A. Only the first matching line counts.
    for (const std::string& line : Lines(text)) {
        // Any program may print such a line: a malformed id reads as none.
        if (line.rfind(kSavedAsPrefix, 0) == 0)
            return static_cast<pim::Oid>(std::strtoul(line.c_str() + 9, nullptr, 16));
    }
    return 0;
}

Card* CardOf(HWND window) {
    for (auto& card : State().open) {
        if (card->window == window) return card.get();
    }
    return nullptr;
}

void PaintCard(HWND window) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    if (!dc) return;
    RECT client{};
    GetClientRect(window, &client);
    FillSolid(dc, client, RGB(250, 250, 246));
    const Card* card = CardOf(window);
    std::vector<std::string> lines = card ? Lines(card->shown.text) : std::vector<std::string>{};
    RECT title{0, 0, client.right, kTitleHeight};
    FillSolid(dc, title, RGB(40, 64, 112));
    title.left += kMargin;
    // The title is the output's first line; with no output lines it falls back to the program
    // path, or to empty text when no card matches.
    std::u16string heading = pim::Utf8ToUtf16(lines.empty() ? card ? card->shown.program : "" : lines[0]);
    DrawLabel(dc, heading.c_str(), title, 13, true, RGB(255, 255, 255), DT_LEFT | DT_VCENTER);
    int y = kTitleHeight + kMargin;
    // Lines is empty when no card matches, so `card` is non-null whenever this loop dereferences
    // it.
    for (size_t i = 1; i < lines.size(); ++i, y += kLineHeight) {
        std::u16string line = pim::Utf8ToUtf16(lines[i]);
        if (card->newItem && lines[i].rfind(kSubjectPrefix, 0) == 0)
            line = pim::Utf8ToUtf16(kSubjectPrefix) + card->subject + u"|";
        DrawLabel(dc, line.c_str(), RECT{kMargin, y, client.right - kMargin, y + kLineHeight}, 12, false, RGB(0, 0, 0),
                  DT_LEFT | DT_VCENTER);
    }
    // The hint stays within the card's width: one short line each.
    const bool typing = card && card->newItem;
    const char16_t* hints[] = {typing ? u"Type a subject:" : u"Tap to close", typing ? u"Enter saves, Escape discards" : nullptr};
    // Two 18-pixel hint lines need 42 pixels, one needs 24. Example: bottom 320 puts the typing
    // hints at 278 and 296.
    int top = client.bottom - (typing ? 42 : 24);
    for (const char16_t* hint : hints) {
        if (!hint) break;
        DrawLabel(dc, hint, RECT{kMargin, top, client.right - kMargin, top + 18}, 11, false, RGB(96, 96, 96),
                  DT_LEFT | DT_VCENTER);
        top += 18;
    }
    EndPaint(window, &paint);
}

LRESULT CardProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        PaintCard(window);
        return 0;
    case WM_LBUTTONUP:
        // Only the topmost card closes on a tap; taps on cards beneath it do nothing.
        if (!State().open.empty() && State().open.back()->window == window) DismissCard();
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void ShowCard(const ShownCard& shown) {
    CardState& state = State();
    auto card = std::make_unique<Card>();
    card->shown = shown;
    card->newItem = SavedAs(shown.text);
    for (const std::string& line : Lines(shown.text)) {
        // Skips "Subject: " (9 characters). When several lines match, the last one wins.
        if (line.rfind(kSubjectPrefix, 0) == 0) card->subject = pim::Utf8ToUtf16(line.substr(9));
    }
    card->window = CreateWindowExW(0, kCardClass, u"Program", WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                                   GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, nullptr, nullptr);
    // The output is recorded and echoed even when the card window cannot be made.
    state.shown.push_back(shown);
    if (state.echo == CardEcho::StandardOutput) std::cout << shown.text << std::flush;
    if (!card->window) return;
    // The Today window is hidden while cards are up; DismissCard brings it back when the last card
    // closes.
    if (HWND today = state.host ? state.host->TodayWindowHandle() : nullptr) ShowWindow(today, SW_HIDE);
    SetForegroundWindow(card->window);
    state.open.push_back(std::move(card));
}

LRESULT MailboxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_CARD_ARRIVED) return DefWindowProcW(window, message, wParam, lParam);
    std::vector<ShownCard> arrived;
    {
        std::lock_guard lock(State().mutex);
        // The queue is swapped out under the lock so the cards are created without holding it.
        arrived.swap(State().incoming);
    }
    for (const ShownCard& shown : arrived) ShowCard(shown);
    return 0;
}

void Register(const char16_t* name, WNDPROC proc) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = proc;
    windowClass.lpszClassName = name;
    RegisterClassW(&windowClass);
}

void OnProgramOutput(const StartedProgram& program, const std::string& output) {
    CardState& state = State();
    std::lock_guard lock(state.mutex);
    state.incoming.push_back({pim::Utf16ToUtf8(program.devicePath), output});
    // With no mailbox the output stays queued until a later post is handled.
    if (state.mailbox) PostMessageW(state.mailbox, WM_CARD_ARRIVED, 0, 0);
}

// The new item's subject in the store.
void SaveSubject(const Card& card) {
    // The id is looked up as a task first, then as an appointment; if neither exists, nothing is
    // written.
    std::shared_ptr<pim::PimStore> store = OpenDeviceStore();
    if (!store) return;
    if (auto task = store->GetTask(card.newItem)) {
        task->subject = card.subject;
        store->UpdateTask(*task);
    } else if (auto item = store->GetAppointment(card.newItem)) {
        item->subject = card.subject;
        store->UpdateAppointment(*item);
    }
}

void DiscardNewItem(const Card& card) {
    if (std::shared_ptr<pim::PimStore> store = OpenDeviceStore()) store->DeleteItem(card.newItem);
}

}  // namespace

void StartProgramCards(TodayHost& host, CardEcho echo) {
    CardState& state = State();
    state.host = &host;
    state.echo = echo;
    Register(kCardClass, &CardProc);
    Register(kMailboxClass, &MailboxProc);
    // The mailbox exists before the sink is installed, so the first output already has a window to
    // post to.
    state.mailbox = CreateWindowExW(0, kMailboxClass, u"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    SetProgramOutputSink(&OnProgramOutput);
}

void StopProgramCards() {
    // The sink is removed first, so no new output queues while cards are torn down.
    SetProgramOutputSink(nullptr);
    CardState& state = State();
    // Cards closed here neither save typed subjects nor delete new items.
    for (auto& card : state.open) DestroyWindow(card->window);
    state.open.clear();
    {
        std::lock_guard lock(state.mutex);
        // The handle is cleared under the lock, so the sink either posts before the destroy or
        // sees null.
        if (state.mailbox) DestroyWindow(state.mailbox);
        state.mailbox = nullptr;
    }
    state.host = nullptr;
}

int OpenCardCount() { return static_cast<int>(State().open.size()); }

bool DismissCard() {
    CardState& state = State();
    if (state.open.empty()) return false;
    std::unique_ptr<Card> card = std::move(state.open.back());
    state.open.pop_back();
    DestroyWindow(card->window);
    // A subject is written only after a key has touched it; an untouched new item keeps the
    // subject it was saved with.
    if (card->newItem && card->typed) SaveSubject(*card);
    if (state.open.empty()) {
        if (state.host) state.host->BringTodayToFront();
    } else {
        SetForegroundWindow(state.open.back()->window);
        InvalidateRect(state.open.back()->window, nullptr, FALSE);
    }
    return true;
}

// Returns every card shown since the last call, whether or not its window was made, and empties
// the record.
std::vector<ShownCard> TakeShownCards() {
    std::vector<ShownCard> shown;
    shown.swap(State().shown);
    return shown;
}

bool TypeIntoCard(const std::u16string& text) {
    CardState& state = State();
    if (state.open.empty() || !state.open.back()->newItem) return false;
    Card& card = *state.open.back();
    // Example: subject "New task" followed by typing "Call" gives "Call", not "New taskCall".
    if (!card.typed) card.subject.clear();  // the first key replaces the placeholder subject
    card.typed = true;
    card.subject += text;
    InvalidateRect(card.window, nullptr, FALSE);
    return true;
}

bool PressCardKey(CardKey key) {
    CardState& state = State();
    if (state.open.empty() || !state.open.back()->newItem) return false;
    Card& card = *state.open.back();
    switch (key) {
    case CardKey::Enter:
        // Marking it typed saves the subject even when no key was typed.
        card.typed = true;
        return DismissCard();
    case CardKey::Escape:
        DiscardNewItem(card);
        // Clearing the id stops DismissCard from saving a subject to the deleted item.
        card.newItem = 0;
        return DismissCard();
    case CardKey::Backspace:
        // The first Backspace clears the placeholder and leaves nothing to delete.
        if (!card.typed) card.subject.clear();
        card.typed = true;
        if (!card.subject.empty()) card.subject.pop_back();
        InvalidateRect(card.window, nullptr, FALSE);
        return true;
    }
    return false;
}
