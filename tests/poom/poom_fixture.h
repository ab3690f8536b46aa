// A device with its own PIM store for the object-model tests: a temporary
// root, a device zone with daylight saving (so local/UTC mistakes show), the
// en-US locale, COM initialised and the application logged on. Items are
// written with the store API and read back through the object model.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pim/pim_store.h"
#include "platform/poom.h"
#include "support/locale_guard.h"
#include "support/temp_device.h"

struct LocalTime {
    int year, month, day, hour = 0, minute = 0;
};

// DATE of a local wall-clock time.
DATE ToDate(LocalTime t);
// "M/d/yyyy h:mm tt"-style text of the device locale, as the plug-in writes it.
std::u16string QueryText(LocalTime t);

class PoomFixture : public ::testing::Test {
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

    // The folder's items, restricted (when `restriction` is not empty) and
    // sorted by `sort`, as the plug-in asks for them.
    IPOutlookItemCollection* Query(int folder, const std::u16string& restriction, const char16_t* sort,
                                   bool recurrences = true);
    // OIDs and starts of a calendar collection, in order.
    struct Row {
        pim::Oid oid;
        DATE start;
        DATE end;
    };
    std::vector<Row> Rows(IPOutlookItemCollection* items);
    std::vector<pim::Oid> Oids(IPOutlookItemCollection* items);
    // The calendar restriction the plug-in builds for [first, last] days.
    std::u16string RangeRestriction(LocalTime first, LocalTime last);

    IPOutlookApp* app_ = nullptr;

private:
    std::unique_ptr<TempDevice> device_;
    std::unique_ptr<LocaleGuard> locale_;
    std::string previousZone_;
    std::shared_ptr<pim::PimStore> store_;
};

// Releases a COM pointer at scope end.
template <class T>
struct Released {
    T* p = nullptr;
    ~Released() {
        if (p) p->Release();
    }
    T* operator->() const { return p; }
};
