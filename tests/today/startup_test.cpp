// What --png and --print-agenda wait for, and the agenda's printed form.
#include <gtest/gtest.h>

#include <sstream>

#include "today/startup_run.h"

namespace {

// Counters and lines served by the fake probe below; each case sets them first.
DWORD loads = 0;
DWORD paints = 0;
std::vector<TodayAgendaLine> lines;

DWORD Loads() { return loads; }
DWORD Paints() { return paints; }
// Copies at most capacity lines and returns how many were copied.
int CopyLines(TodayAgendaLine* out, int capacity) {
    int count = std::min(capacity, static_cast<int>(lines.size()));
    std::copy_n(lines.begin(), count, out);
    return count;
}

// The fourth entry is left null in these tests.
const TodayItemProbe kProbe{&Loads, &Paints, &CopyLines, nullptr};

TodayAgendaLine Line(TodayLineKind kind, const char16_t* time, const char16_t* text) {
    TodayAgendaLine line{};
    line.kind = kind;
    // The length + 1 also copies the terminating zero.
    std::char_traits<char16_t>::copy(line.timeText, time, std::char_traits<char16_t>::length(time) + 1);
    std::char_traits<char16_t>::copy(line.text, text, std::char_traits<char16_t>::length(text) + 1);
    return line;
}

TEST(TodayStartup, ReadyAfterTheFirstLoadAndForASnapshotAPaintAfterIt) {
    struct Case {
        DWORD loads;
        DWORD paints;
        bool painted;
        bool ready;
    };
    // Paints count only after a load. A snapshot also needs a paint; without one, loads alone are
    // enough.
    const Case cases[] = {
        {0, 3, false, false},  // paints before any load do not count
        {1, 0, false, true},
        {1, 0, true, false},
        {2, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loads << " loads, " << c.paints << " paints");
        loads = c.loads;
        paints = c.paints;
        EXPECT_EQ(ItemReady(&kProbe, c.painted), c.ready);
    }
    // A null probe is never ready.
    EXPECT_FALSE(ItemReady(nullptr, false));
}

TEST(TodayStartup, PrintsOneLinePerAgendaLineInDisplayOrder) {
    lines = {Line(TodayLineKind::Appointment, u"09:00-10:00", u"Dentist"),
             Line(TodayLineKind::Task, u"", u"Buy milk"),
             Line(TodayLineKind::Contact, u"", u"Ada Lovelace (\u00e4)")};
    std::ostringstream out;
    PrintAgenda(&kProbe, out);
    // Each line is kind, time and text, separated by tabs; an empty time leaves two tabs together,
    // and non-ASCII text comes out as UTF-8.
    EXPECT_EQ(out.str(),
              "appointment\t09:00-10:00\tDentist\n"
              "task\t\tBuy milk\n"
              "contact\t\tAda Lovelace (\xc3\xa4)\n");
}

}  // namespace
