// The arithmetic stepper must give exactly the starts libical gives, so each
// case is checked against libical's own iterator.
#include "pim/store/simple_rule.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pim/store/ical_time.h"

namespace pim {
namespace {

struct RuleCase {
    const char* rrule;
    const char* dtstart;  // libical's text form: a DATE or a floating DATE-TIME
};

// Starts libical gives, as floating ticks, from the first at or after `from`.
std::vector<PimTicks> LibicalStarts(const RuleCase& c, PimTicks from, std::size_t limit) {
    icalrecurrencetype rule = icalrecurrencetype_from_string(c.rrule);
    std::unique_ptr<icalrecur_iterator, void (*)(icalrecur_iterator*)> it(
        icalrecur_iterator_new(rule, icaltime_from_string(c.dtstart)), icalrecur_iterator_free);
    std::vector<PimTicks> starts;
    for (icaltimetype t = icalrecur_iterator_next(it.get()); !icaltime_is_null_time(t) && starts.size() < limit;
         t = icalrecur_iterator_next(it.get())) {
        if (IcalToFloating(t) >= from) starts.push_back(IcalToFloating(t));
    }
    return starts;
}

std::vector<PimTicks> SimpleStarts(SimpleRuleIterator it, PimTicks from, std::size_t limit) {
    if (from > 0) it.SkipTo(from);
    std::vector<PimTicks> starts;
    while (starts.size() < limit) {
        auto next = it.Next();
        if (!next) break;
        if (*next >= from) starts.push_back(*next);
    }
    return starts;
}

std::optional<SimpleRuleIterator> Create(const RuleCase& c) {
    return SimpleRuleIterator::Create(icalrecurrencetype_from_string(c.rrule), icaltime_from_string(c.dtstart));
}

const RuleCase kStepped[] = {
    {"FREQ=DAILY", "20240301T093000"},
    {"FREQ=DAILY;INTERVAL=3", "20231231T235959"},
    {"FREQ=DAILY;COUNT=400", "20240229T080000"},
    {"FREQ=DAILY;UNTIL=20250301T090000", "20240301T090000"},
    {"FREQ=DAILY;INTERVAL=2", "20240229"},
    {"FREQ=WEEKLY", "20240306T120000"},
    {"FREQ=WEEKLY;INTERVAL=2", "20240303T120000"},
    {"FREQ=WEEKLY;BYDAY=MO,WE,FR", "20240304T081500"},
    {"FREQ=WEEKLY;BYDAY=FR,MO,WE", "20240306T081500"},
    {"FREQ=WEEKLY;INTERVAL=2;BYDAY=SU,TU;WKST=SU", "20240305T100000"},
    {"FREQ=WEEKLY;INTERVAL=2;BYDAY=SU,TU;WKST=MO", "20240305T100000"},
    {"FREQ=WEEKLY;INTERVAL=3;BYDAY=SA,MO;WKST=TH", "20240309T100000"},
    {"FREQ=WEEKLY;BYDAY=TH,TU;COUNT=9", "20240307"},
    {"FREQ=WEEKLY;BYDAY=MO,TU;UNTIL=20240415", "20240305"},
    {"FREQ=MONTHLY", "20240128T070000"},
    {"FREQ=MONTHLY;BYMONTHDAY=5", "20240105T070000"},
    {"FREQ=MONTHLY;INTERVAL=5;BYMONTHDAY=28,1,15", "20240115T070000"},
    {"FREQ=MONTHLY;COUNT=30", "20241210"},
    {"FREQ=YEARLY", "19900615"},
    {"FREQ=YEARLY;INTERVAL=4;COUNT=20", "20000301T120000"},
    {"FREQ=YEARLY;UNTIL=20301231T000000", "20241231T000000"},
};

TEST(SimpleRule, GivesLibicalsStarts) {
    for (const auto& c : kStepped) {
        SCOPED_TRACE(testing::Message() << c.rrule << " from " << c.dtstart);
        auto it = Create(c);
        ASSERT_TRUE(it);
        EXPECT_EQ(SimpleStarts(*it, 0, 500), LibicalStarts(c, 0, 500));
    }
}

TEST(SimpleRule, SkippingAheadLosesNoStart) {
    const PimTicks targets[] = {DateToTicks({2024, 3, 1}), DateToTicks({2027, 2, 17}) + 13 * kTicksPerHour,
                                DateToTicks({2031, 12, 31})};
    for (const auto& c : kStepped) {
        for (PimTicks from : targets) {
            SCOPED_TRACE(testing::Message() << c.rrule << " from " << c.dtstart << " skipping to " << from);
            auto it = Create(c);
            ASSERT_TRUE(it);
            // Libical counts every start from DTSTART; compare a window after the target.
            EXPECT_EQ(SimpleStarts(*it, from, 20), LibicalStarts(c, from, 20));
        }
    }
}

TEST(SimpleRule, LeavesOtherRulesToLibical) {
    const RuleCase refused[] = {
        {"FREQ=MONTHLY;BYDAY=2TU", "20240109T120000"},
        {"FREQ=MONTHLY;BYMONTHDAY=31", "20240131T120000"},
        {"FREQ=MONTHLY;BYMONTHDAY=-1", "20240131T120000"},
        {"FREQ=MONTHLY", "20240130T120000"},          // months without a 30th
        {"FREQ=MONTHLY;BYMONTHDAY=5", "20240106T120000"},  // DTSTART not a start of the rule
        {"FREQ=WEEKLY;BYDAY=TU", "20240304T120000"},
        {"FREQ=YEARLY", "20240229"},
        {"FREQ=YEARLY;BYMONTH=3", "20240301"},
        {"FREQ=DAILY;BYHOUR=9,17", "20240301T090000"},
        {"FREQ=WEEKLY;BYDAY=MO;BYSETPOS=1", "20240304T090000"},
        {"FREQ=DAILY;UNTIL=20250101", "20240301T090000"},  // a DATE UNTIL for timed starts
        {"FREQ=HOURLY", "20240301T090000"},
    };
    for (const auto& c : refused) EXPECT_FALSE(Create(c)) << c.rrule << " from " << c.dtstart;
}

}  // namespace
}  // namespace pim
