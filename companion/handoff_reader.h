// Reading the plug-in's hand-off record from the registry and removing it
// once carried out, so each record is acted on once.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plugin/input/handoff_record.h"

enum class HandoffStatus {
    Ok,
    Missing,        // no value: nothing to do (or already done)
    WrongSize,      // not 52 bytes
    UnknownAction,  // an action code outside 0..4
    BadTime,        // a new item's day or time of day out of range, or an end before its start
};

struct HandoffRead {
    HandoffStatus status = HandoffStatus::Missing;
    HandoffRecord record{};
    unsigned long size = 0;  // bytes found, for the message
};

HandoffRead ReadHandoffRecord();
// The checks of ReadHandoffRecord on a value's bytes.
HandoffRead CheckHandoffBytes(const BYTE* data, DWORD size);
// The value's bytes as stored (a value longer than 256 bytes: its size, with
// the bytes past 256 zero); nullopt when there is none or it cannot be read.
std::optional<std::vector<BYTE>> ReadHandoffValue();
// Deletes the value; false when it could not be deleted.
bool DeleteHandoffRecord();
// A sentence for people about a status other than Ok.
std::string DescribeHandoffProblem(const HandoffRead& read);
