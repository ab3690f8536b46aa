// ChooseColorW: a grid of basic colours, the caller's custom colours, a
// sample of the current colour with steppers for its red, green and blue,
// and the buttons.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "controls/modal_box.h"
#include "controls/modal_box_draw.h"
#include "pim/utf.h"
#include "platform/dialogs.h"
#include "platform/kernel.h"
#include "platform/window.h"

namespace controls {
namespace {

constexpr int kColumns = 8;
constexpr int kBasicRows = 6;
constexpr int kCustomCount = 16;
constexpr int kSwatchWidth = 22;
constexpr int kSwatchHeight = 14;
constexpr int kSwatchStepX = 27;
constexpr int kSwatchStepY = 18;
constexpr int kMargin = 8;
constexpr int kLabelHeight = 14;
constexpr int kStepperWidth = 24;
constexpr int kButtonHeight = 17;
// Steppers move a channel between multiples of 17, from 0 to 15 × 17 = 255.
constexpr int kChannelStep = 17;  // sixteen levels per channel from the steppers

// Control ids fall in separate ranges, so Press can tell the kind of control from the id alone:
// basic swatches are 100–147 and custom ones 200–215.
enum ChooserId : int {
    kAddId = 10,
    kStepFirstId = 20,  // red down, red up, green down, green up, blue down, blue up
    kBasicFirstId = 100,
    kCustomFirstId = 200,
};

// Seven hues and a grey column, each from a light tint to a dark shade.
std::array<COLORREF, kColumns * kBasicRows> BasicColors() {
    static constexpr BYTE kHues[kColumns - 1][3] = {{255, 0, 0},   {255, 128, 0}, {255, 255, 0}, {0, 192, 0},
                                                     {0, 192, 192}, {0, 0, 255},   {192, 0, 192}};
    static constexpr int kTintPercent[kBasicRows] = {25, 50, 100, 100, 100, 100};  // of the hue over white
    static constexpr int kShadePercent[kBasicRows] = {100, 100, 100, 75, 50, 25};  // of the result
    static constexpr BYTE kGreys[kBasicRows] = {255, 192, 160, 128, 64, 0};
    std::array<COLORREF, kColumns * kBasicRows> colors{};
    for (int row = 0; row < kBasicRows; ++row) {
        for (int column = 0; column < kColumns - 1; ++column) {
            BYTE channel[3];
            for (int c = 0; c < 3; ++c) {
                // First mixes the hue over white, then scales the result toward black. For orange
                // (255, 128, 0) in row 0: green is 255 - 127 × 25 / 100 = 224 and blue is 255 -
                // 255 × 25 / 100 = 192, giving (255, 224, 192). Red in row 4 gives (127, 0, 0).
                const int tinted = 255 - (255 - kHues[column][c]) * kTintPercent[row] / 100;
                channel[c] = static_cast<BYTE>(tinted * kShadePercent[row] / 100);
            }
            colors[row * kColumns + column] = RGB(channel[0], channel[1], channel[2]);
        }
        colors[row * kColumns + kColumns - 1] = RGB(kGreys[row], kGreys[row], kGreys[row]);
    }
    return colors;
}

int StepChannel(int value, int direction) {
    // Snaps to the next level in the chosen direction: 100 goes up to 102 (level 6) or down to 85
    // (level 5), and 102 goes down to 85. Going up from 255 would give 272, which is clamped.
    const int level = direction > 0 ? value / kChannelStep + 1 : (value + kChannelStep - 1) / kChannelStep - 1;
    return std::clamp(level * kChannelStep, 0, 255);
}

// The text always begins "Red ", which is how SetCurrent finds this label again on later calls.
std::u16string ColorText(COLORREF color) {
    char text[48];
    std::snprintf(text, sizeof text, "Red %d  Green %d  Blue %d", GetRValue(color), GetGValue(color),
                  GetBValue(color));
    return pim::Utf8ToUtf16(text);
}

class ChooserView final : public ModalBox {
public:
    explicit ChooserView(COLORREF* custom) : custom_(custom) {}

    COLORREF current = 0;
    bool chosen = false;

    void Press(int id) override {
        if (id == IDOK) return Finish(true);
        if (id == IDCANCEL) return Finish(false);
        if (id == kAddId) return AddCustom();
        if (id >= kCustomFirstId && id < kCustomFirstId + kCustomCount) {
            // The custom slot that was clicked last is the one Add to Custom overwrites; it starts
            // at slot 0.
            customSlot_ = id - kCustomFirstId;
            return SetCurrent(custom_[customSlot_]);
        }
        if (id >= kBasicFirstId && id < kBasicFirstId + kColumns * kBasicRows) {
            return SetCurrent(BasicColors()[id - kBasicFirstId]);
        }
        // The six stepper ids map to 0–5; for example, id 23 gives stepper 3, which is green up.
        if (id >= kStepFirstId && id < kStepFirstId + 6) return Step(id - kStepFirstId);
    }
    void Answer(const std::string& answer) override;
    void Cancel() override { Finish(false); }

    void SetCurrent(COLORREF color);

private:
    void Finish(bool ok) {
        chosen = ok;
        done = true;
    }
    void AddCustom() {
        // This writes straight into the caller's custom colour array, so the change is there
        // whether the box ends with OK or Cancel.
        custom_[customSlot_] = current;
        if (Widget* swatch = Find(kCustomFirstId + customSlot_)) swatch->color = current;
        SetCurrent(current);
    }
    void Step(int stepper) {
        int channels[3] = {GetRValue(current), GetGValue(current), GetBValue(current)};
        // Even stepper numbers step down and odd ones step up; each pair shares one channel.
        const int channel = stepper / 2;
        channels[channel] = StepChannel(channels[channel], stepper % 2 ? 1 : -1);
        SetCurrent(RGB(channels[0], channels[1], channels[2]));
    }

    COLORREF* custom_;
    int customSlot_ = 0;
};

void ChooserView::SetCurrent(COLORREF color) {
    // The top byte is masked off, so the colour compares equal to the swatch colours, which are
    // masked the same way.
    current = color & 0x00FFFFFF;
    for (Widget& widget : widgets) {
        // Every swatch matching the colour is marked, so a colour shown in both grids is selected
        // in both.
        if (widget.kind == WidgetKind::Swatch) widget.selected = widget.color == current;
        if (widget.kind == WidgetKind::Sample) widget.color = current;
        // Only the sample row's label has id 0 and text starting with "Red "; the grid headings do
        // not.
        if (widget.id == 0 && widget.kind == WidgetKind::Label && widget.text.rfind(u"Red ", 0) == 0) {
            widget.text = ColorText(current);
        }
    }
}

std::optional<COLORREF> ParseHexColor(std::string text) {
    // Accepts an optional '#' followed by exactly six hex digits: "#FF8000" gives RGB(255, 128,
    // 0).
    if (!text.empty() && text[0] == '#') text.erase(0, 1);
    if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return std::nullopt;
    const unsigned long rgb = std::stoul(text, nullptr, 16);
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

void ChooserView::Answer(const std::string& answer) {
    if (answer.rfind("custom ", 0) == 0) {
        // Slots in the answer count from 1: "custom 3" picks the third custom colour. Text that is
        // not a number reads as 0 and cancels.
        const int slot = std::atoi(answer.c_str() + 7);
        if (slot < 1 || slot > kCustomCount) return Cancel();
        SetCurrent(custom_[slot - 1]);
        return Finish(true);
    }
    std::optional<COLORREF> color = ParseHexColor(answer);
    // Any answer that is neither form cancels the box.
    if (!color) return Cancel();
    SetCurrent(*color);
    Finish(true);
}

void AddLabel(ModalBox& box, RECT rect, const char16_t* text) {
    Widget label{WidgetKind::Label, 0, rect};
    label.text = text;
    box.widgets.push_back(label);
}

void AddButton(ModalBox& box, int id, RECT rect, const char16_t* text) {
    Widget button{WidgetKind::Button, id, rect};
    button.text = text;
    box.widgets.push_back(button);
}

int AddSwatchGrid(ModalBox& box, int firstId, const COLORREF* colors, int count, int left, int top) {
    for (int i = 0; i < count; ++i) {
        const int x = left + (i % kColumns) * kSwatchStepX;
        const int y = top + (i / kColumns) * kSwatchStepY;
        Widget swatch{WidgetKind::Swatch, firstId + i, RECT{x, y, x + kSwatchWidth, y + kSwatchHeight}};
        swatch.color = colors[i] & 0x00FFFFFF;
        box.widgets.push_back(swatch);
    }
    // Returns the top of the next row, with a partly filled last row counted as full: 48 basic
    // colours take 6 rows (108 pixels) and 16 custom colours take 2 rows (36 pixels).
    return top + (count + kColumns - 1) / kColumns * kSwatchStepY;
}

// Returns the bottom of the sample row.
int AddSampleRow(ModalBox& box, int left, int top, int right) {
    box.widgets.push_back(Widget{WidgetKind::Sample, 0, RECT{left, top, left + 50, top + 36}});
    static constexpr const char16_t* kStepperTexts[6] = {u"R-", u"R+", u"G-", u"G+", u"B-", u"B+"};
    for (int i = 0; i < 6; ++i) {
        // Steppers come in pairs 54 pixels apart, starting 58 pixels after the 50-pixel sample;
        // the second stepper of each pair is 24 pixels further on. G+ (i = 3) lands at left + 58 +
        // 54 + 24 = left + 136.
        const int x = left + 58 + (i / 2) * (2 * kStepperWidth + 6) + (i % 2) * kStepperWidth;
        AddButton(box, kStepFirstId + i, RECT{x, top, x + kStepperWidth - 1, top + kButtonHeight}, kStepperTexts[i]);
    }
    // The text "Red " is only a marker; SetCurrent replaces it with the channel values.
    AddLabel(box, RECT{left + 58, top + kButtonHeight + 4, right, top + 36}, u"Red ");
    return top + 36;
}

void LayOut(ChooserView& view, const COLORREF* custom) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    // The box is at most 232 pixels wide, and 8 pixels narrower than a smaller screen, centred
    // horizontally.
    const int width = std::min(screenWidth - 8, 232);
    const int left = (screenWidth - width) / 2;
    const int inner = left + kMargin;
    // Rows are laid out from 0 at the box top; once the total height is known, every widget is
    // moved down by the box's centred top.
    int y = kBoxTitleHeight + 4;
    AddLabel(view, RECT{inner, y, left + width - kMargin, y + kLabelHeight}, u"Basic colors:");
    const auto basic = BasicColors();
    y = AddSwatchGrid(view, kBasicFirstId, basic.data(), static_cast<int>(basic.size()), inner, y + kLabelHeight);
    AddLabel(view, RECT{inner, y, left + width - kMargin, y + kLabelHeight}, u"Custom colors:");
    y = AddSwatchGrid(view, kCustomFirstId, custom, kCustomCount, inner, y + kLabelHeight);
    y = AddSampleRow(view, inner, y + 2, left + width - kMargin) + 8;
    AddButton(view, kAddId, RECT{inner, y, inner + 86, y + kButtonHeight}, u"Add to Custom");
    AddButton(view, IDOK, RECT{left + width - kMargin - 100, y, left + width - kMargin - 54, y + kButtonHeight}, u"OK");
    AddButton(view, IDCANCEL, RECT{left + width - kMargin - 46, y, left + width - kMargin, y + kButtonHeight},
              u"Cancel");
    const int height = y + kButtonHeight + kMargin;
    const int top = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
    view.box = RECT{left, top, left + width, top + height};
    for (Widget& widget : view.widgets) OffsetRect(&widget.rect, 0, top);
}

}  // namespace
}  // namespace controls

using namespace controls;

BOOL ChooseColorW(CHOOSECOLORW* choice) {
    // Hook procedures are not supported, and the 16-entry custom colour array is required, since
    // it is both shown and written to.
    if (!choice || choice->lStructSize != sizeof(CHOOSECOLORW) || !choice->lpCustColors || choice->lpfnHook) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ChooserView view(choice->lpCustColors);
    view.title = u"Color";
    LayOut(view, choice->lpCustColors);
    // Without CC_RGBINIT, the box starts at black.
    view.SetCurrent((choice->Flags & CC_RGBINIT) ? choice->rgbResult : 0);
    RunModalBox(view, choice->hwndOwner);
    // When the box is cancelled, rgbResult is left unchanged and FALSE is returned.
    if (!view.chosen) return FALSE;
    choice->rgbResult = view.current;
    return TRUE;
}
