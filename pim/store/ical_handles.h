// Owners for what libical hands out: a component tree freed with
// icalcomponent_free, and text from the *_r calls freed with
// icalmemory_free_buffer. Also the PRIORITY values the device's importance
// is written as (1 high, 9 low; normal writes none).
#pragma once

#include <libical/ical.h>

#include <memory>

namespace pim {

struct IcalComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, IcalComponentDeleter>;

struct IcalTextDeleter {
    void operator()(char* text) const { icalmemory_free_buffer(text); }
};
using IcalText = std::unique_ptr<char, IcalTextDeleter>;

constexpr int kPriorityHigh = 1;
constexpr int kPriorityLow = 9;

}  // namespace pim
