/*
 * Checks the use-counted connection. Each Connect adds a use, and nested users share one
 * application object and the same cached folders. Only the last Disconnect, or a forced one,
 * releases them and leaves no live objects.
 */
#include "outlook/outlook_fixture.h"
#include "platform/poom.h"
#include "plugin/outlook/outlook_connection.h"

namespace {

class OutlookConnection : public OutlookFixture {};

TEST_F(OutlookConnection, NestedUsersShareOneLogonUntilTheLastLeaves) {
    ASSERT_TRUE(Connect());
    IPOutlookApp* application = GetApplication();
    IFolder* calendar = GetCalendarFolder();
    ASSERT_NE(application, nullptr);
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(Connect());
    EXPECT_EQ(ConnectionUseCount(), 2);
    EXPECT_EQ(GetApplication(), application);
    EXPECT_EQ(GetCalendarFolder(), calendar) << "folders are fetched once and cached";
    EXPECT_NE(GetContactsFolder(), nullptr);
    EXPECT_NE(GetTasksFolder(), nullptr);

    Disconnect();
    EXPECT_EQ(GetApplication(), application);
    // The second Disconnect matches the second Connect and releases everything.
    Disconnect();
    EXPECT_EQ(GetApplication(), nullptr);
    EXPECT_EQ(GetCalendarFolder(), nullptr);
    EXPECT_EQ(PoomLiveObjectCount(), 0);

    Disconnect();
    EXPECT_EQ(ConnectionUseCount(), 0) << "an unpaired disconnect does not go below zero";
}

TEST_F(OutlookConnection, ForcedDisconnectDropsEveryUse) {
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Connect());
    GetTasksFolder();
    // TRUE releases at once, whatever the count of uses.
    Disconnect(TRUE);
    EXPECT_EQ(ConnectionUseCount(), 0);
    EXPECT_EQ(GetApplication(), nullptr);
    EXPECT_EQ(PoomLiveObjectCount(), 0);
}

}  // namespace
