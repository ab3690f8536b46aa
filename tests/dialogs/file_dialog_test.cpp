// GetOpenFileNameW and GetSaveFileNameW over the device root: what the list
// shows, picking by tap and by answer, the overwrite prompt, and paths that
// would leave the root.
#include <string>

#include "dialogs/dialog_fixture.h"
#include "platform/dialog_host.h"
#include "platform/dialogs.h"
#include "platform/window.h"
#include "platform/window_host.h"

namespace {

// Pairs of description and pattern, each NUL-terminated; the array's own terminator ends the list,
// and nFilterIndex 1 picks the first pair.
constexpr WCHAR kFilter[] = u"Color Scheme (*.dbc)\0*.dbc\0";

class FileDialogTest : public DialogTest {
protected:
    OPENFILENAMEW Request(DWORD flags) {
        // Emptied so the dialog starts without a name and Path() shows only what this call wrote.
        path_[0] = 0;
        OPENFILENAMEW request{};
        request.lStructSize = sizeof request;
        request.hwndOwner = owner_;
        request.lpstrFilter = kFilter;
        request.nFilterIndex = 1;
        request.lpstrFile = path_;
        // Matches the size of path_.
        request.nMaxFile = 260;
        request.lpstrTitle = u"Color Scheme";
        request.Flags = flags;
        return request;
    }
    std::u16string Path() const { return path_; }

    WCHAR path_[260]{};
};

TEST_F(FileDialogTest, ListShowsFoldersAndMatchingFilesAndATapPicksOne) {
    WriteDeviceFile("My Documents/Blue.dbc", "x");
    WriteDeviceFile("My Documents/notes.txt", "x");
    WriteDeviceFile("My Documents/Schemes/Green.dbc", "x");
    bool listed = false;
    // This step runs while the dialog is open, before the taps, and records whether the bracketed
    // folder and the *.dbc file are listed and notes.txt is not.
    steps_.Then([&] {
        RECT rect{};
        listed = GetOpenDialogItemRect(u"Blue.dbc", &rect) && GetOpenDialogItemRect(u"[Schemes]", &rect) &&
                 !GetOpenDialogItemRect(u"notes.txt", &rect);
    });
    // The taps run in order: open the folder, pick the file, then press Open.
    steps_.ThenTap(u"[Schemes]");
    steps_.ThenTap(u"Green.dbc");
    steps_.ThenTap(u"Open");
    OPENFILENAMEW request = Request(OFN_FILEMUSTEXIST);
    ASSERT_TRUE(GetOpenFileNameW(&request));
    EXPECT_TRUE(listed) << "folders and *.dbc files are listed, other files not";
    EXPECT_EQ(Path(), u"\\My Documents\\Schemes\\Green.dbc");
    // nFileOffset points past the folder part: "\My Documents\Schemes\" is 22 units long.
    EXPECT_EQ(Path().substr(request.nFileOffset), u"Green.dbc");
}

TEST_F(FileDialogTest, SaveAnswersAndTheirResults) {
    WriteDeviceFile("My Documents/Old.dbc", "x");
    WriteDeviceFile("Schemes/keep.txt", "x");
    struct Case {
        // Pushed before the call and used in order by the dialog and, for "yes" or "no", by its
        // overwrite prompt.
        std::vector<const char*> answers;
        BOOL chosen;
        const char16_t* path;
        const char* shows;
    } const cases[] = {
        {{"Night"}, TRUE, u"\\My Documents\\Night.dbc", "a name without extension takes the filter's"},
        {{"\\Schemes\\Day.dbc"}, TRUE, u"\\Schemes\\Day.dbc", "a device path from the root"},
        {{"Old.dbc", "yes"}, TRUE, u"\\My Documents\\Old.dbc", "an existing file after Yes to replacing it"},
        {{"Old.dbc", "no"}, FALSE, u"", "No to replacing keeps the dialog open, then it is closed"},
        {{"\\..\\..\\outside.dbc"}, FALSE, u"", "a path above the root is refused"},
        {{"a\\..\\..\\b.dbc"}, FALSE, u"", "a name with separators is refused"},
        {{"cancel"}, FALSE, u"", "cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        for (const char* answer : c.answers) PushDialogAnswer(answer);
        OPENFILENAMEW request = Request(OFN_OVERWRITEPROMPT | OFN_CREATEPROMPT);
        EXPECT_EQ(GetSaveFileNameW(&request), c.chosen);
        if (c.chosen) {
            EXPECT_EQ(Path(), c.path);
        }
        // No answer is left over, so each row reached every prompt its answers are for.
        EXPECT_EQ(PendingDialogAnswerCount(), 0);
        // Leftovers from a failed row cannot leak into the next one.
        ClearDialogAnswers();
    }
}

TEST_F(FileDialogTest, OpenRefusesAMissingFileAndTooSmallABuffer) {
    WriteDeviceFile("My Documents/A.dbc", "x");
    PushDialogAnswer("Missing.dbc");
    OPENFILENAMEW missing = Request(OFN_FILEMUSTEXIST);
    // OFN_FILEMUSTEXIST refuses the missing name.
    EXPECT_FALSE(GetOpenFileNameW(&missing));

    PushDialogAnswer("A.dbc");
    OPENFILENAMEW small = Request(OFN_FILEMUSTEXIST);
    // 8 units cannot hold "\My Documents\A.dbc", which needs 19 units plus the terminator.
    small.nMaxFile = 8;
    EXPECT_FALSE(GetOpenFileNameW(&small));
}

TEST_F(FileDialogTest, StylusSaveProposesAFreshName) {
    // Untitled1.dbc exists, so the proposed name moves on to Untitled2.
    WriteDeviceFile("My Documents/Untitled1.dbc", "x");
    steps_.ThenTap(u"Save");
    OPENFILENAMEW request = Request(OFN_OVERWRITEPROMPT);
    ASSERT_TRUE(GetSaveFileNameW(&request));
    EXPECT_EQ(Path(), u"\\My Documents\\Untitled2.dbc");
}

}  // namespace

namespace {

void PressKey(UINT key) {
    InjectKeyDown(key, KeyText::None);
    InjectKeyUp(key);
}

// The name field is an edit with the proposed name selected: typing replaces
// it, Enter saves, Escape cancels.
TEST_F(FileDialogTest, ANameTypedIntoTheFieldIsSavedWithTheExtension) {
    // The x is typed only for Backspace to remove, which leaves a name ending in a non-ASCII
    // letter.
    steps_.Then([] { InjectText(u"Evening\u00E9x"); });
    steps_.Then([] { PressKey(VK_BACK); });
    steps_.Then([] { PressKey(VK_RETURN); });
    OPENFILENAMEW request = Request(OFN_OVERWRITEPROMPT);
    ASSERT_TRUE(GetSaveFileNameW(&request));
    EXPECT_EQ(Path(), u"\\My Documents\\Evening\u00E9.dbc");
}

TEST_F(FileDialogTest, ATypedNameOpensAnExistingFileAndEscapeCancels) {
    WriteDeviceFile("My Documents/Blue.dbc", "x");
    steps_.Then([] { InjectText(u"Blue.dbc"); });
    steps_.Then([] { PressKey(VK_RETURN); });
    OPENFILENAMEW request = Request(OFN_FILEMUSTEXIST);
    ASSERT_TRUE(GetOpenFileNameW(&request));
    EXPECT_EQ(Path(), u"\\My Documents\\Blue.dbc");

    steps_.Then([] { InjectText(u"Blue.dbc"); });
    steps_.Then([] { PressKey(VK_ESCAPE); });
    // This step fails only if it runs, which would mean the dialog stayed open after Escape.
    steps_.Then([] { ADD_FAILURE() << "Escape should have closed the dialog"; });
    request = Request(OFN_FILEMUSTEXIST);
    EXPECT_FALSE(GetOpenFileNameW(&request));
}

// A tapped row fills the field, so its name can be edited before saving.
TEST_F(FileDialogTest, ATappedRowFillsTheFieldForEditing) {
    WriteDeviceFile("My Documents/Blue.dbc", "x");
    steps_.ThenTap(u"Blue.dbc");
    steps_.Then([] {
        // End and then four Lefts put the caret before ".dbc", so the "2" lands after "Blue".
        PressKey(VK_END);
        PressKey(VK_LEFT);
        PressKey(VK_LEFT);
        PressKey(VK_LEFT);
        PressKey(VK_LEFT);
        InjectText(u"2");
    });
    steps_.Then([] { PressKey(VK_RETURN); });
    OPENFILENAMEW request = Request(OFN_OVERWRITEPROMPT);
    ASSERT_TRUE(GetSaveFileNameW(&request));
    EXPECT_EQ(Path(), u"\\My Documents\\Blue2.dbc");
}

}  // namespace
