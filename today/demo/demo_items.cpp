// The demo content is kept as tables of days and times relative to today, so
// the week can be read (and tuned) at a glance.
#include "today/demo/demo_items.h"

#include <string>

#include "pim/vdir_sync.h"

namespace {

using pim::PimDate;
using pim::PimTicks;

constexpr int kNoReminder = -1;
constexpr int kNone = -100;  // a task date that is not set (kNoDate)

enum class Privacy { Normal, Private };

// A timed appointment from `day` at `startMinute` to `endDay` at `endMinute`
// (local wall clock, minutes after midnight); days are offsets from today.
struct TimedSpec {
    const char16_t* subject;
    const char16_t* location;
    const char16_t* categories;
    int day;
    int startMinute;
    int endDay;
    int endMinute;
    int reminderMinutes = kNoReminder;
    Privacy privacy = Privacy::Normal;
    const char* rrule = "";  // a series starts on `day`
};

// An all-day appointment over the days first..last (inclusive).
struct AllDaySpec {
    const char16_t* subject;
    const char16_t* location;
    const char16_t* categories;
    int firstDay;
    int lastDay;
};

struct TaskSpec {
    const char16_t* subject;
    const char16_t* categories;
    int importance;
    int startDay;  // kNone: no date
    int dueDay;
    bool complete = false;
    Privacy privacy = Privacy::Normal;
    int reminderMinutes = kNoReminder;
};

// A birthday and/or anniversary on a day of this week, `years` ago.
struct ContactSpec {
    const char16_t* firstName;
    const char16_t* lastName;
    const char16_t* spouse;
    int birthdayDay;  // kNone: no birthday
    int birthdayYears;
    int anniversaryDay;  // kNone: no anniversary
    int anniversaryYears;
};

constexpr int At(int hour, int minute = 0) { return hour * 60 + minute; }

const char16_t* const kCategories[] = {u"Work", u"Personal", u"Family", u"Holiday", u"Health"};

// Today: one over by mid-morning that is also a weekly series, one with a
// place and a reminder, a long afternoon block for the time status bar and a
// private one; few enough that the day's tasks and birthday fit the first
// screen beside them.
const TimedSpec kTimed[] = {
    {u"Team stand-up", u"", u"Work", -14, At(8, 30), -14, At(9), 5, Privacy::Normal, "FREQ=WEEKLY"},
    {u"Project review", u"Room 4", u"Work", 0, At(11), 0, At(12, 30), 15},
    {u"Design workshop", u"Lab 2", u"Work", 0, At(13, 30), 0, At(16)},
    {u"Dentist", u"Main St", u"Health", 0, At(17), 0, At(17, 30), 60, Privacy::Private},
    // The rest of the week.
    {u"Breakfast with Sam", u"Corner Café", u"Personal", 1, At(7, 30), 1, At(8, 15)},
    {u"Call with the Berlin office", u"Phone", u"Work", 1, At(10), 1, At(10, 45)},
    {u"Yoga class", u"Studio Lotus", u"Health", -13, At(18, 30), -13, At(19, 30), 30, Privacy::Normal,
     "FREQ=WEEKLY"},
    {u"Budget meeting", u"Room 2.01", u"Work", 2, At(10), 2, At(11, 30), 15},
    {u"Parents' evening", u"Hillside School", u"Family", 2, At(19), 2, At(20, 30)},
    {u"Haircut", u"Studio Nine", u"Personal", 3, At(12, 15), 3, At(12, 45)},
    {u"Client demo", u"Video call", u"Work", 3, At(15), 3, At(16), 10},
    {u"Team lunch", u"Luigi's", u"Work", 4, At(12), 4, At(13, 30)},
    {u"Book club", u"Anna's place", u"Personal", 4, At(19, 30), 4, At(21)},
    {u"Farmers' market", u"Town square", u"Personal", 5, At(9), 5, At(10)},
    {u"Night train to Vienna", u"Central Station", u"Holiday", 5, At(21, 40), 6, At(8, 5)},
    {u"City walking tour", u"Old town", u"Holiday", 6, At(14), 6, At(16)},
};

const AllDaySpec kAllDay[] = {
    {u"Ben's school trip", u"Lake camp", u"Family", -1, 1},
    {u"Mum visiting", u"", u"Family", 0, 0},
    {u"Long weekend in Vienna", u"", u"Holiday", 6, 8},
};

const TaskSpec kTasks[] = {
    {u"Send budget figures to Marta", u"Work", pim::kImportanceHigh, kNone, 0, false, Privacy::Normal, 0},
    {u"Water the plants", u"Personal", pim::kImportanceLow, kNone, 1},
    {u"Finish the project report", u"Work", pim::kImportanceNormal, -4, 0},
    {u"Book flights to Vienna", u"Holiday", pim::kImportanceNormal, 0, 3},
    {u"Prepare the keynote", u"Work", pim::kImportanceNormal, -3, 4},
    {u"Return library books", u"Personal", pim::kImportanceNormal, kNone, -2},
    {u"Sort out the old photos", u"Family", pim::kImportanceNormal, kNone, kNone},
    {u"Learn ten German phrases", u"Holiday", pim::kImportanceLow, kNone, kNone},
    {u"Renew the car insurance", u"Personal", pim::kImportanceHigh, kNone, 0, true},
    {u"Buy a present for Rose", u"Family", pim::kImportanceHigh, kNone, 1, false, Privacy::Private},
    {u"Submit travel expenses", u"Work", pim::kImportanceNormal, kNone, 5},
};

const ContactSpec kContacts[] = {
    {u"Anna", u"Becker", u"", 0, 36, kNone, 0},
    {u"Rose", u"Miller", u"", 1, 85, kNone, 0},
    {u"Tom", u"Walker", u"Lisa Walker", kNone, 0, 2, 10},
    {u"Leo", u"Fischer", u"", 4, 1, kNone, 0},
    {u"Maria", u"Santos", u"Jorge Santos", 5, 42, 5, 15},
    {u"Sam", u"Carter", u"", 23, 29, kNone, 0},
    {u"Priya", u"Shah", u"", kNone, 0, kNone, 0},
};

PimDate AddDays(const PimDate& day, int days) {
    return pim::CivilFromDays(pim::DaysFromCivil(day.year, day.month, day.day) + days);
}

// The date `years` before the day `offset` days from today; a 29 February
// whose year would not have one moves back to the last leap year.
PimDate YearsBefore(const PimDate& today, int offset, int years) {
    PimDate date = AddDays(today, offset);
    date.year -= years;
    while (!pim::IsValidDate(date)) --date.year;
    return date;
}

PimTicks LocalTicks(const PimDate& today, int day, int minute) {
    return pim::DateToTicks(AddDays(today, day)) + minute * pim::kTicksPerMinute;
}

pim::Appointment MakeTimed(const PimDate& today, const TimedSpec& row) {
    pim::Appointment item;
    item.subject = row.subject;
    item.location = row.location;
    item.categories = row.categories;
    item.start = pim::LocalToUtc(LocalTicks(today, row.day, row.startMinute));
    item.end = pim::LocalToUtc(LocalTicks(today, row.endDay, row.endMinute));
    item.rrule = row.rrule;
    item.reminderSet = row.reminderMinutes != kNoReminder;
    item.reminderMinutes = item.reminderSet ? row.reminderMinutes : 0;
    item.sensitivity = row.privacy == Privacy::Private ? pim::kSensitivityPrivate : pim::kSensitivityNormal;
    return item;
}

pim::Appointment MakeAllDay(const PimDate& today, const AllDaySpec& row) {
    pim::Appointment item;
    item.subject = row.subject;
    item.location = row.location;
    item.categories = row.categories;
    item.allDay = true;
    item.busyStatus = pim::kBusyFree;
    item.start = pim::DateToTicks(AddDays(today, row.firstDay));
    item.end = pim::DateToTicks(AddDays(today, row.lastDay + 1));  // the midnight after the last day
    return item;
}

pim::Task MakeTask(const PimDate& today, const TaskSpec& row) {
    pim::Task item;
    item.subject = row.subject;
    item.categories = row.categories;
    item.importance = row.importance;
    item.startDate = row.startDay == kNone ? pim::kNoDate : AddDays(today, row.startDay);
    item.dueDate = row.dueDay == kNone ? pim::kNoDate : AddDays(today, row.dueDay);
    item.complete = row.complete;
    item.sensitivity = row.privacy == Privacy::Private ? pim::kSensitivityPrivate : pim::kSensitivityNormal;
    item.reminderSet = row.reminderMinutes != kNoReminder;
    item.reminderMinutes = item.reminderSet ? row.reminderMinutes : 0;
    return item;
}

pim::Contact MakeContact(const PimDate& today, const ContactSpec& row) {
    pim::Contact item;
    item.firstName = row.firstName;
    item.lastName = row.lastName;
    item.spouse = row.spouse;
    if (row.birthdayDay != kNone) item.birthday = YearsBefore(today, row.birthdayDay, row.birthdayYears);
    if (row.anniversaryDay != kNone) {
        item.anniversary = YearsBefore(today, row.anniversaryDay, row.anniversaryYears);
    }
    return item;
}

// Demo items carry UIDs a sync knows, so none reaches a user's server.
template <class Item>
void MarkDemo(Item& item, int& count) {
    if (item.uid.empty()) item.uid = pim::kDemoUidPrefix + std::to_string(++count);
}

pim::PimResult AddAll(pim::PimStore& store, DemoItems& items) {
    int count = 0;
    for (auto& item : items.appointments) MarkDemo(item, count);
    for (auto& item : items.tasks) MarkDemo(item, count);
    for (auto& item : items.contacts) MarkDemo(item, count);
    for (const std::u16string& name : items.categories) {
        pim::PimResult result;
        if (!store.AddCategory(name, &result)) return result;
    }
    for (pim::Appointment& item : items.appointments) {
        if (pim::PimResult result = store.AddAppointment(item); !result) return result;
    }
    for (pim::Task& item : items.tasks) {
        if (pim::PimResult result = store.AddTask(item); !result) return result;
    }
    for (pim::Contact& item : items.contacts) {
        if (pim::PimResult result = store.AddContact(item); !result) return result;
    }
    return pim::PimResult::Ok();
}

}  // namespace

DemoItems MakeDemoItems(const PimDate& today) {
    DemoItems items;
    items.categories.assign(std::begin(kCategories), std::end(kCategories));
    for (const TimedSpec& row : kTimed) items.appointments.push_back(MakeTimed(today, row));
    for (const AllDaySpec& row : kAllDay) items.appointments.push_back(MakeAllDay(today, row));
    for (const TaskSpec& row : kTasks) items.tasks.push_back(MakeTask(today, row));
    for (const ContactSpec& row : kContacts) items.contacts.push_back(MakeContact(today, row));
    return items;
}

pim::PimResult AddDemoItems(pim::PimStore& store, DemoItems& items) {
    pim::Transaction transaction = store.BeginTransaction();
    if (!transaction.active()) return transaction.beginResult();
    if (pim::PimResult result = AddAll(store, items); !result) return result;  // rolled back on return
    return transaction.Commit();
}
