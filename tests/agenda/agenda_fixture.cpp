/*
 * Implements the shared agenda test fixture. Each test starts in en-US with a device store, the
 * default settings saved and reloaded, and an empty AgendaList of 8 visible lines. The Add*
 * helpers allocate records with oids rising from 1000 and append them to the agenda stores. Build
 * names the day, orders the kinds, sorts the tasks and rebuilds the list. TearDown frees the
 * lines, clears the stores, empties the category table and destroys the image list.
 */
#include "agenda/agenda_fixture.h"

#include "platform/device_store.h"
#include "platform/kernel.h"
#include "platform/nls.h"
#include "plugin/agenda/category_filter.h"
#include "plugin/calendar/date_math.h"
#include "plugin/outlook/agenda_store.h"
#include "plugin/render/category_images.h"
#include "plugin/settings/live_settings.h"
#include "plugin/settings/settings_store.h"
#include "plugin/agenda/build_agenda.h"
#include "plugin/agenda/saved_filter.h"

SYSTEMTIME At(int year, int month, int day, int hour, int minute) {
    // Seconds and milliseconds stay 0 from the zero-initialised struct.
    SYSTEMTIME out{};
    out.wYear = static_cast<WORD>(year);
    out.wMonth = static_cast<WORD>(month);
    out.wDay = static_cast<WORD>(day);
    out.wHour = static_cast<WORD>(hour);
    out.wMinute = static_cast<WORD>(minute);
    AddDays(&out, 0);  // the weekday
    return out;
}

void AgendaTest::SetUp() {
    ASSERT_TRUE(SetDeviceLocale("en-US"));
    pim::PimResult result;
    store_ = OpenDeviceStore(&result);
    ASSERT_TRUE(store_) << result.message;
    // An edit that changes nothing writes the default record, so settings from a previous test do
    // not carry over.
    ApplySettings([](Settings&) {});
    InitAgendaList(&agendaList);
    // Tests that build before the first day change rely on these eight rows.
    agendaList.visibleLines = 8;
}

void AgendaTest::TearDown() {
    FreeAgendaLines(&agendaList);
    // The list is reinitialised after freeing so it holds no pointers to the freed lines.
    InitAgendaList(&agendaList);
    ClearStores(LoadAll);
    SaveCategoryFilter();  // empties the category table
    DestroyCategoryImageList();
    SetDeviceLocale("en-US");
}

void AgendaTest::ApplySettings(const std::function<void(Settings&)>& edit) {
    Settings settings{};
    ResetSettings(&settings);
    edit(settings);
    // The ASSERT leaves only this helper on failure, and the calling test carries on.
    ASSERT_EQ(SaveSettings(&settings), ERROR_SUCCESS);
    ReloadLiveSettings();
}

AppointmentRecord& AgendaTest::AddAppointment(const std::u16string& subject, SYSTEMTIME start, SYSTEMTIME end) {
    // The returned reference lets a test edit the record after it has been appended.
    auto* record = new AppointmentRecord;
    record->oid = nextOid_++;
    // lstrcpynW keeps at most SubjectCapacity - 1 characters and always terminates the copy.
    lstrcpynW(record->subject, subject.c_str(), SubjectCapacity);
    record->start = start;
    record->end = end;
    EXPECT_TRUE(AppendAppointment(record));
    return *record;
}

AppointmentRecord& AgendaTest::AddAllDay(const std::u16string& subject, SYSTEMTIME day) {
    SYSTEMTIME next = day;
    // The all-day item runs from the given day to the same time on the next day, and allDay -1
    // marks it.
    AddDays(&next, 1);
    AppointmentRecord& record = AddAppointment(subject, day, next);
    record.allDay = -1;
    return record;
}

TaskRecord& AgendaTest::AddTask(const std::u16string& subject, SYSTEMTIME start, SYSTEMTIME due) {
    auto* record = new TaskRecord;
    record->oid = nextOid_++;
    lstrcpynW(record->subject, subject.c_str(), SubjectCapacity);
    record->startDate = start;
    record->dueDate = due;
    EXPECT_TRUE(AppendTask(record));
    return *record;
}

ContactRecord& AgendaTest::AddOccasion(const std::u16string& name, SYSTEMTIME date, LONG occasion) {
    auto* record = new ContactRecord;
    record->oid = nextOid_++;
    lstrcpynW(record->name, name.c_str(), NameCapacity);
    record->date = date;
    record->occasion = occasion;
    EXPECT_TRUE(AppendContact(record));
    return *record;
}

std::vector<std::u16string> AgendaTest::Build(SYSTEMTIME day) {
    SYSTEMTIME now;
    // The real local time is the "now" passed on, so isToday depends on the clock, not only on
    // `day`.
    GetLocalTime(&now);
    SetAgendaDay(&agendaList, day, now, 1);
    ComputeKindOrder(&agendaList);
    SortTaskStore();
    BuildAgenda(&agendaList);
    return LineTexts();
}

std::vector<std::u16string> AgendaTest::LineTexts() const {
    std::vector<std::u16string> texts;
    for (int i = 0; i < agendaList.lineCount; ++i) texts.emplace_back(agendaList.lines[i]->text);
    return texts;
}

const AgendaLine& AgendaTest::Line(int index) const {
    // Returning this static empty line for an out-of-range index records a failure instead of
    // reading past the array.
    static const AgendaLine none{};
    if (index < 0 || index >= agendaList.lineCount) {
        ADD_FAILURE() << "no line " << index;
        return none;
    }
    return *agendaList.lines[index];
}
