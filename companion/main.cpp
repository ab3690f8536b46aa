// deduzuvuve: carries out the plug-in's hand-off record once (handoff_claim.h
// says how once holds with several companions and with one killed). It prints the
// item's card on standard output (the host shows it as the program's
// screen) and problems on standard error. Exit codes: 0 done, 1 no record,
// 2 a bad record (left as it is), 3 the item or the store failed.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <memory>

#include "companion/carry_out.h"
#include "companion/handoff_claim.h"
#include "companion/handoff_reader.h"
#include "platform/device_store.h"
#include "platform/process_host.h"

namespace {

enum ExitCode : int { kDone = 0, kNoRecord = 1, kBadRecord = 2, kStoreFailed = 3, kBadArguments = 4 };

constexpr const char* kUsage =
    "Usage: deduzuvuve [--help]\n"
    "Carries out the hand-off record the Daybrite item left in the device registry.\n"
    "\n"
    "The record (HKLM\\SOFTWARE\\Quillmark, Inc.\\Daybrite) names an item to open,\n"
    "whose card is printed, or a new appointment or task to create. It is\n"
    "deleted once read, so it is carried out once. The Today screen starts this\n"
    "program on the device; run by hand it works on the device root in\n"
    "$DAYBRITE_DEVICE, else $XDG_DATA_HOME/daybrite/device.\n"
    "\n"
    "  --help              show this text\n"
    "\n"
    "Exit status: 0 done, 1 no record (nothing to do), 2 a bad record (wrong size or\n"
    "action; left unchanged), 3 the item is not there or the store failed, 4 bad\n"
    "arguments.\n";

int Fail(ExitCode code, const std::string& message) {
    std::fprintf(stderr, "deduzuvuve: %s\n", message.c_str());
    std::printf("Daybrite\n%s\n", message.c_str());
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    // The device starts it without arguments; anything else is a person asking.
    if (argc > 1) {
        const bool help = argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
        std::fputs(kUsage, help ? stdout : stderr);
        return help ? kDone : kBadArguments;
    }
    AdoptInheritedClock();
    // Companions started together take turns, so a record is claimed once.
    std::optional<CompanionTurn> turn = TakeCompanionTurn();
    if (!turn) return Fail(kStoreFailed, std::string("cannot take the companion's lock: ") + std::strerror(errno));
    HandoffClaim claim = ClaimHandoffRecord();
    if (claim.read.status == HandoffStatus::Missing) return Fail(kNoRecord, DescribeHandoffProblem(claim.read));
    if (claim.read.status != HandoffStatus::Ok) return Fail(kBadRecord, DescribeHandoffProblem(claim.read));

    pim::PimResult opened;
    std::shared_ptr<pim::PimStore> store = OpenDeviceStore(&opened);
    if (!store) return Fail(kStoreFailed, "cannot open the PIM store: " + opened.message);
    StopBeforeIfAsked("create");
    CarryOutResult result = CarryOut(claim.read.record, *store, ClaimUid(claim.identity));
    StopBeforeIfAsked("release");
    // Done with it whatever the item's fate, so it is never carried out twice.
    ReleaseHandoffClaim();
    std::fputs(result.text.c_str(), stdout);
    if (result.status == CarryOutStatus::NotFound || result.status == CarryOutStatus::Failed) {
        std::fprintf(stderr, "deduzuvuve: %s", result.text.c_str());
        return kStoreFailed;
    }
    return kDone;
}
