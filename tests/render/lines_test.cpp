// The agenda lines: colour, font and icons per kind of line, the past
// appointment font, truncation, tap rectangles, and the marks that say there
// is more: the more-items mark or the scroll arrows.
#include <gtest/gtest.h>

#include "platform/gdi.h"
#include "platform/imagelist.h"
#include "plugin/render/icons.h"
#include "plugin/render/layout.h"
#include "plugin/render/truncate.h"
#include "render/render_fixture.h"
#include "support/memory_canvas.h"

namespace {

// Each kind of line gets a distinct colour, so the text colour alone shows which setting the
// renderer used.
constexpr COLORREF kAppointment = 0x000011;
constexpr COLORREF kAllDay = 0x000022;
constexpr COLORREF kDatedTask = 0x000033;
constexpr COLORREF kBirthday = 0x000044;
constexpr COLORREF kUndatedTask = 0x000055;
constexpr COLORREF kOverdueTask = 0x000066;

class RenderLines : public RenderTest {
protected:
    // The colours are set before Initialize, so the first layout and paint already use them.
    void SetUp() override {
        RenderTest::SetUp();
        EditSettings([](Settings& s) {
            s.appointmentColor = kAppointment;
            s.allDayAppointmentColor = kAllDay;
            s.datedTaskColor = kDatedTask;
            s.birthdayColor = kBirthday;
            s.undatedTaskColor = kUndatedTask;
            s.overdueTaskColor = kOverdueTask;
        });
        ASSERT_TRUE(Initialize());
    }

    // What the surface got during one paint.
    std::vector<GdiRecord> PaintSurface() {
        const std::vector<GdiRecord> records = RecordPaint();
        std::vector<GdiRecord> surface;
        // Keeps only the calls made on the agenda surface's memory DC, which leaves out the header
        // and the final copy to the window.
        for (const GdiRecord& record : records)
            if (record.dc == agendaList.memoryDc) surface.push_back(record);
        return surface;
    }

    // Rows on the surface are 13 pixels high, so the icons of row n are the image-list draws whose
    // top is 13 * n, in the order they were drawn.
    static std::vector<int> IconsOfRow(const std::vector<GdiRecord>& surface, int row) {
        std::vector<int> icons;
        for (const GdiRecord& draw : Calls(surface, "ImageList_Draw"))
            if (draw.rect.top == 13 * row) icons.push_back(draw.imageIndex);
        return icons;
    }
};

// Returns a copy of the line with the recurring, reminder and private flags set as given.
AgendaLine WithFlags(AgendaLine line, bool recurring, bool reminder, bool isPrivate) {
    line.isRecurring = recurring;
    line.reminderSet = reminder;
    line.isPrivate = isPrivate;
    return line;
}

// Builds an appointment marked as continuing across days. The cases use dayPart -1 for "from today
// on", 0 for "the whole day" and 1 for "ending today". At most 15 characters of timeText are
// copied into the line.
AgendaLine Spanning(LONG dayPart, const char16_t* timeText, WORD endHour = 23) {
    AgendaLine line = RenderTest::Appointment(u"Conference", endHour, 30);
    line.continues = 1;
    line.dayPart = dayPart;
    std::u16string(timeText).copy(line.timeText, 15);
    return line;
}

// Builds a task of the given importance marked as overdue.
AgendaLine Overdue(DWORD importance) {
    AgendaLine line = RenderTest::Task(u"Pay rent", importance);
    line.overdue = 1;
    return line;
}

}  // namespace

TEST_F(RenderLines, ColourFontAndIconsOfEachKind) {
    AgendaLine undated = Task(u"Someday");
    undated.undated = 1;
    struct Case {
        const char* shows;
        AgendaLine line;
        DWORD iconOverdueTask;
        std::u16string text;
        COLORREF colour;
        LONG weight;
        std::vector<int> icons;
    };
    // Icon indices expected in row 0, in draw order: 5 for high and 6 for low importance, 12 for
    // overdue, 4, 11 and 9 for recurring, reminder and private, 3 for all-day, and 0, 1 or 2 for
    // the part of a span. The drawn text is the time text, a space, then the subject, so an empty
    // time gives " Conference" and "10A" gives "10A Conference".
    const Case cases[] = {
        {"a dated task of normal importance", Task(u"Call"), 1, u"Call", kDatedTask, 400, {}},
        {"high importance", Task(u"Call", 2), 1, u"Call", kDatedTask, 400, {5}},
        {"low importance", Task(u"Call", 0), 1, u"Call", kDatedTask, 400, {6}},
        {"an undated task", undated, 1, u"Someday", kUndatedTask, 400, {}},
        {"an overdue task", Overdue(2), 1, u"Pay rent", kOverdueTask, 400, {12, 5}},
        {"an overdue task without its icon looks dated", Overdue(2), 0, u"Pay rent", kDatedTask, 400, {5}},
        {"a task's marks in order", WithFlags(Task(u"Call"), true, true, true), 1, u"Call", kDatedTask, 400,
         {4, 11, 9}},
        {"an appointment's marks", WithFlags(Appointment(u"Meet"), true, true, true), 1, u"Meet", kAppointment,
         400, {4, 11, 9}},
        {"an all-day appointment, bold in a scrolling list", WithFlags(AllDay(u"Holiday"), false, true, false), 1,
         u"Holiday", kAllDay, 700, {3, 11}},
        {"an appointment from today on: no recurring mark", WithFlags(Spanning(-1, u"2P"), true, true, false), 1,
         u"Conference", kAppointment, 400, {11, 0}},
        {"an appointment over the whole day", Spanning(0, u""), 1, u" Conference", kAppointment, 400, {1}},
        {"an appointment ending today", Spanning(1, u"10A"), 1, u"10A Conference", kAppointment, 400, {2}},
        {"a birthday has no marks", WithFlags(Birthday(u"Ann"), true, true, true), 1, u"Ann", kBirthday, 400, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        // With iconOverdueTask 0, the overdue task loses icon 12 and is drawn in the dated-task
        // colour.
        EditSettings([&](Settings& s) { s.iconOverdueTask = c.iconOverdueTask; });
        SetLines({c.line});
        const std::vector<GdiRecord> surface = PaintSurface();
        const GdiRecord text = TextCall(surface, c.text);
        EXPECT_EQ(text.textColor, c.colour);
        EXPECT_EQ(text.font.height, 13);
        EXPECT_EQ(text.font.weight, c.weight);
        EXPECT_EQ(text.bkMode, TRANSPARENT);
        EXPECT_EQ(IconsOfRow(surface, 0), c.icons);
    }
}

TEST_F(RenderLines, IconsAdvanceAndTheTextFollows) {
    // The task in row 0 carries high importance, recurring, reminder and private. Its icons start
    // at x 1 and advance 6 then 10 and 10, giving 1, 7, 17 and 27, so the text starts at 27 + 10 =
    // 37.
    SetLines({WithFlags(Task(u"Call", 2), true, true, true), Spanning(-1, u"2P")});
    const std::vector<GdiRecord> surface = PaintSurface();
    std::vector<LONG> lefts;
    for (const GdiRecord& draw : Calls(surface, "ImageList_Draw"))
        if (draw.rect.top == 0) lefts.push_back(draw.rect.left);
    EXPECT_EQ(lefts, (std::vector<LONG>{1, 7, 17, 27}));  // "!" advances 6, the others 10
    const GdiRecord task = TextCall(surface, u"Call");
    EXPECT_EQ(task.rect.left, 37);
    EXPECT_EQ(agendaList.lines[0]->rect.left, 1) << "the tap target covers the icons too";

    // The start time first, then the arrow right after it, then the subject.
    const GdiRecord time = TextCall(surface, u"2P");
    EXPECT_EQ(time.rect.left, 1);
    EXPECT_EQ(time.rect.top, 13);
    SIZE timeSize{};
    // Measures "2P" with the list's normal font on a scratch DC, the width the row layout has to
    // match. The arrow, image 0, goes right after the time, and the subject starts 9 pixels after
    // that.
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, agendaList.normalFont);
    GetTextExtentPoint32W(dc, u"2P", 2, &timeSize);
    DeleteDC(dc);
    const std::vector<GdiRecord> draws = Calls(surface, "ImageList_Draw");
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().imageIndex, 0);
    EXPECT_EQ(draws.back().rect.left, 1 + timeSize.cx);
    EXPECT_EQ(TextCall(surface, u"Conference").rect.left, 1 + timeSize.cx + 9);
}

TEST_F(RenderLines, PastAppointmentsTakeThePastStyle) {
    // The clock says 09:00 on Monday 14 December.
    struct Case {
        const char* shows;
        DWORD italic, strikeout;
        AgendaLine line;
        bool expectItalic, expectStrikeout;
    };
    // This one ended at 08:30 on the 13th, another day, so it must not take the past style.
    AgendaLine yesterday = Appointment(u"Meet", 8, 30);
    yesterday.end.wDay = 13;
    // A span ending today at 08:30 (endHour 8, minute 30) whose drawn text is "8:30A Conference".
    AgendaLine endsEarlierToday = Spanning(1, u"8:30A", 8);
    // An appointment takes the past style only if it ended before 09:00 on the same day: ending at
    // exactly 09:00 does not count. Italic and strikeout follow their two settings independently,
    // and the weight stays 400 in every case.
    const Case cases[] = {
        {"ended at 08:30, italic", 1, 0, Appointment(u"Meet", 8, 30), true, false},
        {"ended at 08:30, italic and strikeout", 1, 1, Appointment(u"Meet", 8, 30), true, true},
        {"ended at 08:30, strikeout", 0, 1, Appointment(u"Meet", 8, 30), false, true},
        {"ended at 08:30, no past style", 0, 0, Appointment(u"Meet", 8, 30), false, false},
        {"ends at 09:00, not yet past", 1, 1, Appointment(u"Meet", 9, 0), false, false},
        {"ends later today", 1, 1, Appointment(u"Meet", 17, 0), false, false},
        {"ended on another day", 1, 1, yesterday, false, false},
        {"began yesterday, ended at 08:30", 1, 0, endsEarlierToday, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        EditSettings([&](Settings& s) {
            s.pastItalic = c.italic;
            s.pastStrikethrough = c.strikeout;
        });
        SetLines({c.line});
        const std::vector<GdiRecord> surface = PaintSurface();
        // A continuing line is found by its time plus subject, any other line by its subject
        // alone.
        const GdiRecord drawn = TextCall(surface, c.line.continues ? u"8:30A Conference" : u"Meet");
        EXPECT_EQ(drawn.font.italic, c.expectItalic);
        EXPECT_EQ(drawn.font.strikeOut, c.expectStrikeout);
        EXPECT_EQ(drawn.font.weight, 400);
    }
}

TEST_F(RenderLines, LongTextsEndInTwoDotsWithinTheirRow) {
    const char16_t* longText = u"Birthday: Maximilian Alexander Bartholomew-Featherstonehaugh (34 yrs)";
    SetLines({Birthday(longText), Birthday(u"Short")});
    const std::vector<GdiRecord> surface = PaintSurface();
    const std::vector<GdiRecord> texts = Calls(surface, "DrawTextW");
    const GdiRecord& cut = *std::find_if(texts.begin(), texts.end(),
                                         [](const GdiRecord& r) { return r.rect.top == 0; });
    ASSERT_GE(cut.text.size(), 3u);
    // The cut text must end in "..", and rfind at position 0 returning 0 checks that what comes
    // before the dots is a prefix of the original.
    EXPECT_EQ(cut.text.substr(cut.text.size() - 2), u"..");
    EXPECT_EQ(std::u16string(longText).rfind(cut.text.substr(0, cut.text.size() - 2), 0), 0u);
    // The stored tap rectangle ends where the text ends, inside the row.
    const RECT rect = agendaList.lines[0]->rect;
    // The right edge lies within the row's 1 + 238 and beyond 200, so it follows the width of the
    // cut text, not of the full one.
    EXPECT_LE(rect.right, 1 + 238);
    EXPECT_GT(rect.right, 200);
    EXPECT_EQ(TextCall(surface, u"Short").text, u"Short");
}

// Uses no fixture: it creates its own 13-pixel Tahoma font, and the width lambda measures with
// that font on the same DC the function is given.
TEST(RenderTruncate, CutsToTheWidthButKeepsOneCharacter) {
    MemoryCanvas canvas(8, 8);
    LOGFONTW logFont{};
    logFont.lfHeight = 13;
    std::u16string(u"Tahoma").copy(logFont.lfFaceName, 31);
    HFONT font = CreateFontIndirectW(&logFont);
    auto width = [&](const std::u16string& text) {
        HGDIOBJ old = SelectObject(canvas.dc(), font);
        SIZE size{};
        GetTextExtentPoint32W(canvas.dc(), text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(canvas.dc(), old);
        return static_cast<int>(size.cx);
    };
    struct Case {
        const char* shows;
        std::u16string text;
        int maxWidth;
        TruncateMark mark;
        std::u16string expected;
    };
    // A width equal to the text's own keeps it whole. One pixel less drops characters until the
    // rest plus ".." fits, giving "Lun..". With Omit the same width as "Lu.." returns "Lu". At
    // least one character stays even when nothing fits ("L..", "W.."), and an empty text stays
    // empty even with a negative width.
    const Case cases[] = {
        {"a text that fits is kept", u"Lunch", width(u"Lunch"), TruncateMark::Append, u"Lunch"},
        {"one pixel short loses characters", u"Lunch", width(u"Lunch") - 1, TruncateMark::Append, u"Lun.."},
        {"the rest and the mark fit exactly", u"Lunch", width(u"Lu..") , TruncateMark::Append, u"Lu.."},
        {"without the mark the rest is returned bare", u"Lunch", width(u"Lu.."), TruncateMark::Omit, u"Lu"},
        {"never fewer than one character", u"Lunch", 1, TruncateMark::Append, u"L.."},
        {"a one-character text that does not fit", u"W", 2, TruncateMark::Append, u"W.."},
        {"an empty text stays empty", u"", -5, TruncateMark::Append, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        WCHAR out[kTruncateBufferChars];
        const int result = TruncateToWidth(c.text.c_str(), canvas.dc(), font, c.maxWidth, c.mark, out);
        EXPECT_EQ(Narrow(out), Narrow(c.expected));
        // The return value is the pixel width of what was written to out.
        EXPECT_EQ(result, width(out));
    }
    // A text longer than the buffer is cut to it first.
    const std::u16string huge(1000, u'i');
    WCHAR out[kTruncateBufferChars];
    // With a width that never limits, a 1000-character input comes back as kTruncateBufferChars -
    // 3 characters.
    TruncateToWidth(huge.c_str(), canvas.dc(), font, 100000, TruncateMark::Append, out);
    EXPECT_EQ(std::u16string(out).size(), static_cast<size_t>(kTruncateBufferChars - 3));
    DeleteObject(font);
}

TEST_F(RenderLines, TapRectanglesFollowWhatWasDrawn) {
    std::vector<AgendaLine> lines;
    for (int i = 0; i < 12; ++i) lines.push_back(Birthday(i % 2 ? u"Ann" : u"Bob Lee"));
    lines[1] = AllDay(u"Holiday");
    SetLines(lines);
    PaintSurface();
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const RECT rect = agendaList.lines[i]->rect;
        EXPECT_EQ(rect.left, 1);
        EXPECT_EQ(rect.top, 13 * i);
        EXPECT_EQ(rect.bottom, 13 * (i + 1));
    }
    // The all-day line's target is centred on the item.
    EXPECT_GT(agendaList.lines[1]->rect.right, 120);
    EXPECT_LT(agendaList.lines[1]->rect.right, 160);
    // Lines that get no row have their tap rectangle's top set to -2.
    for (int i = 8; i < 12; ++i) EXPECT_EQ(agendaList.lines[i]->rect.top, -2) << "line " << i << " not shown";

    // Scrolled down by three: the first three can no longer be tapped.
    agendaList.topLine = 3;
    PaintSurface();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(agendaList.lines[i]->rect.right, -1) << "line " << i;
    EXPECT_EQ(agendaList.lines[3]->rect.top, 0);
    EXPECT_EQ(agendaList.lines[10]->rect.top, 7 * 13);
    EXPECT_EQ(agendaList.lines[11]->rect.top, -2);
}

TEST_F(RenderLines, MoreItemsMarkOrScrollArrows) {
    auto birthdays = [](int count) {
        return std::vector<AgendaLine>(static_cast<size_t>(count), RenderTest::Birthday(u"Ann"));
    };
    // Every arrow icon must be drawn at x 240 - 17 = 223 with DI_NORMAL; the icons are collected
    // in draw order.
    auto iconsDrawn = [](const std::vector<GdiRecord>& surface) {
        std::vector<HICON> icons;
        for (const GdiRecord& draw : Calls(surface, "DrawIconEx")) {
            EXPECT_EQ(draw.rect.left, 240 - 17);
            EXPECT_EQ(draw.flags, DI_NORMAL);
            icons.push_back(draw.icon);
        }
        return icons;
    };
    // The more-items mark is picked out as the image-list draw that is 8 pixels wide.
    auto moreItemsDraws = [](const std::vector<GdiRecord>& surface) {
        std::vector<GdiRecord> marks;
        for (const GdiRecord& draw : Calls(surface, "ImageList_Draw"))
            if (draw.rect.right - draw.rect.left == 8) marks.push_back(draw);
        return marks;
    };

    // Not scrollable, more hits than rows: the mark above the day label.
    SetLines(birthdays(8), false, 12);
    std::vector<GdiRecord> surface = PaintSurface();
    std::vector<GdiRecord> marks = moreItemsDraws(surface);
    ASSERT_EQ(marks.size(), 1u);
    // The mark sits at (232, 87): its right edge meets the surface width of 240, and its bottom
    // meets the day label's top at 95.
    EXPECT_EQ(marks[0].rect.left, 240 - 8);
    EXPECT_EQ(marks[0].rect.top, 95 - 8);
    EXPECT_TRUE(iconsDrawn(surface).empty());
    // A right edge of 0 means there is no up-arrow tap target.
    EXPECT_EQ(ScrollUpRect().right, 0);

    // Scrollable at the top: upper arrow disabled, lower enabled.
    SetLines(birthdays(12));
    surface = PaintSurface();
    EXPECT_TRUE(moreItemsDraws(surface).empty());
    // The down arrow is drawn before the up arrow.
    EXPECT_EQ(iconsDrawn(surface), (std::vector<HICON>{ScrollArrowIcon(ScrollArrow::DownEnabled),
                                                       ScrollArrowIcon(ScrollArrow::UpDisabled)}));
    const std::vector<GdiRecord> arrows = Calls(surface, "DrawIconEx");
    // The arrow tops are measured from the 107-pixel lines area: down at 78 and up at 63. The tap
    // rectangles are up 223..238 by 85..98 and down 100..113.
    EXPECT_EQ(arrows[0].rect.top, 107 - 29);
    EXPECT_EQ(arrows[1].rect.top, 107 - 44);
    const RECT up = ScrollUpRect(), down = ScrollDownRect();
    EXPECT_EQ(up.left, 223);
    EXPECT_EQ(up.top, 107 - 22);
    EXPECT_EQ(up.right, 238);
    EXPECT_EQ(up.bottom, 107 - 9);
    EXPECT_EQ(down.top, 107 - 7);
    EXPECT_EQ(down.bottom, 107 + 6);

    // Scrolled to the end: upper enabled, lower disabled.
    agendaList.topLine = 4;
    EXPECT_EQ(iconsDrawn(PaintSurface()), (std::vector<HICON>{ScrollArrowIcon(ScrollArrow::DownDisabled),
                                                              ScrollArrowIcon(ScrollArrow::UpEnabled)}));
    // In between: both enabled.
    agendaList.topLine = 2;
    EXPECT_EQ(iconsDrawn(PaintSurface()), (std::vector<HICON>{ScrollArrowIcon(ScrollArrow::DownEnabled),
                                                              ScrollArrowIcon(ScrollArrow::UpEnabled)}));

    // Exactly as many lines as rows: no arrows, nothing to tap.
    SetLines(birthdays(8));
    // With exactly eight lines, no arrows are drawn and both arrow rectangles are empty.
    EXPECT_TRUE(iconsDrawn(PaintSurface()).empty());
    EXPECT_EQ(ScrollUpRect().bottom, 0);
    EXPECT_EQ(ScrollDownRect().bottom, 0);
}

TEST_F(RenderLines, TimeStatusBarTakesTheLastRow) {
    EditSettings([](Settings& s) { s.showTimeStatusBar = 1; });
    // With the time status bar on, eight hits leave room for only seven text rows; the remaining
    // hit is reported by the single more-items mark.
    SetLines(std::vector<AgendaLine>(8, Birthday(u"Ann")), false);
    const std::vector<GdiRecord> surface = PaintSurface();
    int lines = 0;
    for (const GdiRecord& text : Calls(surface, "DrawTextW"))
        if (text.text == u"Ann") ++lines;
    EXPECT_EQ(lines, 7);
    EXPECT_EQ(Calls(surface, "ImageList_Draw").size(), 1u) << "the eighth hit shows as the more-items mark";
}

TEST_F(RenderLines, EmptyDayShowsTheNoItemsTextOnlyWhenAsked) {
    SetLines({});
    EditSettings([](Settings& s) { s.showNoItemsText = 1; });
    // The text fills row 0, 1..238 across, in the appointment colour at weight 400.
    GdiRecord text = TextCall(PaintSurface(), u"No tasks or appointments today");
    EXPECT_EQ(text.rect.left, 1);
    EXPECT_EQ(text.rect.top, 0);
    EXPECT_EQ(text.rect.right, 238);
    EXPECT_EQ(text.rect.bottom, 13);
    EXPECT_EQ(text.textColor, kAppointment);
    EXPECT_EQ(text.font.weight, 400);

    EditSettings([](Settings& s) { s.showNoItemsText = 0; });
    // With the setting off, the day label "Mo 14" must be the only text drawn.
    for (const GdiRecord& drawn : Calls(PaintSurface(), "DrawTextW"))
        EXPECT_EQ(drawn.text, u"Mo 14") << "only the day label";
}

TEST_F(RenderLines, ListNotBuiltShowsOnlyBackgroundAndDayLabel) {
    SetLines(std::vector<AgendaLine>(12, Birthday(u"Ann")));
    // With built cleared, the twelve lines are ignored: only the day label is drawn, with no icons
    // or marks, and the scroll-down rectangle stays empty.
    agendaList.built = 0;
    EditSettings([](Settings& s) { s.showTimeStatusBar = 1; });
    const std::vector<GdiRecord> surface = PaintSurface();
    const std::vector<GdiRecord> texts = Calls(surface, "DrawTextW");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"Mo 14");
    EXPECT_TRUE(Calls(surface, "DrawIconEx").empty());
    EXPECT_TRUE(Calls(surface, "ImageList_Draw").empty());
    EXPECT_EQ(ScrollDownRect().bottom, 0);
}

TEST_F(RenderLines, DayLabelColoursPerKindOfDay) {
    EditSettings([](Settings& s) {
        s.dayBoxTextCurrentDay = 0x0000F1;
        s.dayBoxTextOtherDays = 0x0000F2;
        s.dayBoxTextWeekends = 0x0000F3;
    });
    struct Case {
        WORD day;
        const char16_t* label;
        COLORREF box, text;
        const char* shows;
    };
    // Only the text colours come from the three dayBoxText settings set above. The box colours are
    // not set by this test: 0x996600 for today, 0xCC0066 for a weekday, 0x000080 for Saturday and
    // Sunday.
    const Case cases[] = {
        {14, u"Mo 14", 0x996600, 0x0000F1, "today, a Monday"},
        {15, u"Tu 15", 0xCC0066, 0x0000F2, "a weekday"},
        {19, u"Sa 19", 0x000080, 0x0000F3, "Saturday"},
        {20, u"Su 20", 0x000080, 0x0000F3, "Sunday"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        SetDay(2026, 12, c.day);
        SetLines({});
        const std::vector<GdiRecord> surface = PaintSurface();
        const GdiRecord label = TextCall(surface, c.label);
        EXPECT_EQ(label.rect.left, 206);
        EXPECT_EQ(label.rect.right, 241);
        EXPECT_EQ(label.flags, DT_CENTER | DT_NOPREFIX);
        EXPECT_EQ(label.textColor, c.text);
        EXPECT_EQ(label.bkColor, c.box);
        EXPECT_EQ(label.font.height, 11);
        EXPECT_EQ(label.font.weight, 700);
        // The first FillRect on the surface is the label's box, 205..241 by 95..107.
        const std::vector<GdiRecord> fills = Calls(surface, "FillRect");
        ASSERT_FALSE(fills.empty());
        EXPECT_EQ(fills[0].brushColor, c.box);
        EXPECT_EQ(fills[0].rect.left, 205);
        EXPECT_EQ(fills[0].rect.top, 95);
        EXPECT_EQ(fills[0].rect.right, 241) << "right and bottom included";
        EXPECT_EQ(fills[0].rect.bottom, 107);
        // The surface is copied to the item at y 21, so surface row 95 appears on item row 116.
        EXPECT_EQ(ItemPixel(205, 21 + 95), c.box);
    }
}
