// A parsed restriction: an expression tree of comparisons joined by and, or
// and not. Literals are converted to their property's type when parsed, so
// evaluation never fails: a text that cannot be typed does not parse.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pim/pim_store.h"
#include "platform/nls.h"
#include "poom/properties.h"

namespace daybrite::poom {

enum class CompareOp { Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual };

struct Comparison {
    PropertyInfo property;
    CompareOp op;
    // Date: DATE; Integer and Boolean: the number (booleans 0/1); Text: the text.
    double date = 0;
    long long dateMs = 0;  // Date: `date` as MsFromDate gives it, worked out once
    long long number = 0;
    std::u16string text;
};

struct Restriction {
    enum class Kind { And, Or, Not, Compare };
    Kind kind = Kind::Compare;
    std::vector<std::shared_ptr<const Restriction>> children;  // And/Or: two or more; Not: one
    Comparison comparison;                               // Compare only
};

struct ParseResult {
    std::shared_ptr<const Restriction> tree;  // null on failure
    std::string error;                  // what went wrong and where, for people
};

// Parses `text` for items of `folder`, reading quoted dates in `locale`'s
// short-date and time pictures.
ParseResult ParseRestriction(std::u16string_view text, FolderKind folder, LCID locale = LOCALE_USER_DEFAULT);

// True when the item satisfies the tree. Dates of items compare to the minute
// (the finest a restriction's date text expresses).
bool Matches(const Restriction& tree, const ItemData& item);

// A range every matching appointment must overlap: it starts no later than
// `latestStart` and ends no earlier than `earliestEnd` (DATEs, local time).
// Either side is missing when the tree does not bound it.
struct DateWindow {
    std::optional<double> earliestEnd;
    std::optional<double> latestStart;
};
DateWindow AppointmentWindow(const Restriction& tree);

// A condition on the stored start and due days that every task the tree
// matches meets (others may meet it too): lets the store leave out tasks the
// tree would drop anyway. Always true when the tree bounds no task date, or
// so many that the condition would cost more than it spares.
pim::TaskDayCondition TaskDays(const Restriction& tree);

// The value every matching item has for the Boolean property `id`, when the
// tree fixes one (an "and" holding "[Complete] = 0"); nullopt otherwise. Lets
// the store leave out items the tree would drop anyway.
std::optional<bool> RequiredFlag(const Restriction& tree, PropId id);

// Both trees must hold; either may be null (no restriction).
std::shared_ptr<const Restriction> Conjoin(std::shared_ptr<const Restriction> a, std::shared_ptr<const Restriction> b);

}  // namespace daybrite::poom
