// The task line: its subject, with the due or start date when the task does
// not both begin and end on the listed day.
#include "plugin/agenda/task_line.h"

#include <iterator>

#include "plugin/agenda/line_format.h"
#include "plugin/agenda/line_text.h"
#include "plugin/calendar/locale_text.h"
#include "plugin/settings/live_settings.h"

namespace {

// Resets every field of the line so nothing from a previous use remains; an empty text means the
// task shows no text unless a branch below writes one.
void SetTaskFields(AgendaLine* line, const TaskRecord* task, TaskLineForm form, const BYTE categoryIndexes[10]) {
    line->kind = kLineTask;
    line->oid = task->oid;
    line->flag = static_cast<DWORD>(task->importance);
    line->start = task->startDate;
    line->end = task->dueDate;
    line->isRecurring = task->isRecurring != 0;
    line->undated = 0;
    line->overdue = form == TaskLineForm::Overdue;
    CopyCategoryIndexes(line->categoryIndexes, categoryIndexes);
    line->reminderSet = task->reminderSet != 0;
    line->isPrivate = task->sensitivity == SensitivityPrivate;
    line->continues = 0;
    line->dayPart = 0;
    line->text[0] = 0;
    line->timeText[0] = 0;
}

// "Subject (word 12/28)".
void SubjectWithDate(AgendaLine* line, LPCWSTR subject, UINT wordId, const SYSTEMTIME& date) {
    WCHAR word[32];
    CopyText(word, LoadText(wordId));
    // The word is copied because LoadText's buffer is reused; FormatMonthDay has its own.
    _snwprintf(line->text, std::size(line->text), u"%s (%s %s)", subject, word, FormatMonthDay(&date));
}

void SubjectAlone(AgendaLine* line, LPCWSTR subject) { CopyText(line->text, subject); }

}  // namespace

void FormatTaskLine(AgendaLine* line, const TaskRecord* task, const AgendaList* list, DWORD /*scrollable*/,
                    TaskLineForm form, const BYTE categoryIndexes[10]) {
    SetTaskFields(line, task, form, categoryIndexes);
    WCHAR subject[SubjectCapacity];
    CopySubject(subject, task->subject);
    const SYSTEMTIME& day = list->day;
    const SYSTEMTIME& start = line->start;
    const SYSTEMTIME& due = line->end;
    const bool noStart = IsNoDate(&start);
    const bool noDue = IsNoDate(&due);

    // With neither date the task is marked undated and shows its subject.
    if (noStart && noDue) {
        line->undated = 1;
        SubjectAlone(line, subject);
    } else if (form != TaskLineForm::Overdue && (IsSameDay(&start, &due) || noStart)) {
        if (IsSameDay(&due, &day)) SubjectAlone(line, subject);
    } else if (noDue) {
        // Never "(due 1/1)": the missing date has nothing to show.
        SubjectAlone(line, subject);
    } else if (IsSameDay(&start, &day)) {
        // Starting today but due later, e.g. due 12/28: "Subject (due 12/28)".
        SubjectWithDate(line, subject, IDS_DUE, due);
    } else if (IsSameDay(&due, &day)) {
        // Due today after starting earlier: the start date is shown.
        SubjectWithDate(line, subject, IDS_START, start);
    } else if (form == TaskLineForm::Overdue) {
        // An overdue task listed on neither of its days shows its due date without a word, if the
        // setting asks for it.
        if (ShowOverdueDueDate())
            _snwprintf(line->text, std::size(line->text), u"%s (%s)", subject, FormatMonthDay(&due));
        else
            SubjectAlone(line, subject);
    } else if (ShowSpanningTasks()) {
        // A task spanning the listed day gets text only when spanning tasks are shown.
        SubjectWithDate(line, subject, IDS_DUE, due);
    }
}
