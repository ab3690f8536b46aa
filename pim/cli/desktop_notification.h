// Desktop notifications through the freedesktop notification service
// (org.freedesktop.Notifications) on the session bus, over sd-bus.
//
// How it behaves: the bus is opened on the first Send and kept; a call that
// fails drops the connection, so the next Send connects afresh (the service
// or the bus may have restarted). Each Send waits for the service's answer
// (up to the bus's call timeout), so "sent" means the service took it.
// Only daybrite-pim-full carries the bus; daybrite-pim hands a remind
// command over before it could get here (handoff.h).
#pragma once

#include <memory>
#include <string>

namespace pim::cli {

struct DesktopNotification {
    std::string summary;  // UTF-8
    std::string body;     // UTF-8, plain text
    bool late = false;    // sent as the hint "x-daybrite-late"
};

class NotificationBus {
public:
    NotificationBus();
    ~NotificationBus();
    NotificationBus(const NotificationBus&) = delete;
    NotificationBus& operator=(const NotificationBus&) = delete;

    // Empty when the service took the notification; else why not, for people.
    std::string Send(const DesktopNotification& notification);

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
};

}  // namespace pim::cli
