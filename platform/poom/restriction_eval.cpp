// Evaluation of restriction trees on item data, and the date window of an
// appointment restriction that lets the store's range index find candidates.
#include <algorithm>
#include <cmath>

#include "poom/restriction.h"
#include "poom/variant_time.h"

namespace daybrite::poom {
namespace {

// One comparison for every property type. The Text case passes a CompareText result and 0, so the
// operator applies to the order of the texts.
template <class T>
bool Apply(CompareOp op, const T& a, const T& b) {
    switch (op) {
    case CompareOp::Less: return a < b;
    case CompareOp::LessEqual: return a <= b;
    case CompareOp::Greater: return a > b;
    case CompareOp::GreaterEqual: return a >= b;
    case CompareOp::Equal: return a == b;
    case CompareOp::NotEqual: return a != b;
    }
    // Reached only for a value outside CompareOp.
    return false;
}

// Milliseconds since the DATE epoch, cut to the minute.
long long MinuteOf(double date) {
    // A DATE that SplitDate cannot split maps to the lowest or highest value, so it still orders
    // below or above every literal. For example, ms 125000 (2:05) keeps 120000, that day's 2:00.
    auto parts = SplitDate(date);
    if (!parts) return date < 0 ? INT64_MIN : INT64_MAX;
    return parts->day * kMsPerDay + parts->ms - parts->ms % 60'000;
}

// The item's date is cut to the minute before comparing. The literal's dateMs is not cut; it is
// compared as parsed.
bool Compare(const Comparison& c, const ItemData& item) {
    PropValue value = ReadProperty(item, c.property.id);
    switch (c.property.type) {
    case PropType::Date: return Apply(c.op, MinuteOf(std::get<double>(value)), c.dateMs);
    case PropType::Integer: return Apply(c.op, std::get<long long>(value), c.number);
    // A stored nonzero flag counts as 1, matching the literal, which ReadLiteral also normalized
    // to 0 or 1.
    case PropType::Boolean: return Apply(c.op, std::get<long long>(value) != 0 ? 1LL : 0LL, c.number);
    case PropType::Text: return Apply(c.op, CompareText(std::get<std::u16string_view>(value), c.text), 0);
    }
    return false;
}

// Bounds every matching appointment satisfies. Start <= End always, so a
// bound on one side of a property carries over to the other property.
struct Bounds {
    // A missing side is unbounded. Min and max are floors and ceilings that every matching
    // appointment's Start or End meets.
    std::optional<double> startMin, startMax, endMin, endMax;
};

// Used for "and": the bound becomes the tighter of the two. A ceiling takes the min and a floor
// takes the max. A missing `other` leaves the bound unchanged.
void Tighten(std::optional<double>& bound, std::optional<double> other, bool isMax) {
    if (!other) return;
    if (!bound) bound = other;
    else bound = isMax ? std::min(*bound, *other) : std::max(*bound, *other);
}

// Used for "or": a side stays bounded only when both branches bound it, and then it takes the
// looser value. "[Start] <= 10 or [Start] <= 20" keeps a ceiling of 20; "[Start] <= 10 or
// [Subject] = 'x'" keeps none.
std::optional<double> Loosen(std::optional<double> a, std::optional<double> b, bool isMax) {
    if (!a || !b) return std::nullopt;
    return isMax ? std::max(*a, *b) : std::min(*a, *b);
}

// Only Start and End give bounds; any other property gives an empty Bounds, which And ignores and
// Or turns into no bound.
Bounds OfComparison(const Comparison& c) {
    Bounds b;
    bool isStart = c.property.id == PropId::Start;
    if (!isStart && c.property.id != PropId::End) return b;
    auto& lower = isStart ? b.startMin : b.endMin;
    auto& upper = isStart ? b.startMax : b.endMax;
    // A minute-cut item value v satisfies v <= x for values up to x plus most
    // of a minute; widen by a minute so the window never drops a match.
    constexpr double kMinute = 1.0 / 1440.0;
    // Less is treated like LessEqual, which is only wider. For example, "[Start] <= t" gives
    // startMax t plus 1/1440. NotEqual gives no bound.
    switch (c.op) {
    case CompareOp::Less:
    case CompareOp::LessEqual: upper = c.date + kMinute; break;
    case CompareOp::Greater:
    case CompareOp::GreaterEqual: lower = c.date - kMinute; break;
    case CompareOp::Equal:
        lower = c.date - kMinute;
        upper = c.date + kMinute;
        break;
    case CompareOp::NotEqual: break;
    }
    return b;
}

// A Not gives no bounds, because negating a floor is not turned into a ceiling here. The window
// may therefore be wider than needed, but it is never narrower.
Bounds BoundsOf(const Restriction& node) {
    switch (node.kind) {
    case Restriction::Kind::Compare: return OfComparison(node.comparison);
    case Restriction::Kind::Not: return {};
    case Restriction::Kind::And: {
        Bounds all;
        for (const auto& child : node.children) {
            Bounds b = BoundsOf(*child);
            Tighten(all.startMin, b.startMin, false);
            Tighten(all.startMax, b.startMax, true);
            Tighten(all.endMin, b.endMin, false);
            Tighten(all.endMax, b.endMax, true);
        }
        return all;
    }
    case Restriction::Kind::Or: {
        // front() relies on Or nodes having at least one child; the parser builds them with two or
        // more.
        Bounds any = BoundsOf(*node.children.front());
        for (std::size_t i = 1; i < node.children.size(); ++i) {
            Bounds b = BoundsOf(*node.children[i]);
            any.startMin = Loosen(any.startMin, b.startMin, false);
            any.startMax = Loosen(any.startMax, b.startMax, true);
            any.endMin = Loosen(any.endMin, b.endMin, false);
            any.endMax = Loosen(any.endMax, b.endMax, true);
        }
        return any;
    }
    }
    return {};
}

using pim::TaskDayCondition;

// Sixteen keep the condition well inside the nesting the store takes.
constexpr int kMaxDayComparisons = 16;

// The `{}` returned throughout is the condition that is always true, which is why a default
// TaskDayCondition passes this test.
bool IsTrue(const TaskDayCondition& c) { return c.kind == TaskDayCondition::Kind::True; }

// `atMost` selects the stored day at most `dayIndex` rather than at least it. The bound is stored
// as the civil date of that day index.
TaskDayCondition DayBound(TaskDayCondition::Day day, bool atMost, std::int64_t dayIndex) {
    TaskDayCondition c;
    c.kind = TaskDayCondition::Kind::Compare;
    c.day = day;
    c.atMost = atMost;
    c.bound = CivilFromDayIndex(dayIndex);
    return c;
}

TaskDayCondition Joined(TaskDayCondition::Kind kind, std::vector<TaskDayCondition> children) {
    TaskDayCondition c;
    c.kind = kind;
    c.children = std::move(children);
    return c;
}

// A task's day at midnight meets a minute-cut bound on the day, so a day
// either side of the bound's own day keeps every match.
TaskDayCondition OfDayComparison(const Comparison& c, int& comparisons) {
    // For example, "[DueDate] <= d at 14:30" gives due at most d+1. Equal counts two comparisons
    // because it emits two bounds.
    const bool start = c.property.id == PropId::StartDate;
    // Other properties, and dates of non-Date type, give the always-true condition.
    if ((!start && c.property.id != PropId::DueDate) || c.property.type != PropType::Date) return {};
    const auto parts = SplitDate(c.date);
    // A literal SplitDate cannot split gives no bound and adds nothing to the count.
    if (!parts) return {};
    const auto day = start ? TaskDayCondition::Day::Start : TaskDayCondition::Day::Due;
    comparisons += c.op == CompareOp::Equal ? 2 : 1;
    switch (c.op) {
    case CompareOp::Less:
    case CompareOp::LessEqual: return DayBound(day, true, parts->day + 1);
    case CompareOp::Greater:
    case CompareOp::GreaterEqual: return DayBound(day, false, parts->day - 1);
    case CompareOp::Equal:
        return Joined(TaskDayCondition::Kind::And,
                      {DayBound(day, false, parts->day - 1), DayBound(day, true, parts->day + 1)});
    case CompareOp::NotEqual: break;
    }
    return {};
}

// And drops its always-true children, and it is always true if none remain. Or is always true as
// soon as one branch is, because that branch's tasks cannot be narrowed. The count grows with each
// comparison that gives bounds.
TaskDayCondition DaysOf(const Restriction& node, int& comparisons) {
    switch (node.kind) {
    case Restriction::Kind::Compare: return OfDayComparison(node.comparison, comparisons);
    case Restriction::Kind::Not: return {};
    case Restriction::Kind::And: {
        std::vector<TaskDayCondition> all;
        for (const auto& child : node.children)
            if (TaskDayCondition c = DaysOf(*child, comparisons); !IsTrue(c)) all.push_back(std::move(c));
        return all.empty() ? TaskDayCondition{} : Joined(TaskDayCondition::Kind::And, std::move(all));
    }
    case Restriction::Kind::Or: {
        std::vector<TaskDayCondition> any;
        for (const auto& child : node.children) {
            TaskDayCondition c = DaysOf(*child, comparisons);
            if (IsTrue(c)) return {};
            any.push_back(std::move(c));
        }
        return Joined(TaskDayCondition::Kind::Or, std::move(any));
    }
    }
    return {};
}

}  // namespace

// Past sixteen comparisons it gives up on the whole tree rather than trimming parts of it.
TaskDayCondition TaskDays(const Restriction& tree) {
    int comparisons = 0;
    TaskDayCondition days = DaysOf(tree, comparisons);
    if (IsTrue(days) || comparisons > kMaxDayComparisons) return {};
    // A stored day outside the days a DATE holds reads as NoDate, which the
    // bounds above do not place: such a task is always a candidate.
    std::vector<TaskDayCondition> any{std::move(days)};
    // Adds four escape branches to the Or: a start or due day before kFirstDateDay, or after
    // kLastDateDay, keeps the task a candidate.
    for (auto day : {TaskDayCondition::Day::Start, TaskDayCondition::Day::Due}) {
        any.push_back(DayBound(day, true, kFirstDateDay - 1));
        any.push_back(DayBound(day, false, kLastDateDay + 1));
    }
    return Joined(TaskDayCondition::Kind::Or, std::move(any));
}

// Not evaluates its single child. And and Or evaluate children in order and stop at the first one
// that decides.
bool Matches(const Restriction& tree, const ItemData& item) {
    switch (tree.kind) {
    case Restriction::Kind::Compare: return Compare(tree.comparison, item);
    case Restriction::Kind::Not: return !Matches(*tree.children.front(), item);
    case Restriction::Kind::And:
        return std::all_of(tree.children.begin(), tree.children.end(),
                           [&](const auto& child) { return Matches(*child, item); });
    case Restriction::Kind::Or:
        return std::any_of(tree.children.begin(), tree.children.end(),
                           [&](const auto& child) { return Matches(*child, item); });
    }
    return false;
}

// A Compare on `id` fixes the value: "= 1" gives true, "<> 1" gives false, and "= 0" gives false.
// The other operators fix nothing.
std::optional<bool> RequiredFlag(const Restriction& tree, PropId id) {
    switch (tree.kind) {
    case Restriction::Kind::Compare: {
        const Comparison& c = tree.comparison;
        if (c.property.id != id || c.property.type != PropType::Boolean) return std::nullopt;
        if (c.op == CompareOp::Equal) return c.number != 0;
        if (c.op == CompareOp::NotEqual) return c.number == 0;
        return std::nullopt;
    }
    // The first child that fixes a value decides. An "and" holding both "= 0" and "= 1" returns
    // the first, but it matches no item anyway.
    case Restriction::Kind::And:
        for (const auto& child : tree.children)
            if (auto flag = RequiredFlag(*child, id)) return flag;
        return std::nullopt;
    case Restriction::Kind::Or: {
        // Every branch must fix the same value.
        std::optional<bool> all = RequiredFlag(*tree.children.front(), id);
        // Stops once the running value is nullopt; a first branch that fixes nothing already gives
        // nullopt.
        for (std::size_t i = 1; all && i < tree.children.size(); ++i)
            if (RequiredFlag(*tree.children[i], id) != all) return std::nullopt;
        return all;
    }
    case Restriction::Kind::Not: return std::nullopt;
    }
    return std::nullopt;
}

// The new And shares both subtrees instead of copying them. With one side null, the other is
// returned as it is.
std::shared_ptr<const Restriction> Conjoin(std::shared_ptr<const Restriction> a, std::shared_ptr<const Restriction> b) {
    if (!a) return b;
    if (!b) return a;
    auto both = std::make_shared<Restriction>();
    both->kind = Restriction::Kind::And;
    both->children = {std::move(a), std::move(b)};
    return both;
}

// For example, "[Start] >= a and [End] <= b" gives a floor of a-1min on Start, which also floors
// End, and a ceiling of b+1min on End, which also caps Start. The window is then End at least
// a-1min and Start at most b+1min.
DateWindow AppointmentWindow(const Restriction& tree) {
    Bounds b = BoundsOf(tree);
    // End >= Start: a floor on Start floors End, a ceiling on End caps Start.
    Tighten(b.endMin, b.startMin, false);
    Tighten(b.startMax, b.endMax, true);
    return DateWindow{b.endMin, b.startMax};
}

}  // namespace daybrite::poom
