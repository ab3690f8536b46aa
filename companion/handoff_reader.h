// Reading the plug-in's hand-off record from the registry and removing it
// once carried out, so each record is acted on once.
#pragma once

#include <string>

#include "plugin/input/handoff_record.h"

enum class HandoffStatus {
    Ok,
    Missing,        // no value: nothing to do (or already done)
    WrongSize,      // not 52 bytes
    UnknownAction,  // an action code outside 0..4
};

struct HandoffRead {
    HandoffStatus status = HandoffStatus::Missing;
    HandoffRecord record{};
    unsigned long size = 0;  // bytes found, for the message
};

HandoffRead ReadHandoffRecord();
// Deletes the value; false when it could not be deleted.
bool DeleteHandoffRecord();
// A sentence for people about a status other than Ok.
std::string DescribeHandoffProblem(const HandoffRead& read);
