// The agenda model over the real stores and settings: a fresh device root
// (registry and PIM store), en-US, the virtual clock on a Thursday morning,
// and records handed to the AgendaStore the way a load hands them over.
// Build() names the day and rebuilds the one AgendaList.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pim/pim_store.h"
#include "plugin/agenda/agenda_list.h"
#include "plugin/outlook/item_records.h"
#include "plugin/settings/settings_record.h"
#include "support/temp_device.h"
#include "support/virtual_clock.h"

SYSTEMTIME At(int year, int month, int day, int hour = 0, int minute = 0);

class AgendaTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Default settings with `edit` applied, saved and made live.
    void ApplySettings(const std::function<void(Settings&)>& edit);

    AppointmentRecord& AddAppointment(const std::u16string& subject, SYSTEMTIME start, SYSTEMTIME end);
    AppointmentRecord& AddAllDay(const std::u16string& subject, SYSTEMTIME day);
    TaskRecord& AddTask(const std::u16string& subject, SYSTEMTIME start, SYSTEMTIME due);
    ContactRecord& AddOccasion(const std::u16string& name, SYSTEMTIME date, LONG occasion);

    // Sets the day as a day change does (scrollable 1), then sorts the tasks
    // and rebuilds as the data-ready message does. Returns the lines' texts.
    std::vector<std::u16string> Build(SYSTEMTIME day);
    // The lines' texts in display order.
    std::vector<std::u16string> LineTexts() const;
    const AgendaLine& Line(int index) const;

    pim::PimStore& store() { return *store_; }

    TempDevice device_;
    VirtualClock clock_{2024, 3, 14, 10, 0};

private:
    std::shared_ptr<pim::PimStore> store_;
    DWORD nextOid_ = 1000;
};
