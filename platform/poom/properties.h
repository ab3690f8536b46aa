// The properties each folder's items have, by the names restrictions, sorts
// and column lists use. Names match without regard to letter case.
#pragma once

#include <optional>
#include <string_view>
#include <variant>

#include "poom/item_data.h"

namespace daybrite::poom {

enum class PropType { Date, Integer, Boolean, Text };

enum class PropId {
    Oid, Subject, Location, Categories, Start, End, Duration, AllDayEvent, IsRecurring, ReminderSet,
    ReminderMinutesBeforeStart, Sensitivity, BusyStatus, StartDate, DueDate, Complete, Importance,
    FirstName, LastName, FileAs, Spouse, Birthday, Anniversary,
};

struct PropertyInfo {
    PropId id;
    std::u16string_view name;
    PropType type;
};

// Accepts "Start" and "[Start]"; nullopt for a name the folder lacks.
std::optional<PropertyInfo> FindProperty(FolderKind folder, std::u16string_view name);

// A property's value: Date as DATE, Integer and Boolean (0/1) as long long,
// Text as a view into the item.
using PropValue = std::variant<double, long long, std::u16string_view>;
PropValue ReadProperty(const ItemData& item, PropId id);

// Case-insensitive ordinal comparison of texts (<0, 0, >0).
int CompareText(std::u16string_view a, std::u16string_view b);

}  // namespace daybrite::poom
