/*
 * Gives the input tests pen injection, registry and started-program checks, and day lookups on top
 * of the render fixture. Start initializes the item and paints the given lines. Down, Move and Up
 * each inject one pen event and then let the pending work run, so the tests can check state right
 * after each step. Handoff and ClearHandoff read and delete the one registry value a tap or drop
 * writes. InstallProgram and StartedPaths pair up: the first puts a runnable file at a device
 * path, and the second lists what the item started.
 */
#include "input/input_fixture.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/kernel.h"
#include "platform/process_host.h"
#include "platform/registry.h"
#include "platform/window.h"
#include "platform/window_host.h"
#include "plugin/agenda/agenda_list.h"
#include "plugin/calendar/selected_date.h"
#include "plugin/input/gesture_state.h"

void InputTest::SetUp() {
    RenderTest::SetUp();
    // The gesture state and scroll globals outlive a test, so each test starts them afresh.
    gestureState = GestureState{};
    autoScrollDirection = 0;
    lastScrollUpward = false;
    ClearStartedPrograms();
}

void InputTest::Start(const std::vector<AgendaLine>& lines) {
    ASSERT_NE(Initialize(), nullptr);
    SetLines(lines);
    // The paint pass gives every line the tap rectangle that hit tests use.
    Paint();
}

void InputTest::Down(int x, int y) {
    InjectPenDown(x, y);
    // Runs the queued work so the window procedure has handled the event before the test checks
    // any state.
    RunUntilIdle();
}

void InputTest::Move(int x, int y) {
    InjectPenMove(x, y);
    RunUntilIdle();
}

void InputTest::Up(int x, int y) {
    InjectPenUp(x, y);
    RunUntilIdle();
}

POINT InputTest::LineCentre(int index) { return Centre(LineRectAt(&agendaList, index)); }

std::optional<HandoffRecord> InputTest::Handoff() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kHandoffKeyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    HandoffRecord record{};
    DWORD size = sizeof record;
    DWORD type = 0;
    LONG read = RegQueryValueExW(key, kHandoffValueName, nullptr, &type, reinterpret_cast<BYTE*>(&record), &size);
    RegCloseKey(key);
    // A record counts only when the value exists, is REG_BINARY and has exactly the record's size;
    // anything else reads as no hand-off.
    if (read != ERROR_SUCCESS || type != REG_BINARY || size != sizeof record) return std::nullopt;
    return record;
}

void InputTest::ClearHandoff() {
    HKEY key = nullptr;
    // A key that is missing means there is nothing to clear.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kHandoffKeyPath, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    RegDeleteValueW(key, kHandoffValueName);
    RegCloseKey(key);
}

void InputTest::InstallProgram(const char16_t* devicePath) const {
    std::filesystem::create_directories(device_.path() + "/Windows");
    char hostPath[4096];
    ASSERT_TRUE(DevicePathToHostPath(devicePath, hostPath, sizeof hostPath));
    // A shell script that exits at once, made executable by the chmod that follows, is enough for
    // a start to be recorded.
    std::ofstream(hostPath) << "#!/bin/sh\nexit 0\n";
    ASSERT_EQ(chmod(hostPath, 0755), 0);
}

std::vector<std::u16string> InputTest::StartedPaths() {
    // Waits for outstanding starts before reading the list, so a start still under way is not
    // missed.
    WaitForStartedPrograms(5000);
    std::vector<std::u16string> paths;
    for (const StartedProgram& program : StartedPrograms()) paths.push_back(program.devicePath);
    return paths;
}

SYSTEMTIME InputTest::SelectedDay() {
    SYSTEMTIME day{};
    GetSelectedDate(&day);
    return day;
}
