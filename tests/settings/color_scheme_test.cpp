// Colour scheme files through the real file dialogs: the 116-byte layout,
// round trips, short and long files, and the prompt's paths.
#include <cstring>

#include "platform/dialog_host.h"
#include "plugin/settings/color_scheme.h"
#include "settings/scheme_fixture.h"

namespace {

// Byte offsets of the two blocks inside Settings. The colours block is 88 bytes (22 words), and
// the time-stat block is 28 bytes (7 words), saved after it.
constexpr size_t kColorsOffset = 68;
constexpr size_t kTimeStatOffset = 220;

Settings Defaults() {
    Settings record{};
    ResetSettings(&record);
    return record;
}

// Every colour word changed, so a load shows where each byte went.
Settings Recoloured() {
    Settings record = Defaults();
    auto* colors = reinterpret_cast<DWORD*>(reinterpret_cast<BYTE*>(&record) + kColorsOffset);
    // Word i becomes 0x010101 × (i + 1), running from 0x010101 to 0x161616, so each is unique.
    for (int i = 0; i < 22; ++i) colors[i] = 0x010101u * static_cast<DWORD>(i + 1);
    auto* timeStat = reinterpret_cast<DWORD*>(reinterpret_cast<BYTE*>(&record) + kTimeStatOffset);
    // Word 0 of the time-stat block, the shown flag, is skipped. Words 1 to 6 become 0x202021 to
    // 0x202026.
    for (int i = 1; i < 7; ++i) timeStat[i] = 0x202020u + static_cast<DWORD>(i);
    return record;
}

TEST_F(SchemeTest, SavedFileIsTheColorsBlockThenTheTimeStatBlock) {
    Settings record = Defaults();
    record.showTimeStatusBar = 1;
    PushDialogAnswer("Plain");
    ASSERT_EQ(SaveColorScheme(&record, nullptr), 1);
    const std::string file = ReadDeviceFile("My Documents/Plain.dbc");
    ASSERT_EQ(file.size(), 116u);
    EXPECT_EQ(file.substr(0, 4), std::string("\xFF\xFF\xFF\x00", 4));
    EXPECT_EQ(file.substr(12, 4), std::string("\x00\x66\x99\x00", 4));
    EXPECT_EQ(file.substr(88, 4), std::string("\x01\x00\x00\x00", 4)) << "whether the bar is shown, as saved";
    // The file is just the two blocks joined: 88 + 28 = 116 bytes, with byte 88 holding the first
    // word of the time-stat block.
    EXPECT_EQ(file, RecordBytes(record, kColorsOffset, 88) + RecordBytes(record, kTimeStatOffset, 28));
}

TEST_F(SchemeTest, LoadTakesEveryColourButNotWhetherTheBarIsShown) {
    Settings saved = Recoloured();
    saved.showTimeStatusBar = 1;
    PushDialogAnswer("Bright");
    ASSERT_EQ(SaveColorScheme(&saved, nullptr), 1);

    Settings loaded = Defaults();
    loaded.showTimeStatusBar = 0;
    loaded.linesToDisplay = 12;
    PushDialogAnswer("Bright.dbc");
    ASSERT_EQ(LoadColorScheme(&loaded, nullptr), 1);
    EXPECT_EQ(RecordBytes(loaded, kColorsOffset, 88), RecordBytes(saved, kColorsOffset, 88))
        << "day backgrounds included";
    // The time-stat block is compared from its second word, because load skips the shown flag.
    EXPECT_EQ(RecordBytes(loaded, kTimeStatOffset + 4, 24), RecordBytes(saved, kTimeStatOffset + 4, 24));
    EXPECT_EQ(loaded.showTimeStatusBar, 0u);
    EXPECT_EQ(loaded.linesToDisplay, 12u) << "nothing outside the two blocks";

    PushDialogAnswer("Again");
    ASSERT_EQ(SaveColorScheme(&loaded, nullptr), 1);
    std::string again = ReadDeviceFile("My Documents/Again.dbc");
    std::string first = ReadDeviceFile("My Documents/Bright.dbc");
    // Byte 88 is the shown flag's low byte, which differs between the two saves (0 against 1).
    again[88] = first[88];
    EXPECT_EQ(again, first) << "byte for byte but the shown flag";
}

TEST_F(SchemeTest, ShortAndLongFiles) {
    const Settings source = Recoloured();
    const std::string full = RecordBytes(source, kColorsOffset, 88) + RecordBytes(source, kTimeStatOffset, 28);
    struct Case {
        std::string bytes;
        size_t reached;  // bytes of the file that count
        const char* shows;
    } const cases[] = {
        {full.substr(0, 10), 10, "ten bytes: two and a half colours"},
        {full.substr(0, 100), 100, "into the bar colours"},
        {full + std::string(40, '\x7F'), 116, "only the first 116 bytes are read"},
        {std::string(), 0, "an empty file changes nothing and still loads"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        WriteDeviceFile("My Documents/Cut.dbc", c.bytes);
        const Settings before = Defaults();
        Settings record = before;
        PushDialogAnswer("Cut.dbc");
        ASSERT_EQ(LoadColorScheme(&record, nullptr), 1);
        std::string expected = RecordBytes(before, kColorsOffset, 88) + RecordBytes(before, kTimeStatOffset, 28);
        // Bytes the file reached come from the full image, and the rest keep the defaults. The
        // 10-byte case replaces bytes 0 to 9, and the empty case replaces nothing.
        expected.replace(0, c.reached, full.substr(0, c.reached));
        // Bytes 88 to 91 always keep the record's own shown flag, even when the file covers them.
        expected.replace(88, 4, RecordBytes(before, kTimeStatOffset, 4));
        EXPECT_EQ(RecordBytes(record, kColorsOffset, 88) + RecordBytes(record, kTimeStatOffset, 28), expected);
    }
}

TEST_F(SchemeTest, CancelledOrMissingLeavesTheRecord) {
    const Settings before = Recoloured();
    Settings record = before;
    PushDialogAnswer("cancel");
    EXPECT_EQ(LoadColorScheme(&record, nullptr), 0);
    PushDialogAnswer("Nowhere.dbc");
    EXPECT_EQ(LoadColorScheme(&record, nullptr), 0);
    PushDialogAnswer("cancel");
    EXPECT_EQ(SaveColorScheme(&record, nullptr), 0);
    // Compares the whole record byte for byte, so no failed path writes part of a scheme.
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
}

TEST_F(SchemeTest, FilterIsDescriptionPatternAndAnEmptyEnd) {
    WCHAR filter[kFilterCapacity];
    BuildSchemeFilter(filter);
    const std::u16string expected(u"Color Scheme (*.dbc)\0*.dbc\0\0", 28);
    // The filter is the description, the pattern and an empty string: 20 + 1 + 5 + 1 + 1 = 28
    // units.
    EXPECT_EQ(std::u16string(filter, 28), expected);
}

TEST_F(SchemeTest, PromptPaths) {
    // Other.dbc holds only the 88-byte colours block, which is enough for the record to change.
    WriteDeviceFile("My Documents/Other.dbc", RecordBytes(Recoloured(), kColorsOffset, 88));
    struct Case {
        std::vector<const char*> answers;
        SchemePromptResult result;
        bool changed;
        const char* shows;
    } const cases[] = {
        {{"no", "cancel"}, SchemePromptResult::Stopped, false, "No, then cancelling the open dialog"},
        {{"cancel"}, SchemePromptResult::Stopped, false, "Cancel stops at once"},
        {{"yes", "cancel"}, SchemePromptResult::Stopped, false, "a cancelled save stops before the load"},
        {{"no", "Other.dbc"}, SchemePromptResult::Loaded, true, "No, then a file"},
        {{"yes", "Backup", "Other.dbc"}, SchemePromptResult::Loaded, true, "saved first, then loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        for (const char* answer : c.answers) PushDialogAnswer(answer);
        const Settings before = Defaults();
        Settings record = before;
        EXPECT_EQ(RunSchemePrompt(&record, nullptr), c.result);
        // Only the paths that load a file change the record, and Backup is saved from the
        // unchanged defaults.
        EXPECT_EQ(std::memcmp(&record, &before, sizeof record) != 0, c.changed);
        // Each case must use up exactly its answers, so no extra dialog opens.
        EXPECT_EQ(PendingDialogAnswerCount(), 0) << "no dialog past the last answer";
        ClearDialogAnswers();
    }
    // The yes path saved the untouched defaults as Backup.dbc before loading.
    EXPECT_EQ(ReadDeviceFile("My Documents/Backup.dbc"),
              RecordBytes(Defaults(), kColorsOffset, 88) + RecordBytes(Defaults(), kTimeStatOffset, 28));
}

}  // namespace
