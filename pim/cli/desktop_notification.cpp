/*
 * Sends a notification as a Notify method call to the freedesktop notification service on the
 * user's session bus, then waits for the reply. Send opens the bus on first use and keeps it in
 * connection_. It appends the arguments in the order the Notify signature fixes (app name,
 * replaced id, icon, summary, body, actions, hints, timeout). After a failed call it drops the
 * connection, so the next Send reconnects. Owning handles with deleters release the bus, the
 * messages and the error record on every return.
 */
#include "pim/cli/desktop_notification.h"

#include <systemd/sd-bus.h>

#include <cstring>

namespace pim::cli {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kAppName = "Daybrite";
constexpr const char* kIcon = "appointment-soon";

struct BusDeleter {
    // Flushes queued outgoing messages before closing the connection.
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
struct MessageDeleter {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using BusHandle = std::unique_ptr<sd_bus, BusDeleter>;
using MessageHandle = std::unique_ptr<sd_bus_message, MessageDeleter>;

// Frees what a failed or answered call left in the error record.
struct CallError {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    ~CallError() { sd_bus_error_free(&error); }
};

std::string Reason(int rc, const sd_bus_error* error) {
    if (error && sd_bus_error_is_set(error)) return std::string(error->name) + ": " + (error->message ? error->message : "");
    // Without a bus error, rc is a negative errno code, so it is negated for strerror.
    return std::strerror(-rc);
}

// Hints: urgency normal, our category, and whether the reminder is late.
int AppendHints(sd_bus_message* m, bool late) {
    // Hints are an a{sv} dictionary; the first failing step skips the rest, and its negative rc is
    // returned.
    int rc = sd_bus_message_open_container(m, 'a', "{sv}");
    if (rc >= 0) rc = sd_bus_message_append(m, "{sv}", "urgency", "y", std::uint8_t{1});
    if (rc >= 0) rc = sd_bus_message_append(m, "{sv}", "category", "s", "x-daybrite.reminder");
    if (rc >= 0) rc = sd_bus_message_append(m, "{sv}", "x-daybrite-late", "b", late ? 1 : 0);
    if (rc >= 0) rc = sd_bus_message_close_container(m);
    return rc;
}

}  // namespace

struct NotificationBus::Connection {
    BusHandle bus;
};

NotificationBus::NotificationBus() = default;
NotificationBus::~NotificationBus() = default;

std::string NotificationBus::Send(const DesktopNotification& notification) {
    if (!connection_) {
        sd_bus* opened = nullptr;
        int rc = sd_bus_open_user(&opened);
        if (rc < 0) return "cannot reach the session bus: " + Reason(rc, nullptr);
        connection_ = std::make_unique<Connection>(Connection{BusHandle(opened)});
    }
    sd_bus* bus = connection_->bus.get();
    sd_bus_message* made = nullptr;
    int rc = sd_bus_message_new_method_call(bus, &made, kService, kPath, kService, "Notify");
    // Owned at once, so the message is released on every return below.
    MessageHandle call(made);
    // A replaced id of 0 asks for a new notification rather than replacing one.
    if (rc >= 0)
        rc = sd_bus_message_append(call.get(), "susss", kAppName, std::uint32_t{0}, kIcon,
                                   notification.summary.c_str(), notification.body.c_str());
    if (rc >= 0) rc = sd_bus_message_append_strv(call.get(), nullptr);  // no actions
    if (rc >= 0) rc = AppendHints(call.get(), notification.late);
    if (rc >= 0) rc = sd_bus_message_append(call.get(), "i", std::int32_t{-1});  // the server's own timeout
    if (rc < 0) return "cannot build the notification: " + Reason(rc, nullptr);
    CallError error;
    sd_bus_message* answered = nullptr;
    // A timeout of 0 takes the bus's default; the reply, which carries the notification id, is
    // only freed.
    rc = sd_bus_call(bus, call.get(), 0, &error.error, &answered);
    MessageHandle reply(answered);
    if (rc < 0) {
        connection_.reset();
        return "the notification service did not take it: " + Reason(rc, &error.error);
    }
    return {};
}

}  // namespace pim::cli
