// Feeds an open modal dialog or menu the way a headless host does: steps
// queued with Then() run one per call of the idle callback; when they run
// out the dialog is cancelled. Also taps a dialog's button or row by its
// text. Installs itself for the life of the object.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"

class DialogSteps {
public:
    DialogSteps();
    ~DialogSteps();
    DialogSteps(const DialogSteps&) = delete;
    DialogSteps& operator=(const DialogSteps&) = delete;

    void Then(std::function<void()> step) { steps_.push_back(std::move(step)); }
    // A step that taps the open dialog's item with this text.
    void ThenTap(const char16_t* text);
    size_t StepsRun() const { return next_; }

    static void Tap(POINT point);
    // Taps the item; a test failure when the open dialog has none.
    static void TapItem(const char16_t* text);

private:
    static BOOL RunNext(void* context);
    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
};
