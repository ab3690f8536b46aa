// Colour scheme files: every colour of the plug-in in 116 bytes, the
// "Colors" block (88 bytes) followed by the "TimeStat" block (28 bytes) of the
// Settings record, byte for byte, no header. The TimeStat block's first word,
// whether the status bar is shown, is written as it stands but never loaded:
// a scheme brings the bar's colours, not the choice to show it.
//
// Both operations ask for the file with the platform's file dialogs (title
// and filter "Color Scheme (*.dbc)") and edit only the record they are given,
// normally the options working copy.
#pragma once

#include "platform/types.h"
#include "plugin/settings/settings_record.h"

constexpr DWORD kSchemeColorsBytes = 88;
constexpr DWORD kSchemeTimeStatBytes = 28;
constexpr int kFilterCapacity = 64;

// The file dialogs' filter: the title text, " (*.dbc)", NUL, "*.dbc", NUL,
// NUL. `filter` holds kFilterCapacity WCHARs.
void BuildSchemeFilter(LPWSTR filter);

// 1 when the user chose a file and all 116 bytes were written, else 0 (a
// cancelled dialog, a file that cannot be created, a short write; a short
// write may leave the file incomplete).
int SaveColorScheme(const Settings* record, HWND owner);

// 1 when the user chose a file and it was opened and read, else 0 with the
// record unchanged. A file shorter than 116 bytes changes only the fields it
// reaches; bytes past 116 are not read.
int LoadColorScheme(Settings* record, HWND owner);

// LoadColorScheme without the dialog: reads the scheme file at `path` (a
// device path). 1 when it was opened and read, else 0 with the record
// unchanged.
int ReadColorSchemeFile(Settings* record, LPCWSTR path);

enum class SchemePromptResult { Stopped, Loaded };

// The Colors page's "Schemes..." prompt: Yes saves the current scheme first
// (and stops unless that succeeds), No goes straight on, Cancel stops; then a
// scheme is loaded into `record`. Loaded when LoadColorScheme returned 1.
SchemePromptResult RunSchemePrompt(Settings* record, HWND owner);
