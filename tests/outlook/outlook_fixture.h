// A device for the data-layer tests: a temporary root with its own PIM store
// and registry, en-US in a fixed time zone, default settings, and no pause
// between items. The loader threads are not started: queries run on the test
// thread (AsLoad). Items go into the store through the store API; the
// queries read them back through the real object model.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pim/pim_store.h"
#include "platform/types.h"
#include "plugin/outlook/load_request.h"
#include "plugin/settings/settings_record.h"
#include "support/temp_device.h"

// A local wall-clock time on the device.
struct LocalTime {
    int year, month, day, hour = 0, minute = 0;
};

SYSTEMTIME Day(int year, int month, int day);

// Pumps the calling thread's queue until `done` holds; false when `patience`
// runs out first.
bool PumpUntil(const std::function<bool()>& done, std::chrono::seconds patience);

class OutlookFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    pim::PimStore& store() { return *store_; }

    pim::Oid AddAppointment(const std::u16string& subject, LocalTime start, LocalTime end,
                            const std::string& rrule = {});
    pim::Oid AddAllDay(const std::u16string& subject, int year, int month, int day, int days = 1);
    pim::Oid AddTask(const std::u16string& subject, pim::PimDate start, pim::PimDate due, bool complete = false);
    pim::Oid AddContact(const std::u16string& first, const std::u16string& last, pim::PimDate birthday,
                        pim::PimDate anniversary = {});

    // Edits the default settings, saves them and makes them the live record.
    template <typename Edit>
    void ApplySettings(Edit edit) {
        Settings settings = {};
        ResetSettings(&settings);
        edit(settings);
        SaveRecord(settings);
    }

    // The request for `days` days from the given day, as the window makes it.
    LoadRequest Request(SYSTEMTIME first, int days = 7, int mask = 7);

    // Runs `query` as a load does: StoreLock held, the connection open.
    template <typename Query>
    void AsLoad(Query query) {
        BeginLoad();
        query();
        EndLoad();
    }

    std::vector<std::u16string> AppointmentSubjects() const;
    std::vector<std::u16string> TaskSubjects() const;

private:
    void SaveRecord(const Settings& settings);
    void BeginLoad();
    void EndLoad();

    TempDevice device_;
    std::shared_ptr<pim::PimStore> store_;
};
