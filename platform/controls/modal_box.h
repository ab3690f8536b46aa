// The common dialogs' shared machinery: a box of labels, buttons, colour
// swatches and list rows drawn as a screen overlay and run modally.
//
// RunModalBox works like an open pop-up menu (menu.h): a hidden tracker
// window of the calling thread takes the pen capture, so a tap goes to the
// box whatever lies under it; the thread's messages keep running. A pen-up
// on the widget the pen went down on presses it. Queued host answers
// (dialog_host.h) are offered to the box first; when the queue has nothing to
// run the menu idle callback (menu_host.h) feeds input, and its FALSE cancels
// the box, so a headless run never hangs. Boxes may nest (a confirmation over
// a file dialog): the innermost one owns the overlay and the pen until it
// closes, then the outer one is shown again. Keys go to the box's field when
// it has one (Tab, Enter and Escape to the box), so a name can be typed.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace controls {

// Icon: a disc of `color` with `text` (one glyph) in white. Field: an edit
// control (a hidden child of the box's tracker window, drawn into the box
// through WM_PRINTCLIENT) that takes the pen and the keys.
enum class WidgetKind { Label, Button, Swatch, Row, Sample, Icon, Field };

struct Widget {
    Widget(WidgetKind widgetKind, int widgetId, RECT widgetRect) : kind(widgetKind), id(widgetId), rect(widgetRect) {}

    WidgetKind kind = WidgetKind::Label;
    int id = 0;            // pressable widgets only; 0 for labels
    RECT rect{};           // screen coordinates
    std::u16string text;
    COLORREF color = 0;    // swatches and samples
    bool selected = false;
    bool centred = false;  // labels
    HWND field = nullptr;  // fields
};

class ModalBox {
public:
    virtual ~ModalBox() = default;

    RECT box{};
    std::u16string title;
    std::vector<Widget> widgets;
    bool done = false;
    int defaultId = 0;  // pressed by Enter; 0: none

    // A tap released on pressable widget `id`.
    virtual void Press(int id) = 0;
    // A host answer (UTF-8, as queued); an answer the box cannot use cancels it.
    virtual void Answer(const std::string& answer) = 0;
    // Closed without a choice: the idle callback gave up or the owner went.
    virtual void Cancel() = 0;
    // The box is up: `tracker` is the window its fields are made in.
    virtual void Opened(HWND tracker) { (void)tracker; }
    // A field's text changed (EN_CHANGE).
    virtual void FieldChanged(HWND field) { (void)field; }
    // A key-down the focused field did not take first: Escape cancels, Enter
    // presses the default widget. True when the box used it.
    virtual bool Key(UINT key);

    Widget* Find(int id);
    // The pressable widget under a screen point, or null.
    const Widget* At(POINT point) const;
};

// Shows `box` and runs the thread's messages until box.done. `owner` may be
// null; a box whose owner is destroyed is cancelled.
void RunModalBox(ModalBox& box, HWND owner);
// Redraws the innermost open box after its widgets changed.
void RefreshModalBox();

// The font of every box: about 8 points of a sans face; caller deletes it.
HFONT CreateBoxFont();
// The height of one line of CreateBoxFont's text.
int BoxLineHeight();
// Text of `text` wrapped to `width`: its height in pixels.
int WrappedTextHeight(const std::u16string& text, int width);

}  // namespace controls
