// The real item on a Today screen, driven with the stylus: pen events are
// injected at window coordinates (the item sits at the screen's top-left)
// and run through the window procedure, capture included. Lines are put into
// the agenda directly and painted, so every line has its tap rectangle.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plugin/input/handoff_record.h"
#include "render/render_fixture.h"

class InputTest : public RenderTest {
protected:
    void SetUp() override;

    // Initialize, then these lines (painted) on the listed Monday.
    void Start(const std::vector<AgendaLine>& lines);
    void Down(int x, int y);
    void Move(int x, int y);
    void Up(int x, int y);
    void Tap(int x, int y) {
        Down(x, y);
        Up(x, y);
    }
    static POINT Centre(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }
    // Centre of line `index`'s last drawn rectangle, in window coordinates.
    static POINT LineCentre(int index);

    // The hand-off record in the registry, if any; ClearHandoff removes it.
    static std::optional<HandoffRecord> Handoff();
    static void ClearHandoff();
    // An executable at the device path that records nothing: the start is
    // what the tests look at.
    void InstallProgram(const char16_t* devicePath) const;
    static std::vector<std::u16string> StartedPaths();
    static SYSTEMTIME SelectedDay();
};
