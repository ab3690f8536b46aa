// A notification service for the reminder tests: owns
// org.freedesktop.Notifications on the session bus and appends one line per
// Notify call to the file named by its argument:
//   APP<TAB>SUMMARY<TAB>BODY (line breaks as "|")<TAB>late=0|1
// It creates FILE.ready once it owns the name, and runs until killed.
#include <systemd/sd-bus.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Stands in for a desktop notification service so tests can read back what was sent. main opens
// the user bus, registers kVtable at the standard object path and takes the well-known name, and
// writes FILE.ready only after all three succeed; the test harness polls for that file. Each
// Notify call reads its arguments, gets the lateness hint out of the hints dictionary through
// ReadLate, appends one line to recordPath and replies with a new id. The other three methods
// reply with fixed values and record nothing.
std::string recordPath;
std::uint32_t lastId = 0;

// Folds a multi-line body onto the single record line, so "a\nb" becomes "a|b" and each Notify
// call stays one line in the file.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n') c = '|';
    return text;
}

// Reads the hints and returns x-daybrite-late (false when absent).
int ReadLate(sd_bus_message* m, bool* late) {
    int rc = sd_bus_message_enter_container(m, 'a', "{sv}");
    // Walks every dictionary entry until the container is exhausted (0) or a read fails
    // (negative). A later duplicate key overwrites *late.
    while (rc >= 0 && (rc = sd_bus_message_enter_container(m, 'e', "sv")) > 0) {
        const char* key = nullptr;
        rc = sd_bus_message_read(m, "s", &key);
        if (rc >= 0 && std::strcmp(key, "x-daybrite-late") == 0) {
            int value = 0;
            // The variant must hold a boolean. Any other type makes the read fail, and Notify then
            // returns that error without writing a line.
            rc = sd_bus_message_read(m, "v", "b", &value);
            *late = value != 0;
        } else if (rc >= 0) {
            // Unwanted values are skipped so the reader is positioned at the end of the entry
            // before exit_container.
            rc = sd_bus_message_skip(m, "v");
        }
        if (rc >= 0) rc = sd_bus_message_exit_container(m);
    }
    if (rc >= 0) rc = sd_bus_message_exit_container(m);
    return rc;
}

int Notify(sd_bus_message* m, void*, sd_bus_error*) {
    const char *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
    std::uint32_t replaces = 0;
    // Reads app_name, replaces_id, app_icon, summary and body. The trailing expire_timeout
    // argument is never read, which sd-bus allows.
    int rc = sd_bus_message_read(m, "susss", &app, &replaces, &icon, &summary, &body);
    // Actions are skipped, not recorded, so the next read starts at the hints dictionary.
    if (rc >= 0) rc = sd_bus_message_skip(m, "as");
    bool late = false;
    if (rc >= 0) rc = ReadLate(m, &late);
    if (rc < 0) return rc;
    // The temporary stream opens in append mode and is closed at the end of the statement, so each
    // line is on disk before the reply is sent.
    std::ofstream(recordPath, std::ios::app) << app << '\t' << summary << '\t' << OneLine(body) << "\tlate="
                                             << (late ? 1 : 0) << std::endl;
    // Ids count up from 1 per recorder process and reset when the recorder is restarted.
    return sd_bus_reply_method_return(m, "u", ++lastId);
}

int Capabilities(sd_bus_message* m, void*, sd_bus_error*) {
    // append_strv needs a null-terminated array, so the reply lists the single capability "body".
    const char* capabilities[] = {"body", nullptr};
    sd_bus_message* reply = nullptr;
    int rc = sd_bus_message_new_method_return(m, &reply);
    if (rc >= 0) rc = sd_bus_message_append_strv(reply, const_cast<char**>(capabilities));
    // Passing no bus sends the reply on the bus the message belongs to. The reply is unreferenced
    // afterwards whether or not sending succeeded.
    if (rc >= 0) rc = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return rc;
}

int ServerInformation(sd_bus_message* m, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(m, "ssss", "recorder", "daybrite-tests", "1", "1.2");
}

int Close(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, ""); }

const sd_bus_vtable kVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", Notify, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetCapabilities", "", "as", Capabilities, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetServerInformation", "", "ssss", ServerInformation, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("CloseNotification", "u", "", Close, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: notification-recorder FILE\n");
        return 2;
    }
    recordPath = argv[1];
    sd_bus* bus = nullptr;
    sd_bus_slot* slot = nullptr;
    int rc = sd_bus_open_user(&bus);
    if (rc >= 0)
        rc = sd_bus_add_object_vtable(bus, &slot, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                      kVtable, nullptr);
    // A negative result from any of these three steps skips the ready file, so a waiting harness
    // sees a failed start.
    if (rc >= 0) rc = sd_bus_request_name(bus, "org.freedesktop.Notifications", 0);
    if (rc < 0) {
        std::fprintf(stderr, "notification-recorder: %s\n", std::strerror(-rc));
        sd_bus_slot_unref(slot);
        sd_bus_flush_close_unref(bus);
        return 1;
    }
    // The ready file is written only once the name is owned, because callers treat its existence
    // as "notifications will now be recorded".
    std::ofstream(recordPath + ".ready") << "ready\n";
    for (;;) {
        rc = sd_bus_process(bus, nullptr);
        if (rc < 0) break;
        // A positive result means work was done and more may be queued, so the loop processes
        // again before blocking.
        if (rc > 0) continue;
        // The process blocks without a timeout. The loop ends only on a bus error, which is why
        // the exit code after it is 1; normal shutdown is by signal.
        if (sd_bus_wait(bus, UINT64_MAX) < 0) break;
    }
    sd_bus_slot_unref(slot);
    sd_bus_flush_close_unref(bus);
    return 1;
}
