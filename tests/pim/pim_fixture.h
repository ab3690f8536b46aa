// A fresh folder holding an open PIM store, zone-less times read in
// Europe/Berlin, and helpers that write times the way people read them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pim/pim_store.h"
#include "pim_support.h"

namespace pim::test {

// "2024-03-01T09:00" as a UTC instant.
inline PimTicks Utc(const std::string& text) { return ParseLocalMinute(text).value(); }
// "2024-03-01T09:00" on a wall clock in `zone` ("" = the device's), as UTC.
inline PimTicks Local(const std::string& text, const std::string& zone = {}) {
    return LocalToUtc(ParseLocalMinute(text).value(), zone);
}
// "2024-03-01" as a floating midnight (all-day encoding).
inline PimTicks Day(const std::string& text) { return DateToTicks(ParseDate(text).value()); }
inline PimDate Date(const std::string& text) { return ParseDate(text).value(); }

class PimStoreTest : public testing::Test {
protected:
    void SetUp() override {
        PimResult opened;
        store = PimStore::Open(StorePath(), &opened);
        ASSERT_TRUE(store) << opened.message;
    }

    std::string StorePath() const { return device.path() + "/pim.db"; }

    TempFolder device;
    DeviceZoneGuard zone{"Europe/Berlin"};
    std::unique_ptr<PimStore> store;
};

}  // namespace pim::test
