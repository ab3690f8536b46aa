// The restriction texts of the appointment and task queries. Dates are
// written in the user's short-date picture widened to a four-digit year, and
// times without seconds in the user's time format, because that is what the
// object model's restriction parser reads back.
#include "plugin/outlook/query_text.h"

#include "platform/kernel.h"
#include "platform/nls.h"
#include "plugin/calendar/date_math.h"
#include "plugin/outlook/outlook_queries.h"
#include "plugin/settings/live_settings.h"

namespace {

constexpr int PictureCapacity = 64;

// "M/d/yy" becomes "M/d/yyyy"; a picture that already has "yyyy", or no
// "yy" at all, stays as it is.
void WidenYear(WCHAR* picture) {
    if (wcsstr(picture, u"yyyy") || !wcsstr(picture, u"yy")) return;
    WCHAR widened[PictureCapacity] = {};
    WCHAR* at = wcsstr(picture, u"yy");
    const size_t head = static_cast<size_t>(at - picture);
    const size_t tailLength = wcslen(at + 2);
    if (head + 4 + tailLength >= PictureCapacity) return;
    wcsncpy(widened, picture, head);
    widened[head] = 0;
    wcscat(widened, u"yyyy");
    wcscat(widened, at + 2);
    wcscpy(picture, widened);
}

// Date, one blank, time: the form every quoted value of a restriction takes.
struct DateTimeText {
    WCHAR date[QueryTextCapacity] = {};
    WCHAR time[QueryTextCapacity] = {};
};

DateTimeText TextsOf(const SYSTEMTIME& when) {
    DateTimeText out;
    FormatQueryDate(&when, out.date);
    FormatQueryTime(&when, out.time);
    return out;
}

constexpr WCHAR StartDateProperty[] = u"[StartDate]";
constexpr WCHAR DueDateProperty[] = u"[DueDate]";
constexpr WCHAR CompleteProperty[] = u"[Complete]";

}  // namespace

void FormatQueryDate(const SYSTEMTIME* date, LPWSTR out) {
    WCHAR picture[PictureCapacity] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, picture, PictureCapacity) <= 0) picture[0] = 0;
    WidenYear(picture);
    out[0] = 0;
    if (GetDateFormatW(LOCALE_USER_DEFAULT, 0, date, picture[0] ? picture : nullptr, out, QueryTextCapacity) <= 0)
        out[0] = 0;
}

void FormatQueryTime(const SYSTEMTIME* time, LPWSTR out) {
    out[0] = 0;
    if (GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, time, nullptr, out, QueryTextCapacity) <= 0) out[0] = 0;
}

void BuildAppointmentRestriction(const LoadRequest& request, LPWSTR out) {
    const DateTimeText start = TextsOf(request.rangeStart);
    const DateTimeText end = TextsOf(request.rangeEnd);
    wsprintfW(out, u"%s <= \"%s %s\" and %s >= \"%s %s\"", u"[Start]", end.date, end.time, u"[End]", start.date,
              start.time);
}

void BuildTaskRestriction(const LoadRequest& request, LPWSTR out) {
    const DateTimeText start = TextsOf(request.rangeStart);
    const DateTimeText end = TextsOf(request.rangeEnd);
    const DateTimeText none = TextsOf(NoDate);

    WCHAR overdue[128] = {};
    if (ShowOverdueTasks())
        wsprintfW(overdue, u" or (%s < \"%s %s\")", DueDateProperty, start.date, start.time);

    // Clauses in the order the templates give them: starting in the range,
    // due in the range, spanning it, undated, overdue; never completed.
    WCHAR* at = out;
    at += wsprintfW(at, u"((%s <= \"%s %s\" and %s >= \"%s %s\") or (%s <= \"%s %s\" and %s >= \"%s %s\")",
                    StartDateProperty, end.date, end.time, StartDateProperty, start.date, start.time,
                    DueDateProperty, end.date, end.time, DueDateProperty, start.date, start.time);
    // A task with a start and no due date spans every day after its start,
    // so it is fetched whether or not undated tasks are.
    if (ShowSpanningTasks())
        at += wsprintfW(at, u" or (%s < \"%s %s\" and %s > \"%s %s\" and %s <= \"%s %s\")", StartDateProperty,
                        start.date, start.time, DueDateProperty, end.date, end.time, DueDateProperty, none.date,
                        none.time);
    if (ShowUndatedTasks()) at += wsprintfW(at, u" or (%s >= \"%s %s\")", DueDateProperty, none.date, none.time);
    wsprintfW(at, u"%s) and %s = 0", overdue, CompleteProperty);
}
