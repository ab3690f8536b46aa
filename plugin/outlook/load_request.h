// The one pending load: which days, which stores, and where to reply.
//
// The window writes it with SetLoadRequest and then sets LoadWakeEvent; a
// load takes a copy (CopyLoadRequest) when it starts, so a request written
// while a load runs cannot tear what that load reads. The wake-up that
// follows the new request makes the running load give up, and its results
// are discarded.
#pragma once

#include "platform/types.h"

struct LoadRequest {
    HWND replyWindow = nullptr;
    UINT replyMessage = 0;
    DWORD replyWParam = 0;
    DWORD replyLParam = 0;
    SYSTEMTIME rangeStart = {};  // first day, 00:00:00.000, day of week 0
    SYSTEMTIME rangeEnd = {};    // last day, 23:59:59.000, day of week 0
    FILETIME rangeStartFt = {};
    FILETIME rangeEndFt = {};
    int keepMask = 0;  // LoadMask bits of the stores that may keep their records
    int loadMask = 0;  // LoadMask bits of the stores to reload
};

// Fills the request from the two days (only their dates are used). A keep
// mask of -1 leaves the previous keep mask. Does not wake the loader.
void SetLoadRequest(const SYSTEMTIME* firstDay, const SYSTEMTIME* lastDay, int keepMask, int loadMask,
                    HWND replyWindow, UINT replyMessage, DWORD replyWParam, DWORD replyLParam);

// A consistent copy of the current request.
LoadRequest CopyLoadRequest();
