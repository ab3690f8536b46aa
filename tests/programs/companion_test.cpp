// The companion program: the hand-off record's checks, what each action does
// to the store, and the program itself run as the item starts it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "companion/carry_out.h"
#include "companion/handoff_reader.h"
#include "platform/device_store.h"
#include "platform/registry.h"
#include "support/pim_items.h"
#include "support/temp_device.h"
#include "support/virtual_clock.h"

namespace {

// SetUp opens the store after the device and clock members are constructed. The tests then read
// through store_ the items that the program run in that device has made.
class Companion : public ::testing::Test {
protected:
    void SetUp() override { store_ = OpenDeviceStore(); }
    // Writes the given bytes, of whatever length, as the binary hand-off value under HKLM and
    // replaces any earlier record. The size is passed exactly as given, which lets rows write
    // records that are too short or too long.
    static void Write(const void* data, DWORD size) {
        HKEY key = nullptr;
        ASSERT_EQ(
            RegCreateKeyExW(HKEY_LOCAL_MACHINE, kHandoffKeyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
        RegSetValueExW(key, kHandoffValueName, 0, REG_BINARY, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
    }
    // Builds a zeroed record and sets only the action, the item id and the two times. A SYSTEMTIME
    // of {} leaves every field zero, which the checks treat as having no date.
    static HandoffRecord Record(DWORD action, DWORD oid, SYSTEMTIME date = {}, SYSTEMTIME end = {}) {
        HandoffRecord record{};
        record.action = action;
        record.itemOid = oid;
        record.date = date;
        record.endDate = end;
        return record;
    }
    // Runs the real program in this device; returns its exit status and output.
    std::pair<int, std::string> RunProgram() {
        // The program gets the device path and UTC as its zone through the environment. Stderr is
        // discarded, so out holds only what the program prints on stdout.
        std::string command =
            "DAYBRITE_DEVICE='" + device_.path() + "' TZ=UTC '" + DAYBRITE_COMPANION_PATH + "' 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        std::string out;
        char buffer[256];
        while (pipe && fgets(buffer, sizeof buffer, pipe)) out += buffer;
        // pclose gives a wait status. A run that did not exit normally, or a pipe that failed to
        // open, is reported as -1.
        int status = pipe ? pclose(pipe) : -1;
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
    }

    TempDevice device_;
    VirtualClock clock_{2026, 12, 14, 9, 0};
    std::shared_ptr<pim::PimStore> store_;
};

TEST_F(Companion, ABadRecordIsRefusedAndLeftAsItIs) {
    struct Row {
        const char* what;
        std::vector<BYTE> bytes;
        HandoffStatus status;
        const char* message;
    };
    // Copies the first 52 bytes of a record, the length the reader accepts, so that well-formed
    // records can sit in the same raw-bytes rows as the size rows.
    auto bytes = [](HandoffRecord record) {
        return std::vector<BYTE>(reinterpret_cast<BYTE*>(&record), reinterpret_cast<BYTE*>(&record) + 52);
    };
    // The fields are year, month, weekday, day, hour, minute, second and milliseconds, so this is
    // Monday 14 December 2026 at 09:00.
    const SYSTEMTIME morning{2026, 12, 1, 14, 9, 0, 0, 0};
    const char* outOfRange = "out of range, or it ends before it starts";
    // A time row fails for one of three reasons. A field may be out of range (hour 99, minute 70
    // or 60, 31 November, hour 24), the end may come before the start (09:00 to 08:00), or the
    // dates may be all zero.
    const Row rows[] = {
        {"short", std::vector<BYTE>(40, 0), HandoffStatus::WrongSize, "has 40 bytes instead of 52"},
        {"long", std::vector<BYTE>(300, 0), HandoffStatus::WrongSize, "has 300 bytes instead of 52"},
        {"the first unknown action", bytes(Record(5, 0)), HandoffStatus::UnknownAction, "asks for action 5"},
        {"unknown action", bytes(Record(7, 0)), HandoffStatus::UnknownAction, "asks for action 7"},
        {"99:00 to 99:70",
         bytes(Record(kNewAppointment, 0, SYSTEMTIME{2026, 12, 1, 14, 99, 0, 0, 0},
                      SYSTEMTIME{2026, 12, 1, 14, 99, 70, 0, 0})),
         HandoffStatus::BadTime, outOfRange},
        {"minute 60 at the end", bytes(Record(kNewAppointment, 0, morning, SYSTEMTIME{2026, 12, 1, 14, 10, 60, 0, 0})),
         HandoffStatus::BadTime, outOfRange},
        {"ends before it starts", bytes(Record(kNewAppointment, 0, morning, SYSTEMTIME{2026, 12, 1, 14, 8, 0, 0, 0})),
         HandoffStatus::BadTime, outOfRange},
        {"an appointment with no dates", bytes(Record(kNewAppointment, 0)), HandoffStatus::BadTime, outOfRange},
        {"a task on 31 November", bytes(Record(kNewTask, 0, SYSTEMTIME{2026, 11, 1, 31, 0, 0, 0, 0})),
         HandoffStatus::BadTime, outOfRange},
        {"a task at hour 24", bytes(Record(kNewTask, 0, SYSTEMTIME{2026, 12, 1, 14, 24, 0, 0, 0})),
         HandoffStatus::BadTime, outOfRange},
    };
    // Each row overwrites the record that the previous row left in place, so every row starts from
    // its own bytes.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Write(row.bytes.data(), static_cast<DWORD>(row.bytes.size()));
        HandoffRead read = ReadHandoffRecord();
        EXPECT_EQ(read.status, row.status);
        // The in-process reader and its message are checked first. Then the real program must exit
        // with 2 and print the same message.
        EXPECT_NE(DescribeHandoffProblem(read).find(row.message), std::string::npos) << DescribeHandoffProblem(read);
        auto [status, out] = RunProgram();
        EXPECT_EQ(status, 2);
        EXPECT_NE(out.find(row.message), std::string::npos) << out;
        // A refused record is not deleted, so reading it again gives the same status.
        EXPECT_EQ(ReadHandoffRecord().status, row.status) << "the record stays";
    }
    // None of the refused runs added a task or an appointment.
    EXPECT_EQ(store_->ListTasks()->size() + store_->ListAppointments()->size(), 0u) << "nothing changed";
}

// Opening an item goes through CarryOut in this process, not through the program. The store holds
// a task due 16 December, a meeting from 10:00 to 11:00 on 14 December, and a contact.
TEST_F(Companion, OpeningShowsTheItemsFields) {
    const pim::Oid task = test_pim::AddTask(*store_, u"Report", pim::PimDate{2026, 12, 14}, pim::PimDate{2026, 12, 16});
    // Times are ticks: the day's start plus 10 and 11 hours gives the 10:00 and 11:00 the rows
    // expect.
    const pim::Oid meeting =
        test_pim::AddTimedAppointment(*store_, u"Review", pim::DateToTicks({2026, 12, 14}) + 10 * pim::kTicksPerHour,
                                      pim::DateToTicks({2026, 12, 14}) + 11 * pim::kTicksPerHour);
    const pim::Oid ann = test_pim::AddContact(*store_, u"Ann", u"Lee", pim::PimDate{1990, 3, 2});
    struct Row {
        HandoffRecord record;
        CarryOutStatus status;
        std::vector<const char*> lines;
    };
    // The last row asks for an id that no item here has, and the message names that id in
    // hexadecimal.
    const Row rows[] = {
        {Record(kOpenTask, task),
         CarryOutStatus::Shown,
         {"Task\n", "Subject: Report\n", "Due: 2026-12-16\n", "Importance: normal\n"}},
        {Record(kOpenAppointment, meeting),
         CarryOutStatus::Shown,
         {"Appointment\n", "Starts: 2026-12-14T10:00\n", "Ends: 2026-12-14T11:00\n"}},
        {Record(kOpenContact, ann), CarryOutStatus::Shown, {"Contact\n", "Name: Ann Lee\n", "Birthday: 1990-03-02\n"}},
        {Record(kOpenTask, 0x20000999), CarryOutStatus::NotFound, {"there is no task with id 0x20000999"}},
    };
    for (const Row& row : rows) {
        CarryOutResult result = CarryOut(row.record, *store_);
        // The trace prints the whole text when an expected line is missing.
        SCOPED_TRACE(result.text);
        EXPECT_EQ(result.status, row.status);
        // Each line only has to appear somewhere in the text, so neither the order nor any extra
        // lines are checked.
        for (const char* line : row.lines) EXPECT_NE(result.text.find(line), std::string::npos) << line;
    }
}

TEST_F(Companion, TheProgramCreatesANewItemOnceAndDeletesTheRecord) {
    // Tuesday 15 December 2026, from 10:00 to 12:30.
    const SYSTEMTIME start{2026, 12, 2, 15, 10, 0, 0, 0};
    const SYSTEMTIME end{2026, 12, 2, 15, 12, 30, 0, 0};
    HandoffRecord record = Record(kNewAppointment, 0, start, end);
    Write(&record, sizeof record);
    auto [status, out] = RunProgram();
    EXPECT_EQ(status, 0) << out;
    // The new appointment gets the default subject and the record's times exactly as written,
    // because the program runs in UTC.
    EXPECT_NE(out.find("Subject: New appointment\nStarts: 2026-12-15T10:00\nEnds: 2026-12-15T12:30\n"),
              std::string::npos)
        << out;
    // A carried-out record is deleted, so the reader finds none.
    EXPECT_EQ(ReadHandoffRecord().status, HandoffStatus::Missing);
    std::vector<pim::Appointment> items = *store_->ListAppointments();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].subject, u"New appointment");
    EXPECT_EQ(items[0].start, pim::DateToTicks({2026, 12, 15}) + 10 * pim::kTicksPerHour);

    // A second run with no record exits with 1 and leaves the store as it was.
    auto [again, said] = RunProgram();
    EXPECT_EQ(again, 1) << "a record is carried out once";
    EXPECT_NE(said.find("no hand-off record"), std::string::npos) << said;
    EXPECT_EQ(store_->ListAppointments()->size(), 1u);

    // A task record uses only its date, so 17 December becomes the due date.
    record = Record(kNewTask, 0, SYSTEMTIME{2026, 12, 4, 17, 0, 0, 0, 0});
    Write(&record, sizeof record);
    EXPECT_EQ(RunProgram().first, 0);
    std::vector<pim::Task> tasks = *store_->ListTasks();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].subject, u"New task");
    EXPECT_EQ(tasks[0].dueDate, (pim::PimDate{2026, 12, 17}));
}

// As when the plug-in starts a companion for each of two quick taps, or a
// user starts one by hand: both read the one record, only one carries it out.
TEST_F(Companion, TwoCompanionsStartedTogetherCarryARecordOutOnce) {
    // Each copy of one starts a single program. The command both runs two of them in the
    // background and waits for them, with all output discarded.
    const std::string one = "DAYBRITE_DEVICE='" + device_.path() + "' TZ=UTC '" + DAYBRITE_COMPANION_PATH + "'";
    const std::string both = "(" + one + " & " + one + " & wait) >/dev/null 2>&1";
    constexpr int kRecords = 10;
    // There are ten rounds, each with a fresh record and two programs racing for it. Ten tasks at
    // the end means each record produced exactly one task.
    for (int i = 0; i < kRecords; ++i) {
        HandoffRecord record = Record(kNewTask, 0, SYSTEMTIME{2026, 12, 1, 14, 0, 0, 0, 0});
        Write(&record, sizeof record);
        // Only the shell's status is checked here; the outcome is judged by the task count below.
        ASSERT_EQ(std::system(both.c_str()), 0);
    }
    EXPECT_EQ(store_->ListTasks()->size(), static_cast<size_t>(kRecords));
    EXPECT_EQ(ReadHandoffRecord().status, HandoffStatus::Missing);
}

// A run killed after it made the item but before it deleted its claim
// leaves the claim; the next run shows that item rather than making another.
TEST_F(Companion, ALeftClaimIsFinishedWithoutASecondItem) {
    const SYSTEMTIME start{2026, 12, 1, 14, 10, 0, 0, 0};
    const SYSTEMTIME end{2026, 12, 1, 14, 11, 0, 0, 0};
    HandoffRecord record = Record(kNewAppointment, 0, start, end);
    Write(&record, sizeof record);
    // With DEDUZUVUVE_STOP_BEFORE set to release, the run stops after making the appointment and
    // before deleting its claim. The variable is unset afterwards so that later runs go to the
    // end.
    setenv("DEDUZUVUVE_STOP_BEFORE", "release", 1);
    RunProgram();
    unsetenv("DEDUZUVUVE_STOP_BEFORE");
    ASSERT_EQ(store_->ListAppointments()->size(), 1u);
    // The claim holds the record together with its identity, so its length differs from a record's
    // and the reader reports WrongSize.
    EXPECT_EQ(ReadHandoffRecord().status, HandoffStatus::WrongSize) << "the claim: the record and its identity";
    // The next run finds the claim, shows the appointment that was already made and exits with 0.
    // It makes no second appointment and then deletes the claim.
    auto [status, out] = RunProgram();
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("Subject: New appointment"), std::string::npos) << out;
    EXPECT_EQ(store_->ListAppointments()->size(), 1u);
    EXPECT_EQ(ReadHandoffRecord().status, HandoffStatus::Missing);
}

}  // namespace
