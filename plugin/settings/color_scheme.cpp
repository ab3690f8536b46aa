/*
 * Reads and writes colour scheme files by copying two byte ranges of a Settings record straight to
 * or from a file, with the path from the platform's file dialogs. Saving writes the Colors block,
 * then the TimeStat block. Loading reads them back in the same order but keeps the record's own
 * show-status-bar word. RunSchemePrompt chains an optional save before a load.
 */
#include "plugin/settings/color_scheme.h"

#include <cstddef>
#include <cstring>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "plugin/resources/load_text.h"
#include "plugin/resources/string_table.h"

namespace {

// The static_asserts tie each block to the Settings layout, so a field added inside or next to
// either block breaks the build instead of the file format.
constexpr DWORD kSchemeColorsOffset = offsetof(Settings, backgroundCurrentDay);
constexpr DWORD kSchemeTimeStatOffset = offsetof(Settings, showTimeStatusBar);
static_assert(kSchemeColorsOffset + kSchemeColorsBytes == offsetof(Settings, dragStartHour));
static_assert(kSchemeTimeStatOffset + kSchemeTimeStatBytes == offsetof(Settings, showNoItemsText));
constexpr DWORD kPathCapacity = 260;
constexpr DWORD kSaveFlags = OFN_OVERWRITEPROMPT | OFN_CREATEPROMPT;
constexpr DWORD kOpenFlags = OFN_FILEMUSTEXIST;

// Closes the file when it goes out of scope.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        if (IsOpen()) CloseHandle(handle_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    // INVALID_HANDLE_VALUE, which CreateFileW returns on failure, counts as not open, and so does
    // null.
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

enum class FileDialogKind { Open, Save };

// Asks for a scheme file; false when the user cancels.
bool AskForSchemeFile(HWND owner, FileDialogKind kind, WCHAR (&path)[kPathCapacity]) {
    // The title is copied out of LoadText's shared buffer before BuildSchemeFilter loads text into
    // that buffer again.
    WCHAR title[kFilterCapacity];
    lstrcpynW(title, LoadText(IDS_COLOR_SCHEME), kFilterCapacity);
    WCHAR filter[kFilterCapacity];
    BuildSchemeFilter(filter);
    // An empty path makes the dialog start with no file name; nFilterIndex 1 selects the only
    // filter pair.
    path[0] = 0;
    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFilter = filter;
    request.nFilterIndex = 1;
    request.lpstrFile = path;
    request.nMaxFile = kPathCapacity;
    request.lpstrTitle = title;
    // Save asks before overwriting or creating a file; Open accepts only existing files.
    request.Flags = kind == FileDialogKind::Save ? kSaveFlags : kOpenFlags;
    return (kind == FileDialogKind::Save ? GetSaveFileNameW(&request) : GetOpenFileNameW(&request)) != FALSE;
}

// True only when WriteFile succeeds and writes every byte; a partial write counts as failure.
bool WriteAll(HANDLE file, const void* bytes, DWORD size) {
    DWORD written = 0;
    return WriteFile(file, bytes, size, &written, nullptr) && written == size;
}

}  // namespace

void BuildSchemeFilter(LPWSTR filter) {
    LPCWSTR name = LoadText(IDS_COLOR_SCHEME);
    // The two 'X' placeholders become the NULs that end the description and
    // the pattern; the buffer's own terminator ends the list.
    const int length = _snwprintf(filter, kFilterCapacity, u"%s (*.dbc)X*.dbcX", name);
    const int n = lstrlenW(name);
    if (length < 0 || n + 14 >= kFilterCapacity) {
        filter[0] = filter[1] = 0;  // a title too long to fit gives no filter
        return;
    }
    // With the name "Color Scheme" (n = 12) the text is 27 characters long: the first X is at 20
    // (n + 8), the second at 26 (n + 14), and the terminator at 27 ends the list.
    filter[n + 8] = 0;
    filter[n + 14] = 0;
}

int SaveColorScheme(const Settings* record, HWND owner) {
    WCHAR path[kPathCapacity];
    if (!record || !AskForSchemeFile(owner, FileDialogKind::Save, path)) return 0;
    // CREATE_ALWAYS empties an existing file, so the file holds only what is written here; a
    // failed first write skips the second.
    FileHandle file(CreateFileW(path, GENERIC_WRITE, FILE_SHARE_NONE, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                nullptr));
    if (!file.IsOpen()) return 0;
    const BYTE* bytes = reinterpret_cast<const BYTE*>(record);
    if (!WriteAll(file.get(), bytes + kSchemeColorsOffset, kSchemeColorsBytes)) return 0;
    return WriteAll(file.get(), bytes + kSchemeTimeStatOffset, kSchemeTimeStatBytes) ? 1 : 0;
}

int LoadColorScheme(Settings* record, HWND owner) {
    WCHAR path[kPathCapacity];
    if (!record || !AskForSchemeFile(owner, FileDialogKind::Open, path)) return 0;
    return ReadColorSchemeFile(record, path);
}

int ReadColorSchemeFile(Settings* record, LPCWSTR path) {
    if (!record || !path) return 0;
    FileHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_NONE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr));
    if (!file.IsOpen()) return 0;
    BYTE* bytes = reinterpret_cast<BYTE*>(record);
    // A short file fills only what it reaches; the rest keeps its value.
    DWORD read = 0;
    ReadFile(file.get(), bytes + kSchemeColorsOffset, kSchemeColorsBytes, &read, nullptr);
    BYTE timeStat[kSchemeTimeStatBytes];
    std::memcpy(timeStat, bytes + kSchemeTimeStatOffset, sizeof timeStat);
    // The TimeStat bytes are read into a copy that holds the record's current values, so a short
    // file leaves the rest of the block unchanged.
    ReadFile(file.get(), timeStat, sizeof timeStat, &read, nullptr);
    // The record's own show-status-bar word is then put back over the start of the copy before the
    // copy is stored.
    std::memcpy(timeStat, &record->showTimeStatusBar, sizeof record->showTimeStatusBar);
    std::memcpy(bytes + kSchemeTimeStatOffset, timeStat, sizeof timeStat);
    return 1;
}

SchemePromptResult RunSchemePrompt(Settings* record, HWND owner) {
    WCHAR title[kFilterCapacity];
    lstrcpynW(title, LoadTextAlt(IDS_SCHEME_PROMPT_TITLE), kFilterCapacity);
    // The title comes from LoadTextAlt and the message text from LoadText, two separate buffers,
    // so both texts are valid at once.
    const int answer = MessageBoxW(owner, LoadText(IDS_SCHEME_PROMPT), title, MB_YESNOCANCEL | MB_ICONINFORMATION);
    if (answer == IDCANCEL) return SchemePromptResult::Stopped;
    // Yes saves first, and a cancelled or failed save stops before any load; No goes straight to
    // the load.
    if (answer == IDYES && SaveColorScheme(record, owner) != 1) return SchemePromptResult::Stopped;
    return LoadColorScheme(record, owner) == 1 ? SchemePromptResult::Loaded : SchemePromptResult::Stopped;
}
