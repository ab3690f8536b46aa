// A screen with one owner window covering it, for pop-up menu tests. The
// owner records the commands and pen input it gets. Steps queued with Then()
// run one per call of the menu's idle callback, the way a headless host
// feeds a script into an open menu; when they run out the menu is dismissed.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/menu.h"
#include "platform/menu_host.h"
#include "platform/window.h"

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A menu of text entries; "-" makes a separator. Ids start at 100.
    HMENU MakeMenu(std::initializer_list<const char16_t*> texts);
    void Then(std::function<void()> step) { steps_.push_back(std::move(step)); }
    // Taps the middle of entry N (1-based, separators not counted).
    void TapEntry(int entry);
    static void Tap(POINT point);
    // Runs the owner's queue and returns the commands it got since the last call.
    std::vector<UINT> TakeCommands();

    HWND owner_ = nullptr;
    HMENU menu_ = nullptr;
    static std::vector<UINT> commands_;
    static int penMessages_;

private:
    static BOOL RunNextStep(void* context);
    std::vector<std::function<void()>> steps_;
    size_t nextStep_ = 0;
};

POINT Centre(const RECT& rect);
