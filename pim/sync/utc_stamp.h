// The present instant as an iCalendar/vCard UTC stamp (YYYYMMDDTHHMMSSZ):
// what REV carries and what names a conflict copy.
#pragma once

#include <string>

namespace pim {

std::string UtcStampNow();

}  // namespace pim
