// Small helpers shared by the line formatters. The locale and string-table
// texts live in static buffers that the next call overwrites, so every piece
// is copied into a buffer of its own before the line is composed.
#pragma once

#include "platform/kernel.h"
#include "plugin/outlook/item_records.h"
#include "plugin/resources/load_text.h"
#include "plugin/resources/string_table.h"

// Copies at most N - 1 characters and terminates.
template <size_t N>
void CopyText(WCHAR (&out)[N], LPCWSTR text) {
    lstrcpynW(out, text ? text : u"", static_cast<int>(N));
}

// The record's subject, or "(No subject)" when it is empty.
inline void CopySubject(WCHAR (&out)[SubjectCapacity], LPCWSTR subject) {
    CopyText(out, subject && subject[0] ? subject : LoadText(IDS_NO_SUBJECT));
}

void CopyCategoryIndexes(BYTE (&out)[10], const BYTE indexes[10]);
