// Carrying out a checked hand-off record on the PIM store: opening shows the
// item's card; a new task or appointment is added with the record's dates
// and the subject "New task" / "New appointment", and shown.
#pragma once

#include <string>

#include "pim/pim_store.h"
#include "plugin/input/handoff_record.h"

enum class CarryOutStatus {
    Shown,     // an item was opened
    Created,   // a new item was added (createdOid)
    NotFound,  // no item of that kind with that id
    Failed,    // the store refused or failed
};

struct CarryOutResult {
    CarryOutStatus status = CarryOutStatus::Failed;
    std::string text;  // the card, or a sentence saying what went wrong
    pim::Oid createdOid = 0;
};

inline constexpr const char16_t* kNewTaskSubject = u"New task";
inline constexpr const char16_t* kNewAppointmentSubject = u"New appointment";

// `record` passed ReadHandoffRecord's checks. A new item carries `uid`
// (empty: none); when an item of that kind with that UID exists already, a
// run before this one made it, and it is shown instead of made again.
CarryOutResult CarryOut(const HandoffRecord& record, pim::PimStore& store, const std::string& uid = {});
