/*
 * Runs the start-up task for --png and --print-agenda. RunPaced polls ItemReady on the virtual
 * clock until it passes or kStartupBoundMs runs out. A missed bound is reported on stderr, but the
 * snapshot is still written. The agenda is printed only when the item became ready. The probe may
 * be null, or may lack any of its function pointers, and each use checks for that.
 */
#include "today/startup_run.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>

#include "platform/screen.h"
#include "today/host_clock.h"
#include "pim/utf.h"

namespace {

// The most agenda lines one PrintAgenda call will copy and print.
constexpr int kMaxAgendaLines = 128;

const char* KindName(TodayLineKind kind) {
    switch (kind) {
    case TodayLineKind::Task:
        return "task";
    case TodayLineKind::Appointment:
        return "appointment";
    case TodayLineKind::Contact:
        return "contact";
    }
    // Reached only for a value outside the three named kinds.
    return "unknown";
}

void ReportNotReady(const TodayItemProbe* probe, const StartupTask& task, std::ostream& err) {
    err << "daybrite-today: ";
    if (!probe) err << "the item module offers no probe to tell when it has loaded";
    else err << "the item had not " << (task.pngPath.empty() ? "completed a load" : "loaded and painted");
    // kStartupBoundMs / 1000 gives 60. With a snapshot requested, the message reads "...had not
    // loaded and painted after 60 s; the snapshot shows the screen as it is".
    err << " after " << kStartupBoundMs / 1000 << " s";
    if (!task.pngPath.empty()) err << "; the snapshot shows the screen as it is";
    if (task.printAgenda) err << "; no agenda to print";
    err << '\n';
}

}  // namespace

bool ItemReady(const TodayItemProbe* probe, bool painted) {
    // A missing probe or a missing load counter means the item never counts as ready, however long
    // the clock runs.
    if (!probe || !probe->completedLoads || probe->completedLoads() < 1) return false;
    // When a paint is required, a probe without paintsSinceLoad also keeps this false.
    return !painted || (probe->paintsSinceLoad && probe->paintsSinceLoad() >= 1);
}

void PrintAgenda(const TodayItemProbe* probe, std::ostream& out) {
    if (!probe || !probe->copyAgendaLines) return;
    // Left uninitialised: only the lines copied in are read, and the rest of
    // the buffer's pages are never touched.
    auto lines = std::make_unique_for_overwrite<TodayAgendaLine[]>(kMaxAgendaLines);
    // The clamp guards against a probe reporting more lines than the buffer holds. A count of zero
    // or below prints nothing.
    int count = std::min(probe->copyAgendaLines(lines.get(), kMaxAgendaLines), kMaxAgendaLines);
    for (int i = 0; i < count; ++i) {
        const TodayAgendaLine& line = lines[i];
        // The probe's buffers are terminated by contract; the copy is bounded anyway.
        std::u16string time(line.timeText, std::char_traits<char16_t>::length(line.timeText));
        std::u16string text(line.text, std::char_traits<char16_t>::length(line.text));
        out << KindName(line.kind) << '\t' << pim::Utf16ToUtf8(time) << '\t' << pim::Utf16ToUtf8(text) << '\n';
    }
    out.flush();
}

int RunStartupTask(TodayHost& host, const StartupTask& task, std::ostream& out, std::ostream& err) {
    const TodayItemProbe* probe = host.Probe();
    bool needPaint = !task.pngPath.empty();
    bool ready = false;
    // Assigning inside the lambda leaves `ready` holding the last check's result for the steps
    // below.
    RunPaced(kStartupBoundMs, [&] { return ready = ItemReady(probe, needPaint); });

    if (!ready) ReportNotReady(probe, task, err);
    if (task.printAgenda && ready) PrintAgenda(probe, out);
    // The snapshot is attempted even when the item never became ready. Only a failed write makes
    // the exit status 1.
    if (!task.pngPath.empty() && !WriteSurfacePng(nullptr, task.pngPath.c_str())) {
        err << "daybrite-today: cannot write " << task.pngPath << '\n';
        return 1;
    }
    return 0;
}
