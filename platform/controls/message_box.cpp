// MessageBoxW: the text beside an optional icon, a row of buttons below,
// centred on the screen.
#include <algorithm>
#include <optional>

#include "controls/modal_box.h"
#include "controls/modal_box_draw.h"
#include "platform/dialogs.h"
#include "platform/kernel.h"
#include "platform/window.h"

namespace controls {
namespace {

constexpr int kMargin = 6;
constexpr int kIconSize = 20;
constexpr int kButtonWidth = 44;
constexpr int kButtonHeight = 17;
constexpr int kButtonGap = 8;
constexpr int kMaxBoxWidth = 224;
// The low four bits of the type pick the buttons, the next four the icon.
constexpr UINT kButtonStyleMask = 0x0000000F;
constexpr UINT kIconStyleMask = 0x000000F0;

// result is what MessageBoxW returns and the widget id; answer is the word a host answer must
// match to press it.
struct ButtonSpec {
    int result;
    const char16_t* text;
    const char* answer;
};

constexpr ButtonSpec kOk{IDOK, u"OK", "ok"};
constexpr ButtonSpec kCancel{IDCANCEL, u"Cancel", "cancel"};
constexpr ButtonSpec kYes{IDYES, u"Yes", "yes"};
constexpr ButtonSpec kNo{IDNO, u"No", "no"};

// Any button style other than these four gives no buttons, which MessageBoxW rejects.
std::vector<ButtonSpec> ButtonsOf(UINT type) {
    switch (type & kButtonStyleMask) {
    case MB_OK: return {kOk};
    case MB_OKCANCEL: return {kOk, kCancel};
    case MB_YESNOCANCEL: return {kYes, kNo, kCancel};
    case MB_YESNO: return {kYes, kNo};
    default: return {};
    }
}

struct IconLook {
    const char16_t* glyph;
    COLORREF color;
};

std::optional<IconLook> IconOf(UINT type) {
    switch (type & kIconStyleMask) {
    case MB_ICONHAND: return IconLook{u"x", RGB(192, 0, 0)};
    case MB_ICONQUESTION: return IconLook{u"?", RGB(0, 0, 192)};
    case MB_ICONEXCLAMATION: return IconLook{u"!", RGB(192, 128, 0)};
    case MB_ICONINFORMATION: return IconLook{u"i", RGB(0, 0, 192)};
    default: return std::nullopt;
    }
}

class MessageBoxView final : public ModalBox {
public:
    // Enter presses the first button, the box's default.
    explicit MessageBoxView(std::vector<ButtonSpec> buttons) : buttons_(std::move(buttons)) {
        // The first button is the default, so Enter gives IDOK for MB_OKCANCEL and IDYES for
        // MB_YESNO.
        if (!buttons_.empty()) defaultId = buttons_.front().result;
    }

    int result = 0;

    void Press(int id) override {
        result = id;
        done = true;
    }
    // A word that matches no button closes the box as Cancel does instead of being ignored.
    void Answer(const std::string& answer) override {
        for (const ButtonSpec& button : buttons_)
            if (answer == button.answer) return Press(button.result);
        Cancel();
    }
    // What closing without a choice means depends on the buttons there are.
    void Cancel() override {
        const bool hasCancel = std::any_of(buttons_.begin(), buttons_.end(),
                                           [](const ButtonSpec& b) { return b.result == IDCANCEL; });
        // Without a Cancel button the last button is the result: IDNO for MB_YESNO, IDOK for
        // MB_OK; buttons_ is non-empty as MessageBoxW checks.
        result = hasCancel ? IDCANCEL : buttons_.back().result;
        done = true;
    }

private:
    std::vector<ButtonSpec> buttons_;
};

void LayOut(MessageBoxView& view, const std::u16string& text, std::optional<IconLook> icon,
            const std::vector<ButtonSpec>& buttons) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const int width = std::min(kMaxBoxWidth, screenWidth - 2 * kMargin);
    // With an icon the text starts after it: 6 + 20 + 6 = 32 pixels in, leaving 224 - 32 - 6 = 186
    // for text.
    const int textLeft = kMargin + (icon ? kIconSize + kMargin : 0);
    const int textWidth = width - textLeft - kMargin;
    // The text area is at least as tall as the icon, so the buttons never overlap it.
    const int textHeight = std::max(WrappedTextHeight(text, textWidth), icon ? kIconSize : 0);
    const int height = kBoxTitleHeight + kMargin + textHeight + 2 * kMargin + kButtonHeight + kMargin;
    const int left = (screenWidth - width) / 2;
    // Only top is clamped; a box taller than the screen keeps its title on screen.
    const int top = std::max(0, (screenHeight - height) / 2);
    view.box = RECT{left, top, left + width, top + height};

    const int bodyTop = top + kBoxTitleHeight + kMargin;
    if (icon) {
        Widget disc{WidgetKind::Icon, 0, RECT{left + kMargin, bodyTop, left + kMargin + kIconSize, bodyTop + kIconSize}};
        disc.text = icon->glyph;
        disc.color = icon->color;
        view.widgets.push_back(disc);
    }
    Widget label{WidgetKind::Label, 0, RECT{left + textLeft, bodyTop, left + textLeft + textWidth, bodyTop + textHeight}};
    label.text = text;
    view.widgets.push_back(label);

    // The button row is centred: three buttons take 3 * 44 + 2 * 8 = 148 pixels, starting (224 -
    // 148) / 2 = 38 in.
    const int count = static_cast<int>(buttons.size());
    const int rowWidth = count * kButtonWidth + (count - 1) * kButtonGap;
    int x = left + (width - rowWidth) / 2;
    const int y = view.box.bottom - kMargin - kButtonHeight;
    for (const ButtonSpec& button : buttons) {
        // The widget id is the button's result, so pressing it hands Press that result.
        Widget widget{WidgetKind::Button, button.result, RECT{x, y, x + kButtonWidth, y + kButtonHeight}};
        widget.text = button.text;
        view.widgets.push_back(widget);
        x += kButtonWidth + kButtonGap;
    }
}

}  // namespace
}  // namespace controls

using namespace controls;

// A null caption shows "Error" and null text an empty label; an unknown button style returns 0
// without opening anything.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    std::vector<ButtonSpec> buttons = ButtonsOf(type);
    if (buttons.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    MessageBoxView view(buttons);
    view.title = caption ? caption : u"Error";
    LayOut(view, text ? text : u"", IconOf(type), buttons);
    // RunModalBox returns only when Press or Cancel has set done, so result holds the answer.
    RunModalBox(view, owner);
    return view.result;
}
