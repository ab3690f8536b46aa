// A fresh device root holding an open PIM store, with the device in
// Europe/Berlin, and helpers that write times the way people read them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pim/store/pim_store.h"
#include "support/temp_device.h"
#include "support/virtual_clock.h"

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
        store = PimStore::Open(PimStore::DeviceStorePath(), &opened);
        ASSERT_TRUE(store) << opened.message;
    }

    TempDevice device;
    VirtualClock clock{2024, 3, 1, 12, 0, "Europe/Berlin"};
    std::unique_ptr<PimStore> store;
};

}  // namespace pim::test
