// deduzuvuve: carries out the plug-in's hand-off record once. It prints the
// item's card on standard output (the host shows it as the program's
// screen) and problems on standard error. Exit codes: 0 done, 1 no record,
// 2 a bad record (left as it is), 3 the item or the store failed.
#include <cstdio>
#include <memory>

#include "companion/carry_out.h"
#include "companion/handoff_reader.h"
#include "platform/device_store.h"
#include "platform/process_host.h"

namespace {

enum ExitCode : int { kDone = 0, kNoRecord = 1, kBadRecord = 2, kStoreFailed = 3 };

int Fail(ExitCode code, const std::string& message) {
    std::fprintf(stderr, "deduzuvuve: %s\n", message.c_str());
    std::printf("Daybrite\n%s\n", message.c_str());
    return code;
}

}  // namespace

int main() {
    AdoptInheritedClock();
    HandoffRead read = ReadHandoffRecord();
    if (read.status == HandoffStatus::Missing) return Fail(kNoRecord, DescribeHandoffProblem(read));
    if (read.status != HandoffStatus::Ok) return Fail(kBadRecord, DescribeHandoffProblem(read));

    pim::PimResult opened;
    std::shared_ptr<pim::PimStore> store = OpenDeviceStore(&opened);
    if (!store) return Fail(kStoreFailed, "cannot open the PIM store: " + opened.message);
    CarryOutResult result = CarryOut(read.record, *store);
    // Done with it whatever the item's fate, so it is never carried out twice.
    DeleteHandoffRecord();
    std::fputs(result.text.c_str(), stdout);
    if (result.status == CarryOutStatus::NotFound || result.status == CarryOutStatus::Failed) {
        std::fprintf(stderr, "deduzuvuve: %s", result.text.c_str());
        return kStoreFailed;
    }
    return kDone;
}
