/*
 * Holds the single pending LoadRequest behind a mutex. SetLoadRequest builds the new value outside
 * the lock and replaces the stored one under it, and CopyLoadRequest returns a copy under the same
 * lock.
 */
#include "plugin/outlook/load_request.h"

#include <mutex>

#include "platform/kernel.h"

namespace {

std::mutex requestMutex;
LoadRequest request;

SYSTEMTIME DayAt(const SYSTEMTIME& day, WORD hour, WORD minute, WORD second) {
    // wDayOfWeek and wMilliseconds stay 0, so a range end reads 23:59:59.000.
    SYSTEMTIME out = {};
    out.wYear = day.wYear;
    out.wMonth = day.wMonth;
    out.wDay = day.wDay;
    out.wHour = hour;
    out.wMinute = minute;
    out.wSecond = second;
    return out;
}

}  // namespace

void SetLoadRequest(const SYSTEMTIME* firstDay, const SYSTEMTIME* lastDay, int keepMask, int loadMask,
                    HWND replyWindow, UINT replyMessage, DWORD replyWParam, DWORD replyLParam) {
    LoadRequest next;
    next.replyWindow = replyWindow;
    next.replyMessage = replyMessage;
    next.replyWParam = replyWParam;
    next.replyLParam = replyLParam;
    next.rangeStart = DayAt(*firstDay, 0, 0, 0);
    next.rangeEnd = DayAt(*lastDay, 23, 59, 59);
    SystemTimeToFileTime(&next.rangeStart, &next.rangeStartFt);
    SystemTimeToFileTime(&next.rangeEnd, &next.rangeEndFt);
    next.loadMask = loadMask;

    std::lock_guard lock(requestMutex);
    // With -1, the previous keep mask is read under the lock, so it comes from exactly the request
    // being replaced.
    next.keepMask = keepMask == -1 ? request.keepMask : keepMask;
    request = next;
}

LoadRequest CopyLoadRequest() {
    std::lock_guard lock(requestMutex);
    return request;
}
