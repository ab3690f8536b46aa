// The item's options as a user meets them in daybrite-today: opened from the
// Today screen's button, changed with the stylus, and in effect at the item's
// next paint.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/kernel.h"
#include "platform/registry.h"
#include "support/temp_device.h"
#include "today/demo/device_setup.h"
#include "today/run_program.h"

namespace {

// The scripts named in these tests are read from this folder, which the build sets through
// DAYBRITE_TODAY_FIXTURES.
const std::string kFixtures = DAYBRITE_TODAY_FIXTURES;

// Reads one raw value under kPluginRegistryKey in HKEY_LOCAL_MACHINE of whichever root
// SetDeviceRoot last chose. If the key won't open or the query returns anything but ERROR_SUCCESS,
// the vector comes back empty and the WordAt checks then read 0.
std::vector<BYTE> ReadValue(const char16_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPluginRegistryKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    // The buffer holds at most 256 bytes, and on success it is cut down to the size the query
    // reports.
    std::vector<BYTE> data(256);
    DWORD size = static_cast<DWORD>(data.size());
    const LONG result = RegQueryValueExW(key, name, nullptr, nullptr, data.data(), &size);
    RegCloseKey(key);
    data.resize(result == ERROR_SUCCESS ? size : 0);
    return data;
}

// Reads a DWORD at a byte offset in host byte order, through memcpy rather than a cast so the read
// needs no alignment. Past the end it gives 0: offset 20 of a 22-byte block needs bytes 20 to 23,
// so it returns 0.
DWORD WordAt(const std::vector<BYTE>& block, size_t offset) {
    DWORD word = 0;
    if (offset + sizeof word <= block.size()) std::memcpy(&word, block.data() + offset, sizeof word);
    return word;
}

// A missing file gives an empty string, which the tests treat as a snapshot that was not written.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(TodayOptionsSheet, ChangesMadeOnTheSheetReachTheItem) {
    TempDevice work;
    const std::string device = work.path() + "/device";
    // The child's current folder is the work folder, so the snapshots read below are found
    // relative to it.
    ProgramRun run = RunToday({"--device", device, "--date", "2026-12-14T09:00", "--script",
                               kFixtures + "/options_session.txt"},
                              work.path());
    ASSERT_EQ(run.status, 0) << run.err;

    // The values are stored in the child's device folder, so the root points there while they are
    // copied out and goes back to the work folder afterwards.
    SetDeviceRoot(device.c_str());
    const std::vector<BYTE> content = ReadValue(u"Content");
    const std::vector<BYTE> appointments = ReadValue(u"Appointments");
    const std::vector<BYTE> timeStat = ReadValue(u"TimeStat");
    // Offsets are byte positions of DWORDs in each block: 20 / 4 = 5 makes this the sixth word of
    // Content.
    EXPECT_EQ(WordAt(content, 20), 5u) << "lines to display";
    EXPECT_EQ(WordAt(appointments, 16), 1u) << "past appointments struck through";
    EXPECT_EQ(WordAt(timeStat, 0), 0u) << "the demo's time status bar switched off";
    EXPECT_EQ(WordAt(timeStat, 4), 0x00FF00u) << "its line colour";
    SetDeviceRoot(work.path().c_str());

    const std::string before = FileBytes(work.path() + "/before.png");
    const std::string after = FileBytes(work.path() + "/after.png");
    ASSERT_FALSE(before.empty());
    // Only the bytes are compared, so this shows that the second picture differs from the first,
    // not what changed.
    EXPECT_NE(before, after) << "the item painted the new settings";
}

// On a landscape screen the Content page's lowest boxes start out of view;
// the script's taps scroll them in first, as a user would.
TEST(TodayOptionsSheet, ScriptTapsReachTheBoxesBelowALandscapePage) {
    TempDevice work;
    const std::string device = work.path() + "/device";
    const std::string script = work.path() + "/landscape.txt";
    // The temporary ofstream is destroyed at the end of this statement, which flushes and closes
    // the script before the child reads it.
    std::ofstream(script) << "options\ncheck 1023\ncheck 1024\ndone\n";
    // 320x240 makes the screen wider than tall, the landscape case the comment above describes.
    ProgramRun run = RunToday({"--device", device, "--screen", "320x240", "--date", "2026-12-14T09:00", "--script",
                               script},
                              work.path());
    ASSERT_EQ(run.status, 0) << run.err;
    SetDeviceRoot(device.c_str());
    const std::vector<BYTE> content = ReadValue(u"Content");
    SetDeviceRoot(work.path().c_str());
    // 36 / 4 = 9 and 60 / 4 = 15, so these are the tenth and sixteenth DWORDs of Content.
    EXPECT_EQ(WordAt(content, 36), 1u) << "hide private items";
    EXPECT_EQ(WordAt(content, 60), 0u) << "the due date of overdue tasks";
}

// The file dialogs take a typed name: a scheme saved as "Evening" and, after
// a colour changed, loaded back by the same name brings the saved colour back.
TEST(TodayOptionsSheet, AColourSchemeIsSavedAndLoadedUnderATypedName) {
    TempDevice work;
    const std::string device = work.path() + "/device";
    ProgramRun run = RunToday({"--device", device, "--date", "2026-12-14T09:00", "--script",
                               kFixtures + "/scheme_by_name.txt"},
                              work.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // The scheme file is placed under My Documents inside the device root and named from the typed
    // text plus .dbc.
    EXPECT_FALSE(FileBytes(device + "/My Documents/Evening.dbc").empty()) << "saved under the typed name";
    EXPECT_FALSE(FileBytes(work.path() + "/typed.png").empty());

    SetDeviceRoot(device.c_str());
    const std::vector<BYTE> timeStat = ReadValue(u"TimeStat");
    SetDeviceRoot(work.path().c_str());
    // 0x00FF00 is the colour saved with the scheme, so loading it replaced the red that was set
    // after the save.
    EXPECT_EQ(WordAt(timeStat, 4), 0x00FF00u) << "the loaded scheme's colour, not the red set after saving";
}

// Three snapshots are compared byte for byte: opened.png with later.png after the script lets time
// pass, and with tapped.png after a tap on the tab already shown.
TEST(TodayOptionsSheet, StaysWholeWhileTheItemRefreshesBeneathIt) {
    TempDevice work;
    const std::string device = work.path() + "/device";
    ProgramRun run = RunToday({"--device", device, "--date", "2026-12-14T09:00", "--script",
                               kFixtures + "/options_stays_whole.txt"},
                              work.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string opened = FileBytes(work.path() + "/opened.png");
    ASSERT_FALSE(opened.empty());
    // EXPECT_TRUE on == is used instead of EXPECT_EQ so that a failure does not print both images'
    // bytes.
    EXPECT_TRUE(opened == FileBytes(work.path() + "/later.png"))
        << "30 s of refreshes changed the screen under the open sheet";
    EXPECT_TRUE(opened == FileBytes(work.path() + "/tapped.png")) << "tapping the shown tab changed the sheet";
}

}  // namespace
