// A second process for the notification tests: writes one item of the given
// kind into the PIM store of a device root, then exits.
//     cedb_store_writer DEVICE-ROOT appointment|task|contact|category
#include <cstdio>
#include <cstring>
#include <string>

#include "pim/pim_store.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DEVICE-ROOT appointment|task|contact|category\n", argv[0]);
        return 2;
    }
    auto store = pim::PimStore::Open(std::string(argv[1]) + "/" + pim::PimStore::kFileName);
    if (!store) return 1;
    pim::PimResult result;
    if (std::strcmp(argv[2], "appointment") == 0) {
        pim::Appointment item;
        item.subject = u"from another process";
        item.start = pim::DateToTicks({2002, 12, 2}) + 9 * pim::kTicksPerHour;
        item.end = item.start + pim::kTicksPerHour;
        result = store->AddAppointment(item);
    } else if (std::strcmp(argv[2], "task") == 0) {
        pim::Task item;
        item.subject = u"from another process";
        result = store->AddTask(item);
    } else if (std::strcmp(argv[2], "contact") == 0) {
        pim::Contact item;
        item.lastName = u"Elsewhere";
        result = store->AddContact(item);
    } else if (std::strcmp(argv[2], "category") == 0) {
        store->AddCategory(u"Elsewhere", &result);
    } else {
        return 2;
    }
    return result.ok() ? 0 : 1;
}
