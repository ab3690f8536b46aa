// The appointment line: times, subject and location of an appointment within
// the day; subject and location alone for one that runs over the day's edge
// (its time goes to timeText, drawn beside a status icon). Also books the
// appointment's quarter hours in the day's time map.
#include "plugin/agenda/appointment_line.h"

#include <iterator>

#include "plugin/agenda/line_format.h"
#include "plugin/agenda/line_text.h"
#include "plugin/agenda/time_map.h"
#include "plugin/calendar/locale_text.h"

namespace {

struct ClockTime {
    int hour;
    int minute;
};

void SetAppointmentFields(AgendaLine* line, const AppointmentRecord* appointment, const BYTE categoryIndexes[10]) {
    line->kind = kLineAppointment;
    line->oid = appointment->oid;
    line->flag = appointment->allDay != 0;
    line->start = appointment->start;
    line->end = appointment->end;
    line->isRecurring = appointment->isRecurring != 0;
    CopyCategoryIndexes(line->categoryIndexes, categoryIndexes);
    line->reminderSet = appointment->reminderSet != 0;
    line->isPrivate = appointment->sensitivity == SensitivityPrivate;
    line->continues = 0;
    line->dayPart = 0;
    line->undated = 0;
    line->overdue = 0;
    line->text[0] = 0;
    line->timeText[0] = 0;
}

// An end at the following midnight is 24:00 of its end day.
ClockTime EndClock(const AppointmentRecord* appointment, const SYSTEMTIME& endDay) {
    if (!IsSameDay(&endDay, &appointment->end)) return {24, 0};
    return {appointment->end.wHour, appointment->end.wMinute};
}

}  // namespace

void FormatAppointmentLine(AgendaLine* line, const AppointmentRecord* appointment, const AgendaList* list,
                           DWORD scrollable, TimeMap* map, TimeMapMarking marking,
                           const BYTE categoryIndexes[10]) {
    SetAppointmentFields(line, appointment, categoryIndexes);
    const bool mark = marking == TimeMapMarking::Mark && map;
    WCHAR subject[SubjectCapacity];
    CopySubject(subject, appointment->subject);
    WCHAR location[LocationCapacity + 3] = {};
    if (appointment->location[0]) _snwprintf(location, std::size(location), u" (%s)", appointment->location);
    WCHAR startText[32];
    CopyText(startText, FormatShortTime(&appointment->start));
    WCHAR endText[32];
    CopyText(endText, FormatShortTime(&appointment->end));

    const SYSTEMTIME& day = list->day;
    const SYSTEMTIME endDay = AppointmentEndDay(appointment);
    const ClockTime start{appointment->start.wHour, appointment->start.wMinute};
    const ClockTime end = EndClock(appointment, endDay);
    const bool beginsToday = IsSameDay(&appointment->start, &day);
    const bool endsToday = IsSameDay(&endDay, &day);

    if (line->flag) {
        if (mark) MarkAllDay(map);
        _snwprintf(line->text, std::size(line->text), u"%s%s", subject, location);
        return;
    }
    if (beginsToday && endsToday) {
        if (mark) MarkRange(map, start.hour, start.minute, end.hour, end.minute);
        // Equal texts are one time only when the end is on the start's day:
        // 00:00 to the next 00:00 is a whole day, "12A-12A".
        const bool oneTime = _wcsicmp(startText, endText) == 0 && IsSameDay(&appointment->start, &appointment->end);
        if (scrollable == 0 || oneTime)
            _snwprintf(line->text, std::size(line->text), u"%s %s%s", startText, subject, location);
        else
            _snwprintf(line->text, std::size(line->text), u"%s-%s %s%s", startText, endText, subject, location);
        return;
    }
    line->continues = 1;
    if (beginsToday) {
        line->dayPart = -1;
        CopyText(line->timeText, startText);
        if (mark) MarkFrom(map, start.hour, start.minute);
    } else if (endsToday) {
        line->dayPart = 1;
        CopyText(line->timeText, endText);
        if (mark) MarkUntil(map, end.hour, end.minute);
    } else {
        line->dayPart = 0;
        if (mark) MarkWholeDay(map);
    }
    _snwprintf(line->text, std::size(line->text), u"%s%s", subject, location);
}
