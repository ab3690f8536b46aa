// The options that set an item's fields, shared by add-* and edit. Applying
// changes only the fields named; an error message comes back for bad values.
#pragma once

#include <optional>
#include <string>

#include "pim/cli/options.h"
#include "pim/pim_store.h"

namespace pim::cli {

enum class Mode { Add, Edit };

OptionSpec AppointmentOptions(Mode mode);
OptionSpec TaskOptions(Mode mode);
OptionSpec ContactOptions(Mode mode);

// Each returns an error message, or nullopt when the item was updated.
std::optional<std::string> ApplyAppointment(const ParsedOptions& options, Mode mode, Appointment& item);
std::optional<std::string> ApplyTask(const ParsedOptions& options, Mode mode, Task& item);
std::optional<std::string> ApplyContact(const ParsedOptions& options, Mode mode, Contact& item);

}  // namespace pim::cli
