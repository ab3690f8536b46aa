/*
 * Provides helpers that turn a local wall-clock time into a DATE or into the locale's query text,
 * and a fixture that gives each test a temporary device in Berlin time with the en-US locale, an
 * open store, COM initialised and the application logged on. Tests write items straight into the
 * store through the test_pim helpers and read them back through the object model with Query, then
 * Rows or Oids. Timed appointments are stored as UTC converted from zone-less local ticks, while
 * all-day items, tasks and contacts take calendar days as given. SetUp must have run before any
 * Add or Query call, and TearDown undoes its steps in reverse order.
 */
#include "poom/poom_fixture.h"

#include "platform/device_store.h"
#include "platform/clock.h"
#include "support/pim_items.h"
#include "platform/nls.h"

namespace {

// Builds zone-less ticks: the day's ticks plus minutes since midnight times ticks per minute, so
// 10:30 adds 630 minutes; the 60LL keeps the product in 64 bits.
pim::PimTicks Floating(LocalTime t) {
    return pim::DateToTicks({t.year, t.month, t.day}) + (t.hour * 60LL + t.minute) * pim::kTicksPerMinute;
}

}  // namespace

DATE ToDate(LocalTime t) {
    // Field order is year, month, day of week, day, hour, minute, second, millisecond; the day of
    // week is left 0 because the conversion does not read it.
    SYSTEMTIME st{static_cast<WORD>(t.year), static_cast<WORD>(t.month), 0, static_cast<WORD>(t.day),
                  static_cast<WORD>(t.hour), static_cast<WORD>(t.minute), 0, 0};
    DATE date = 0;
    // EXPECT rather than ASSERT because the function returns a value; on failure the test is
    // marked failed and 0 is returned.
    EXPECT_TRUE(SystemTimeToVariantTime(&st, &date));
    return date;
}

std::u16string QueryText(LocalTime t) {
    SYSTEMTIME st{static_cast<WORD>(t.year), static_cast<WORD>(t.month), 0, static_cast<WORD>(t.day),
                  static_cast<WORD>(t.hour), static_cast<WORD>(t.minute), 0, 0};
    WCHAR picture[64] = {};
    // Reads the locale's short-date picture so the text matches what the locale itself would
    // print.
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, picture, 64);
    std::u16string pic(picture);
    // Widens a two-digit year to four, so "M/d/yy" becomes "M/d/yyyy" and years such as 4501 keep
    // their century; only the first "yy" is replaced, and a picture with neither is left alone.
    if (pic.find(u"yyyy") == std::u16string::npos) {
        auto yy = pic.find(u"yy");
        if (yy != std::u16string::npos) pic.replace(yy, 2, u"yyyy");
    }
    WCHAR date[32] = {}, time[32] = {};
    EXPECT_GT(GetDateFormatW(LOCALE_USER_DEFAULT, 0, &st, pic.c_str(), date, 32), 0);
    // The time uses the locale's default format without seconds; joined with a space this gives,
    // in en-US, "12/7/2002 11:59 PM".
    EXPECT_GT(GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &st, nullptr, time, 32), 0);
    return std::u16string(date) + u" " + time;
}

// The device comes first, then the locale, and the current zone is saved before it is changed so
// that TearDown can restore it; each ASSERT stops the remaining steps.
void PoomFixture::SetUp() {
    device_ = std::make_unique<TempDevice>();
    locale_ = std::make_unique<LocaleGuard>("en-US");
    previousZone_ = GetDeviceTimeZone();
    ASSERT_TRUE(SetDeviceTimeZone("Europe/Berlin"));
    store_ = OpenDeviceStore();
    ASSERT_TRUE(store_);
    // Flags 0 select the multithreaded apartment.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, 0)));
    ASSERT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp,
                               reinterpret_cast<void**>(&app_)),
              S_OK);
    ASSERT_EQ(app_->Logon(0), S_OK);
}

// Runs in reverse order of SetUp: the application is logged off and released before COM is
// uninitialised, the store is closed before the zone is restored, and the device goes last.
void PoomFixture::TearDown() {
    if (app_) {
        app_->Logoff();
        // A final count of 0 shows the test left no reference to the application outstanding.
        EXPECT_EQ(app_->Release(), 0u);
    }
    CoUninitialize();
    store_.reset();
    SetDeviceTimeZone(previousZone_.c_str());
    locale_.reset();
    device_.reset();
}

pim::Oid PoomFixture::AddAppointment(const std::u16string& subject, LocalTime start, LocalTime end,
                                        const std::string& rrule) {
    // Start and end are read as local wall-clock times and converted to UTC before storing; the
    // rrule is empty unless given.
    return test_pim::AddTimedAppointment(*store_, subject, pim::LocalToUtc(Floating(start)),
                                         pim::LocalToUtc(Floating(end)), rrule);
}

// All-day items get calendar days and a day count directly, with no zone conversion.
pim::Oid PoomFixture::AddAllDay(const std::u16string& subject, int year, int month, int day, int days) {
    return test_pim::AddAllDayAppointment(*store_, subject, year, month, day, days);
}

pim::Oid PoomFixture::AddTask(const std::u16string& subject, pim::PimDate start, pim::PimDate due, bool complete) {
    return test_pim::AddTask(*store_, subject, start, due, complete);
}

pim::Oid PoomFixture::AddContact(const std::u16string& first, const std::u16string& last, pim::PimDate birthday,
                                    pim::PimDate anniversary) {
    return test_pim::AddContact(*store_, first, last, birthday, anniversary);
}



// Returns a collection holding one reference that the caller must release (for example through
// Released), or nullptr when the folder or its items cannot be had; sorting and IncludeRecurrences
// are applied to the full collection before any Restrict.
IPOutlookItemCollection* PoomFixture::Query(int folder, const std::u16string& restriction, const char16_t* sort,
                                            bool recurrences) {
    Released<IFolder> f;
    EXPECT_EQ(app_->GetDefaultFolder(folder, &f.p), S_OK);
    if (!f.p) return nullptr;
    Released<IPOutlookItemCollection> all;
    EXPECT_EQ(f->get_Items(&all.p), S_OK);
    if (!all.p) return nullptr;
    if (sort) {
        EXPECT_EQ(all->Sort(sort, VARIANT_FALSE), S_OK);
    }
    EXPECT_EQ(all->put_IncludeRecurrences(recurrences ? VARIANT_TRUE : VARIANT_FALSE), S_OK);
    if (restriction.empty()) {
        // Released drops its reference at scope end, so the extra reference is what keeps the
        // returned pointer alive.
        all->AddRef();
        return all.p;
    }
    IPOutlookItemCollection* restricted = nullptr;
    // The message narrows each UTF-16 unit to one char, which is only readable for ASCII text.
    EXPECT_EQ(all->Restrict(restriction.c_str(), &restricted), S_OK) << "restriction: " << std::string(restriction.begin(), restriction.end());
    // Null when Restrict fails; the failure is already recorded by the EXPECT.
    return restricted;
}

std::vector<PoomFixture::Row> PoomFixture::Rows(IPOutlookItemCollection* items) {
    std::vector<Row> rows;
    INT count = 0;
    EXPECT_EQ(items->get_Count(&count), S_OK);
    // Collections are indexed from 1 to the count inclusive.
    for (INT i = 1; i <= count; ++i) {
        Released<IDispatch> item;
        EXPECT_EQ(items->Item(i, &item.p), S_OK);
        Released<IAppointment> appointment;
        EXPECT_EQ(item->QueryInterface(IID_IAppointment, reinterpret_cast<void**>(&appointment.p)), S_OK);
        Row row{};
        LONG oid = 0;
        appointment->get_OID(&oid);
        row.oid = static_cast<pim::Oid>(oid);
        appointment->get_Start(&row.start);
        appointment->get_End(&row.end);
        rows.push_back(row);
    }
    return rows;
}

// Walks until Item fails rather than using the count, and takes the OID from whichever of
// appointment, task or contact the item answers to; an item of none of these kinds is recorded as
// 0.
std::vector<pim::Oid> PoomFixture::Oids(IPOutlookItemCollection* items) {
    std::vector<pim::Oid> oids;
    for (INT i = 1;; ++i) {
        Released<IDispatch> item;
        if (FAILED(items->Item(i, &item.p))) break;
        LONG oid = 0;
        Released<IAppointment> a;
        Released<ITask> t;
        Released<IContact> c;
        if (SUCCEEDED(item->QueryInterface(IID_IAppointment, reinterpret_cast<void**>(&a.p)))) a->get_OID(&oid);
        else if (SUCCEEDED(item->QueryInterface(IID_ITask, reinterpret_cast<void**>(&t.p)))) t->get_OID(&oid);
        else if (SUCCEEDED(item->QueryInterface(IID_IContact, reinterpret_cast<void**>(&c.p)))) c->get_OID(&oid);
        oids.push_back(static_cast<pim::Oid>(oid));
    }
    return oids;
}

// Covers whole days: the first day from 00:00 and the last to 23:59, keeping any item that
// overlaps; for 1 to 7 December 2002 in en-US this gives [Start] <= "12/7/2002 11:59 PM" and [End]
// >= "12/1/2002 12:00 AM".
std::u16string PoomFixture::RangeRestriction(LocalTime first, LocalTime last) {
    LocalTime end{last.year, last.month, last.day, 23, 59};
    LocalTime start{first.year, first.month, first.day, 0, 0};
    return u"[Start] <= \"" + QueryText(end) + u"\" and [End] >= \"" + QueryText(start) + u"\"";
}
