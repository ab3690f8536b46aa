// COM start-up, the class factory, interfaces and reference counts.
#include "poom/poom_fixture.h"

namespace {

TEST(Com, CreatesOnlyTheApplicationAndOnlyAfterInitialisation) {
    // A non-null dummy lets the test see CoCreateInstance clear the out pointer when it fails.
    void* object = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp, &object),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(object, nullptr);
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    // A second initialisation returns S_FALSE but still counts. That is why CoUninitialize is
    // called twice at the end.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
    EXPECT_EQ(CoCreateInstance(IID_IPOlItems2, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp, &object),
              REGDB_E_CLASSNOTREG);
    IUnknown* outer = reinterpret_cast<IUnknown*>(0x10);
    // A non-null outer unknown asks for aggregation, which the factory refuses.
    EXPECT_EQ(CoCreateInstance(CLSID_Application, outer, CLSCTX_INPROC_SERVER, IID_IPOutlookApp, &object),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IFolder, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    CoUninitialize();
    CoUninitialize();
}

TEST(Com, TheApplicationNeedsALogon) {
    TempDevice device;
    ASSERT_EQ(CoInitializeEx(nullptr, 0), S_OK);
    IPOutlookApp* app = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp,
                               reinterpret_cast<void**>(&app)),
              S_OK);
    IFolder* folder = nullptr;
    // Before Logon, folder access and Logoff both fail with the not-logged-on code.
    EXPECT_EQ(app->GetDefaultFolder(olFolderCalendar, &folder), E_POOM_NOTLOGGEDON);
    EXPECT_EQ(app->Logoff(), E_POOM_NOTLOGGEDON);
    ASSERT_EQ(app->Logon(0), S_OK);
    // A repeated Logon succeeds. Folder id 12 is then refused, and the out pointer is cleared.
    EXPECT_EQ(app->Logon(0), S_OK);
    EXPECT_EQ(app->GetDefaultFolder(12, &folder), E_INVALIDARG);
    EXPECT_EQ(folder, nullptr);
    EXPECT_EQ(app->Logoff(), S_OK);
    // Releasing the only reference must bring the application's count to zero.
    EXPECT_EQ(app->Release(), 0u);
    CoUninitialize();
}

using RefCounts = PoomFixture;

TEST_F(RefCounts, EverythingHandedOutIsFreedByItsReleases) {
    AddAppointment(u"daily", {2002, 11, 1, 9}, {2002, 11, 1, 10}, "FREQ=DAILY");
    AddTask(u"task", pim::kNoDate, {2002, 12, 3});
    LONG before = PoomLiveObjectCount();

    IFolder* folder = nullptr;
    ASSERT_EQ(app_->GetDefaultFolder(olFolderCalendar, &folder), S_OK);
    IPOutlookItemCollection* all = nullptr;
    ASSERT_EQ(folder->get_Items(&all), S_OK);
    ASSERT_EQ(all->put_IncludeRecurrences(VARIANT_TRUE), S_OK);
    IPOutlookItemCollection* week = nullptr;
    ASSERT_EQ(all->Restrict(RangeRestriction({2002, 12, 1}, {2002, 12, 7}).c_str(), &week), S_OK);
    IPOlItems2* columns = nullptr;
    ASSERT_EQ(week->QueryInterface(IID_IPOlItems2, reinterpret_cast<void**>(&columns)), S_OK);
    // IPOlItems2 is answered by the week collection itself. QueryInterface raised week's count to
    // 2, so AddRef gives 3, and the two releases bring it back to 1.
    EXPECT_EQ(week->AddRef(), 3u);
    EXPECT_EQ(week->Release(), 2u);
    EXPECT_EQ(columns->Release(), 1u);

    IDispatch* item = nullptr;
    ASSERT_EQ(week->Item(1, &item), S_OK);
    IAppointment* appointment = nullptr;
    ASSERT_EQ(item->QueryInterface(IID_IAppointment, reinterpret_cast<void**>(&appointment)), S_OK);
    EXPECT_EQ(item->Release(), 1u);
    // Four objects are new: folder, all, week and the item. The IAppointment pointer is the item
    // object itself, since releasing the IDispatch left a count of 1.
    EXPECT_EQ(PoomLiveObjectCount(), before + 4);

    // The item outlives its collection, which outlives its folder.
    EXPECT_EQ(folder->Release(), 0u);
    EXPECT_EQ(all->Release(), 0u);
    EXPECT_EQ(week->Release(), 0u);
    DATE start = 0;
    // get_Start still succeeds once every collection and the folder are released. The last release
    // of the item then returns the live count to its baseline.
    EXPECT_EQ(appointment->get_Start(&start), S_OK);
    EXPECT_EQ(appointment->Release(), 0u);
    EXPECT_EQ(PoomLiveObjectCount(), before);
}

}  // namespace
