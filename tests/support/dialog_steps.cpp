/*
 * The constructor clears the recorded dialog answers and installs RunNext as the menu idle
 * callback, with this object as its context; the destructor removes the callback before clearing
 * again. Each idle call runs one queued step, and FALSE is returned once none are left. A tap is a
 * pen-down followed by a pen-up at the same point.
 */
#include "support/dialog_steps.h"

#include <gtest/gtest.h>

#include "platform/dialog_host.h"
#include "platform/menu_host.h"
#include "platform/window_host.h"

DialogSteps::DialogSteps() {
    ClearDialogAnswers();
    SetMenuIdleCallback(&DialogSteps::RunNext, this);
}

DialogSteps::~DialogSteps() {
    SetMenuIdleCallback(nullptr, nullptr);
    ClearDialogAnswers();
}

void DialogSteps::ThenTap(const char16_t* text) {
    Then([text] { TapItem(text); });
}

void DialogSteps::Tap(POINT point) {
    InjectPenDown(point.x, point.y);
    InjectPenUp(point.x, point.y);
}

void DialogSteps::TapItem(const char16_t* text) {
    RECT rect{};
    ASSERT_TRUE(GetOpenDialogItemRect(text, &rect)) << "the open dialog has no item '"
                                                    << std::string(text, text + std::char_traits<char16_t>::length(text))
                                                    << "'";
    // Taps the centre of the item; for example, a rect of {10, 20, 50, 40} is tapped at (30, 30).
    Tap(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

BOOL DialogSteps::RunNext(void* context) {
    auto* steps = static_cast<DialogSteps*>(context);
    // next_ only moves forward, and it moves before the step runs, so StepsRun counts the steps
    // that have been started.
    if (steps->next_ >= steps->steps_.size()) return FALSE;
    steps->steps_[steps->next_++]();
    return TRUE;
}
