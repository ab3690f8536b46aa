/*
 * Tests `QueryTasks`, which loads tasks from the PIM store into the task record store for a
 * request starting 1 December 2002. `AddTaskOfEachClass` seeds one task per class around that
 * week. `QuerySorted` runs the query inside `AsLoad` and returns the loaded subjects sorted, so
 * the comparisons do not depend on load order. The tests cover which classes each show setting
 * lets through, a task with a start but no due date, the mapping of task fields onto the record,
 * and the cut at `TaskCapacity`.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "outlook/outlook_fixture.h"
#include "plugin/calendar/locale_text.h"
#include "plugin/outlook/agenda_store.h"
#include "plugin/outlook/outlook_queries.h"
#include "plugin/outlook/task_query.h"

namespace {

using Subjects = std::vector<std::u16string>;

class OutlookTaskQuery : public OutlookFixture {
protected:
    // One task of each class around the week of 1 to 7 December 2002.
    void AddTaskOfEachClass() {
        // "starts in range" and "due in range" each have one date inside the week. "spanning"
        // starts before it and is due after it. "overdue" is due on 30 November, before the week.
        AddTask(u"starts in range", {2002, 12, 3}, {2002, 12, 20});
        AddTask(u"due in range", {2002, 11, 20}, {2002, 12, 6});
        AddTask(u"spanning", {2002, 11, 24}, {2002, 12, 14});
        AddTask(u"overdue", {2002, 11, 28}, {2002, 11, 30});
        AddTask(u"undated", pim::kNoDate, pim::kNoDate);
        // The task added with the extra `true` argument, and "later", which starts after the week,
        // appear in no expected list under any setting.
        AddTask(u"done", {2002, 12, 2}, {2002, 12, 2}, true);
        AddTask(u"later", {2002, 12, 10}, {2002, 12, 12});
    }

    Subjects QuerySorted() {
        const LoadRequest request = Request(Day(2002, 12, 1));
        AsLoad([&] { QueryTasks(request); });
        Subjects out = TaskSubjects();
        std::sort(out.begin(), out.end());
        return out;
    }
};

// The two tasks with a date inside the week are loaded in every case. "spanning", "undated" and
// "overdue" each appear only when their own setting is 1, independent of the other two settings.
TEST_F(OutlookTaskQuery, EachClassIsLoadedOnlyWhenItsSettingIsOn) {
    AddTaskOfEachClass();
    struct Case {
        DWORD spanning, undated, overdue;
        Subjects expected;  // sorted
    };
    const Case cases[] = {
        {0, 0, 0, {u"due in range", u"starts in range"}},
        {1, 0, 0, {u"due in range", u"spanning", u"starts in range"}},
        {0, 1, 0, {u"due in range", u"starts in range", u"undated"}},
        {0, 0, 1, {u"due in range", u"overdue", u"starts in range"}},
        {1, 1, 1, {u"due in range", u"overdue", u"spanning", u"starts in range", u"undated"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "spanning " << c.spanning << " undated " << c.undated << " overdue "
                                        << c.overdue);
        ApplySettings([&](Settings& s) {
            s.showSpanningTasks = c.spanning;
            s.showUndatedTasks = c.undated;
            s.showOverdueTasks = c.overdue;
        });
        EXPECT_EQ(QuerySorted(), c.expected);
    }
}

// A task with a start but no due date is not undated, so it is loaded through the spanning setting
// on days after its start, whatever `showUndatedTasks` says.
TEST_F(OutlookTaskQuery, AStartWithoutADueDateIsListedOnTheDaysAfterWhetherOrNotUndatedTasksAre) {
    AddTask(u"open end", {2002, 11, 20}, pim::kNoDate);
    for (DWORD undated : {0u, 1u}) {
        SCOPED_TRACE(testing::Message() << "undated " << undated);
        ApplySettings([&](Settings& s) {
            s.showSpanningTasks = 1;
            s.showUndatedTasks = undated;
            s.showOverdueTasks = 0;
        });
        EXPECT_EQ(QuerySorted(), Subjects{u"open end"});
    }
}

// Shows how `pim::Task` fields arrive in a `TaskRecord`. `kImportanceHigh` becomes 2, a set
// reminder becomes -1 rather than 1, the categories text is copied as is, and a missing due date
// stays a no-date value.
TEST_F(OutlookTaskQuery, RecordCarriesTheTaskFields) {
    pim::Task item;
    item.subject = u"File taxes";
    item.importance = pim::kImportanceHigh;
    item.startDate = {2002, 12, 2};
    item.dueDate = pim::kNoDate;
    item.sensitivity = pim::kSensitivityPrivate;
    item.reminderSet = true;
    item.categories = u"Home, Money";
    ASSERT_TRUE(store().AddTask(item));
    const LoadRequest request = Request(Day(2002, 12, 1));
    AsLoad([&] { QueryTasks(request); });

    ASSERT_EQ(TaskCount(), 1);
    const TaskRecord* record = TaskAt(0);
    EXPECT_EQ(record->oid, item.oid);
    EXPECT_EQ(record->importance, 2);
    EXPECT_EQ(record->sensitivity, SensitivityPrivate);
    EXPECT_EQ(record->reminderSet, -1);
    EXPECT_EQ(record->complete, 0);
    EXPECT_EQ(std::u16string(record->categories), u"Home, Money");
    EXPECT_EQ(record->startDate.wDay, 2);
    EXPECT_TRUE(IsNoDate(&record->dueDate));
    // Having a start date alone is enough for the task not to count as undated.
    EXPECT_FALSE(TaskIsUndated(record));
}

// Adds 300 tasks due on 5 December, with start dates i days before it for i from 0 to 299, inside
// one committed transaction. The load keeps `TaskCapacity` of them in ascending start order: the
// earliest starts 299 days before the due day. With 192 kept, the latest kept starts 299 - 191 =
// 108 days before it.
TEST_F(OutlookTaskQuery, KeepsTheFirstTasksByStartDateUpToCapacity) {
    {
        pim::Transaction batch = store().BeginTransaction();
        // 300 tasks due on 5 December, started on successive days before it.
        for (int i = 0; i < 300; ++i) {
            const pim::PimDate start = pim::CivilFromDays(pim::DaysFromCivil(2002, 12, 5) - i);
            AddTask(u"t", start, {2002, 12, 5});
        }
        ASSERT_TRUE(batch.Commit());
    }
    const LoadRequest request = Request(Day(2002, 12, 1));
    AsLoad([&] { QueryTasks(request); });
    ASSERT_EQ(TaskCount(), TaskCapacity);
    // Ascending start dates: the 192 earliest, the latest of them 108 days before the due day.
    SYSTEMTIME first = TaskAt(0)->startDate;
    SYSTEMTIME last = TaskAt(TaskCapacity - 1)->startDate;
    const int firstDay = static_cast<int>(pim::DaysFromCivil(first.wYear, first.wMonth, first.wDay));
    const int lastDay = static_cast<int>(pim::DaysFromCivil(last.wYear, last.wMonth, last.wDay));
    EXPECT_EQ(firstDay, pim::DaysFromCivil(2002, 12, 5) - 299);
    EXPECT_EQ(lastDay, pim::DaysFromCivil(2002, 12, 5) - 108);
    // Nothing is stored past the capacity.
    EXPECT_EQ(TaskAt(TaskCapacity), nullptr);
}

}  // namespace
