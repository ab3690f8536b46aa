/*
 * Copies the listed day's lines into the host's probe rows in display order, stopping at capacity.
 * Each kind is cast to TodayLineKind and both texts are cut to the row's buffers. Nothing is
 * copied until BuildAgenda has marked the list built.
 */
#include "plugin/agenda/agenda_probe.h"

#include <iterator>

#include "platform/kernel.h"
#include "plugin/agenda/agenda_list.h"

int CopyAgendaLinesForProbe(TodayAgendaLine* out, int capacity) {
    // Lines of a day whose data has not arrived are not that day's.
    if (!out || capacity <= 0 || !agendaList.built) return 0;
    int copied = 0;
    for (int i = 0; i < agendaList.lineCount && copied < capacity; ++i) {
        const AgendaLine* line = agendaList.lines[i];
        // A null slot is skipped without using a row.
        if (!line) continue;
        TodayAgendaLine& row = out[copied++];
        row.kind = static_cast<TodayLineKind>(line->kind);
        // lstrcpynW cuts to the row's size and always terminates.
        lstrcpynW(row.timeText, line->timeText, static_cast<int>(std::size(row.timeText)));
        lstrcpynW(row.text, line->text, static_cast<int>(std::size(row.text)));
    }
    return copied;
}
