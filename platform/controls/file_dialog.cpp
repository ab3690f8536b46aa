// GetOpenFileNameW and GetSaveFileNameW: one folder of the device root at a
// time, its sub-folders first and then the files matching the filter's
// pattern, a page of rows at a time.
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "controls/control_classes.h"
#include "controls/modal_box.h"
#include "controls/modal_box_draw.h"
#include "pim/utf.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/window.h"

namespace fs = std::filesystem;

namespace controls {
namespace {

constexpr int kMargin = 6;
constexpr int kRowHeight = 15;
// Rows shown per page; Prev and Next move firstRow_ by this many.
constexpr int kVisibleRows = 11;
constexpr int kButtonHeight = 17;
constexpr int kLabelHeight = 14;
// The start folder when the caller names none; StartFolder creates it when it is missing.
constexpr WCHAR kDefaultFolder[] = u"\\My Documents";

enum FileDialogId : int {
    kUpId = 10,
    kPageUpId = 11,
    kPageDownId = 12,
    kNameFieldId = 13,
    // Row i of entries_ gets the id kRowFirstId + i, counted over the whole list and not the page.
    kRowFirstId = 100,
};
constexpr int kNameLabelWidth = 38;
constexpr int kFieldHeight = 17;
constexpr WPARAM kLongestName = 259;  // a device path holds 260 WCHARs with its terminator

enum class FileDialogKind { Open, Save };

struct Entry {
    std::u16string name;
    bool folder = false;
};

std::u16string JoinDevicePath(const std::u16string& folder, const std::u16string& name) {
    // The root is the empty folder, so its children become "\name".
    return folder + u"\\" + name;
}

std::optional<std::string> HostPathOf(const std::u16string& devicePath) {
    char host[PATH_MAX];
    // An empty device path stands for the root "\", and a failed conversion gives nullopt.
    if (!DevicePathToHostPath(devicePath.empty() ? u"\\" : devicePath.c_str(), host, sizeof host)) return std::nullopt;
    return std::string(host);
}

bool IsHostFolder(const std::u16string& devicePath) {
    std::optional<std::string> host = HostPathOf(devicePath);
    std::error_code error;
    // The error_code overload makes a failed check read as "not a folder" instead of throwing.
    return host && fs::is_directory(*host, error);
}

bool IsHostFile(const std::u16string& devicePath) {
    std::optional<std::string> host = HostPathOf(devicePath);
    std::error_code error;
    return host && fs::is_regular_file(*host, error);
}

// The patterns of filter pair `index` (1-based; 0 is the first), ';'-separated.
std::vector<std::string> FilterPatterns(LPCWSTR filter, DWORD index, std::u16string* description) {
    if (!filter || !*filter) return {"*"};
    DWORD pair = index == 0 ? 1 : index;
    LPCWSTR p = filter;
    // Each pass skips one description and its pattern. If the list ends before the wanted pair,
    // the first pair is used: with "Text", "*.txt", "All", "*.*", index 2 lands on "All".
    for (DWORD i = 1; i < pair && *p; ++i) {
        p += lstrlenW(p) + 1;  // description
        if (*p) p += lstrlenW(p) + 1;  // pattern
    }
    if (!*p) p = filter;
    if (description) *description = p;
    // Moves past the description to its pattern string.
    p += lstrlenW(p) + 1;
    std::vector<std::string> patterns;
    std::string all = pim::Utf16ToUtf8(p);
    // The <= keeps the final segment, and empty segments are skipped, so "*.txt;;*.doc" gives two
    // patterns.
    for (size_t start = 0; start <= all.size();) {
        size_t end = all.find(';', start);
        if (end == std::string::npos) end = all.size();
        if (end > start) patterns.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    // An empty pattern string lists every file.
    if (patterns.empty()) patterns.push_back("*");
    return patterns;
}

bool Matches(const std::vector<std::string>& patterns, const std::string& name) {
    for (const std::string& pattern : patterns)
        if (pattern == "*.*" || fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
    return false;
}

std::vector<Entry> ListFolder(const std::u16string& folder, const std::vector<std::string>& patterns) {
    std::vector<Entry> folders;
    std::vector<Entry> files;
    std::optional<std::string> host = HostPathOf(folder);
    std::error_code error;
    if (!host) return {};
    // An iteration error ends the listing quietly, keeping whatever was read before it.
    for (fs::directory_iterator it(*host, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Names starting with a dot are hidden, which also drops "." and "..".
        if (name.empty() || name[0] == '.') continue;
        std::error_code kindError;
        // Folders bypass the filter; an entry whose kind can't be read is treated as a file and
        // must match a pattern.
        if (it->is_directory(kindError)) folders.push_back({pim::Utf8ToUtf16(name), true});
        else if (Matches(patterns, name)) files.push_back({pim::Utf8ToUtf16(name), false});
    }
    auto byName = [](const Entry& a, const Entry& b) { return _wcsicmp(a.name.c_str(), b.name.c_str()) < 0; };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    // Folders come first and then files, each group sorted by name without regard to case.
    folders.insert(folders.end(), files.begin(), files.end());
    return folders;
}

// The extension a saved name without one takes: the default extension, else
// the pattern's when it names one ("*.dbc").
std::u16string ExtensionFor(LPCWSTR defaultExtension, const std::vector<std::string>& patterns) {
    if (defaultExtension && *defaultExtension) return defaultExtension;
    // FilterPatterns never returns an empty list, so front() always exists.
    const std::string& pattern = patterns.front();
    // Only a pattern shaped "*.ext" with no further wildcard yields an extension: "*.dbc" gives
    // "dbc", while "*.*" gives none.
    if (pattern.rfind("*.", 0) == 0 && pattern.find_first_of("*?", 2) == std::string::npos) {
        return pim::Utf8ToUtf16(pattern.substr(2));
    }
    return {};
}

bool IsPlainName(const std::u16string& name) {
    // Refuses names that would leave the folder or reach into a sub-path.
    return !name.empty() && name != u"." && name != u".." && name.find_first_of(u"\\/") == std::u16string::npos;
}

class FileDialogView final : public ModalBox {
public:
    FileDialogView(FileDialogKind kind, const OPENFILENAMEW& request) : kind_(kind), request_(request) {
        patterns_ = FilterPatterns(request.lpstrFilter, request.nFilterIndex, &filterText_);
        extension_ = ExtensionFor(request.lpstrDefExt, patterns_);
        defaultId = IDOK;
    }
    ~FileDialogView() override {
        if (fieldFont_) DeleteObject(fieldFont_);
    }
    FileDialogView(const FileDialogView&) = delete;
    FileDialogView& operator=(const FileDialogView&) = delete;

    std::u16string chosenPath;  // empty until accepted

    // Must run before the box opens, because it loads the list and builds the widgets.
    void Start(const std::u16string& folder, const std::u16string& proposed) {
        folder_ = folder;
        name_ = proposed;
        Reload();
    }
    void Press(int id) override;
    void Answer(const std::string& answer) override;
    void Cancel() override { done = true; }
    void Opened(HWND tracker) override;
    void FieldChanged(HWND field) override {
        if (field != field_) return;
        // Each keystroke re-lays the box, so the file row whose name matches the field shows as
        // selected.
        name_ = ControlTextOf(field);
        LayOut();
    }

private:
    static std::u16string ControlTextOf(HWND window) {
        // One unit is added for the terminator, then the text is cut to the count GetWindowTextW
        // reports.
        std::u16string text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
        text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
        return text;
    }
    // Shows `name` in the field with all of it selected, so typing replaces it.
    void ShowName(const std::u16string& name) {
        name_ = name;
        if (!field_) return;
        SetWindowTextW(field_, name.c_str());
        SendMessageW(field_, EM_SETSEL, 0, -1);
    }
    void Reload() {
        entries_ = ListFolder(folder_, patterns_);
        // A newly loaded folder always opens on its first page.
        firstRow_ = 0;
        LayOut();
    }
    void LayOut();
    void Enter(const std::u16string& name) {
        folder_ = JoinDevicePath(folder_, name);
        Reload();
    }
    void Up() {
        const size_t slash = folder_.rfind(u'\\');
        // "\A\B" goes up to "\A", and "\A" goes to "", the root; at the root nothing changes.
        if (slash == std::u16string::npos || folder_.empty()) return;
        folder_.resize(slash);
        Reload();
    }
    // Takes `name` in the current folder when the dialog's rules allow it.
    void Accept(std::u16string name);

    FileDialogKind kind_;
    // Refers to the caller's structure, which outlives the view inside RunFileDialog.
    const OPENFILENAMEW& request_;
    std::vector<std::string> patterns_;
    std::u16string filterText_;
    std::u16string extension_;
    std::u16string folder_;
    std::u16string name_;
    std::vector<Entry> entries_;
    int firstRow_ = 0;
    HWND field_ = nullptr;  // the name; a child of the tracker, gone with it
    // Owned by the view and deleted in the destructor.
    HFONT fieldFont_ = nullptr;
};

void FileDialogView::Opened(HWND tracker) {
    // The edit is placed over the Field widget from LayOut; without it, name_ changes only through
    // rows and Answer.
    const Widget* place = Find(kNameFieldId);
    if (!place || !EnsureControlClasses()) return;
    const RECT rect = place->rect;
    field_ = CreateWindowExW(0, WC_EDIT, u"", WS_CHILD | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, rect.left,
                             rect.top, rect.right - rect.left, rect.bottom - rect.top, tracker,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kNameFieldId)), nullptr, nullptr);
    if (!field_) return;
    fieldFont_ = CreateBoxFont();
    SendMessageW(field_, WM_SETFONT, reinterpret_cast<WPARAM>(fieldFont_), FALSE);
    SendMessageW(field_, EM_LIMITTEXT, kLongestName, 0);
    ShowName(name_);
    SetFocus(field_);
    // Laid out again so the Field widget carries the new field_ handle.
    LayOut();
}

void FileDialogView::Accept(std::u16string name) {
    // Refused names leave the dialog open without a message.
    if (!IsPlainName(name)) return;
    // A name without an extension takes the filter's: always when saving,
    // when opening only if no file has the bare name.
    if (!extension_.empty() && name.find(u'.') == std::u16string::npos &&
        (kind_ == FileDialogKind::Save || !IsHostFile(JoinDevicePath(folder_, name)))) {
        // With extension "txt" the name "notes" becomes "notes.txt", unless the dialog is opening
        // and a file named "notes" exists.
        name += u"." + extension_;
    }
    const std::u16string path = JoinDevicePath(folder_, name);
    const bool exists = IsHostFile(path);
    // Opening a missing file under OFN_FILEMUSTEXIST is ignored, and the dialog stays open.
    if (kind_ == FileDialogKind::Open && (request_.Flags & OFN_FILEMUSTEXIST) && !exists) return;
    if (kind_ == FileDialogKind::Save && exists && (request_.Flags & OFN_OVERWRITEPROMPT)) {
        const std::u16string question = name + u" already exists.\nDo you want to replace it?";
        // Any answer but Yes keeps the dialog open, so another name can be chosen.
        if (MessageBoxW(nullptr, question.c_str(), title.c_str(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return;
    }
    // chosenPath is filled only here, so a non-empty path means a name was accepted.
    chosenPath = path;
    done = true;
}

void FileDialogView::Press(int id) {
    if (id == IDOK) return Accept(name_);
    if (id == IDCANCEL) return Cancel();
    if (id == kUpId) return Up();
    if (id == kPageUpId) firstRow_ = std::max(0, firstRow_ - kVisibleRows);
    // Next moves only while rows remain beyond the page: 25 entries step 0, 11, 22 and then stop.
    if (id == kPageDownId && firstRow_ + kVisibleRows < static_cast<int>(entries_.size())) firstRow_ += kVisibleRows;
    // Ids that point past the list are ignored; a folder row opens that folder, and a file row
    // fills in the name.
    if (id >= kRowFirstId && id - kRowFirstId < static_cast<int>(entries_.size())) {
        const Entry& entry = entries_[id - kRowFirstId];
        if (entry.folder) return Enter(entry.name);
        ShowName(entry.name);
    }
    LayOut();
}

void FileDialogView::Answer(const std::string& answer) {
    if (answer == "cancel") return Cancel();
    std::u16string text = pim::Utf8ToUtf16(answer);
    // An answer starting with a slash is a full path: "/Docs/a.txt" loads folder "\Docs" and keeps
    // "a.txt" as the name.
    if (!text.empty() && (text[0] == u'\\' || text[0] == u'/')) {
        std::replace(text.begin(), text.end(), u'/', u'\\');
        const size_t slash = text.rfind(u'\\');
        const std::u16string folder = text.substr(0, slash);
        if (!IsHostFolder(folder)) return;  // refused: the dialog stays open
        folder_ = folder;
        Reload();
        text = text.substr(slash + 1);
    }
    ShowName(text);
    Accept(text);
    // Laid out again only while the dialog stays open, for instance after a refused name.
    if (!done) LayOut();
}

void AddText(ModalBox& box, WidgetKind kind, int id, RECT rect, std::u16string text) {
    Widget widget{kind, id, rect};
    widget.text = std::move(text);
    box.widgets.push_back(std::move(widget));
}

void FileDialogView::LayOut() {
    // The widgets are rebuilt from scratch on each call from folder_, entries_, firstRow_ and
    // name_.
    widgets.clear();
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    // The box is 232 pixels wide, or the screen width minus 8 if that is smaller, and is centred
    // across the screen.
    const int width = std::min(screenWidth - 8, 232);
    const int left = (screenWidth - width) / 2;
    const int right = left + width - kMargin;
    const int inner = left + kMargin;
    int y = kBoxTitleHeight + 4;
    AddText(*this, WidgetKind::Label, 0, RECT{inner, y, right - 34, y + kLabelHeight},
            u"Folder: " + (folder_.empty() ? std::u16string(u"\\") : folder_));
    // The Up button appears only away from the root.
    if (!folder_.empty()) AddText(*this, WidgetKind::Button, kUpId, RECT{right - 28, y, right, y + kButtonHeight - 2}, u"Up");
    y += kButtonHeight + 2;
    const int listTop = y;
    const int last = std::min(static_cast<int>(entries_.size()), firstRow_ + kVisibleRows);
    for (int i = firstRow_; i < last; ++i) {
        const Entry& entry = entries_[i];
        Widget row{WidgetKind::Row, kRowFirstId + i, RECT{inner + 1, y, right - 1, y + kRowHeight}};
        row.text = entry.folder ? u"[" + entry.name + u"]" : entry.name;
        // Marks the file row whose name equals the field's text, ignoring case.
        row.selected = !entry.folder && _wcsicmp(entry.name.c_str(), name_.c_str()) == 0;
        widgets.push_back(row);
        y += kRowHeight;
    }
    if (entries_.empty()) AddText(*this, WidgetKind::Label, 0, RECT{inner + 3, y, right, y + kRowHeight}, u"(no files)");
    // The list always takes a full page's height, so a short page does not shift the controls
    // below it.
    y = listTop + kVisibleRows * kRowHeight + 4;
    if (static_cast<int>(entries_.size()) > kVisibleRows) {
        AddText(*this, WidgetKind::Button, kPageUpId, RECT{inner, y, inner + 40, y + kButtonHeight}, u"Prev");
        AddText(*this, WidgetKind::Button, kPageDownId, RECT{inner + 46, y, inner + 86, y + kButtonHeight}, u"Next");
        y += kButtonHeight + 4;
    }
    AddText(*this, WidgetKind::Label, 0, RECT{inner, y + 2, inner + kNameLabelWidth, y + kLabelHeight + 2}, u"Name:");
    Widget nameField{WidgetKind::Field, kNameFieldId, RECT{inner + kNameLabelWidth, y, right, y + kFieldHeight}};
    nameField.field = field_;
    widgets.push_back(nameField);
    y += kFieldHeight + 2;
    AddText(*this, WidgetKind::Label, 0, RECT{inner, y, right, y + kLabelHeight}, u"Type: " + filterText_);
    y += kLabelHeight + 4;
    AddText(*this, WidgetKind::Button, IDOK, RECT{right - 100, y, right - 54, y + kButtonHeight},
            kind_ == FileDialogKind::Open ? u"Open" : u"Save");
    AddText(*this, WidgetKind::Button, IDCANCEL, RECT{right - 46, y, right, y + kButtonHeight}, u"Cancel");
    const int height = y + kButtonHeight + kMargin;
    // Centred down the screen, and held at 0 when the box is taller than the screen.
    const int top = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
    box = RECT{left, top, left + width, top + height};
    // Widgets are laid out from y 0 and shifted down by `top` here.
    for (Widget& widget : widgets) OffsetRect(&widget.rect, 0, top);
    // Moves the edit child to follow its widget, without repainting.
    if (const Widget* place = Find(kNameFieldId); place && field_) {
        MoveWindow(field_, place->rect.left, place->rect.top, place->rect.right - place->rect.left,
                   place->rect.bottom - place->rect.top, FALSE);
    }
}

// The first "UntitledN" (with the extension) not in `folder`.
std::u16string FreshName(const std::u16string& folder, const std::u16string& extension) {
    // Tries Untitled1 to Untitled999, and falls back to plain "Untitled" if all of them exist.
    for (int n = 1; n < 1000; ++n) {
        std::u16string name = u"Untitled" + pim::Utf8ToUtf16(std::to_string(n));
        if (!extension.empty()) name += u"." + extension;
        if (!IsHostFile(JoinDevicePath(folder, name))) return name;
    }
    return u"Untitled";
}

std::u16string StartFolder(LPCWSTR initial) {
    std::u16string folder = initial && *initial ? initial : kDefaultFolder;
    while (!folder.empty() && (folder.back() == u'\\' || folder.back() == u'/')) folder.pop_back();
    // Only the default folder is created, and only when the device root is available; any other
    // missing folder falls back to the root.
    if (!IsHostFolder(folder) && folder == kDefaultFolder && EnsureDeviceRoot()) {
        std::optional<std::string> host = HostPathOf(folder);
        std::error_code error;
        if (host) fs::create_directories(*host, error);
    }
    return IsHostFolder(folder) ? folder : std::u16string();
}

BOOL WriteResult(OPENFILENAMEW* request, const std::u16string& path) {
    // The path and its terminator must fit in nMaxFile.
    if (!request->lpstrFile || path.size() + 1 > request->nMaxFile) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::copy(path.begin(), path.end(), request->lpstrFile);
    request->lpstrFile[path.size()] = 0;
    // Accepted paths always contain a backslash from JoinDevicePath, so nameStart follows the last
    // one.
    const size_t nameStart = path.rfind(u'\\') + 1;
    const size_t dot = path.rfind(u'.');
    request->nFileOffset = static_cast<WORD>(nameStart);
    // Points just past the name's dot, or at the terminator when the name has none: for
    // "\Docs\a.txt", nameStart is 6 and nFileExtension is 8.
    request->nFileExtension = static_cast<WORD>(dot != std::u16string::npos && dot > nameStart ? dot + 1 : path.size());
    if (request->lpstrFileTitle && request->nMaxFileTitle > 0) {
        // lstrcpynW truncates the name to nMaxFileTitle units, counting the terminator.
        lstrcpynW(request->lpstrFileTitle, path.c_str() + nameStart, static_cast<int>(request->nMaxFileTitle));
    }
    return TRUE;
}

BOOL RunFileDialog(OPENFILENAMEW* request, FileDialogKind kind) {
    if (!request || request->lStructSize != sizeof(OPENFILENAMEW) || !request->lpstrFile || request->nMaxFile == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    FileDialogView view(kind, *request);
    view.title = request->lpstrTitle ? request->lpstrTitle : kind == FileDialogKind::Open ? u"Open" : u"Save As";
    const std::u16string folder = StartFolder(request->lpstrInitialDir);
    std::u16string proposed = request->lpstrFile;
    // A proposed name that contains a path is dropped; only a bare name is offered.
    if (proposed.find_first_of(u"\\/") != std::u16string::npos) proposed.clear();
    if (proposed.empty() && kind == FileDialogKind::Save) {
        // Saving without a name proposes the first free Untitled name in the start folder.
        proposed = FreshName(folder, ExtensionFor(request->lpstrDefExt,
                                                   FilterPatterns(request->lpstrFilter, request->nFilterIndex, nullptr)));
    }
    view.Start(folder, proposed);
    RunModalBox(view, request->hwndOwner);
    // An empty path means the dialog was cancelled, and FALSE is returned without setting an
    // error.
    if (view.chosenPath.empty()) return FALSE;
    return WriteResult(request, view.chosenPath);
}

}  // namespace
}  // namespace controls

using namespace controls;

BOOL GetOpenFileNameW(OPENFILENAMEW* request) { return RunFileDialog(request, FileDialogKind::Open); }
BOOL GetSaveFileNameW(OPENFILENAMEW* request) { return RunFileDialog(request, FileDialogKind::Save); }
