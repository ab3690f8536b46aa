// A private D-Bus session for one test, and the recording notification
// service on it (notification_recorder.cpp).
//
// The bus is a dbus-daemon of its own (--fork; its pid is read back and it is
// killed at the end); DBUS_SESSION_BUS_ADDRESS points at it while it lives, so
// every program the test starts reaches it and never the desktop's bus. The
// recorder is started and stopped on demand, and Start waits until it owns
// the service's name.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace pim::test {

class SessionBus {
public:
    SessionBus() {
        FILE* daemon = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
        if (!daemon) return;
        char line[512] = {};
        if (std::fgets(line, sizeof line, daemon)) address_ = Chomp(line);
        if (std::fgets(line, sizeof line, daemon)) pid_ = std::atoi(line);
        pclose(daemon);
        if (!address_.empty()) setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    }
    ~SessionBus() {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        if (pid_ > 0) kill(pid_, SIGTERM);
    }
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    bool up() const { return !address_.empty() && pid_ > 0; }

private:
    static std::string Chomp(std::string text) {
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        return text;
    }
    std::string address_;
    pid_t pid_ = -1;
};

class NotificationRecorder {
public:
    explicit NotificationRecorder(std::string file) : file_(std::move(file)) {}
    ~NotificationRecorder() { Stop(); }
    NotificationRecorder(const NotificationRecorder&) = delete;
    NotificationRecorder& operator=(const NotificationRecorder&) = delete;

    // True once the recorder owns org.freedesktop.Notifications.
    bool Start() {
        std::filesystem::remove(file_ + ".ready");
        pid_ = fork();
        if (pid_ == 0) {
            execl(DAYBRITE_NOTIFICATION_RECORDER, DAYBRITE_NOTIFICATION_RECORDER, file_.c_str(), nullptr);
            _exit(127);
        }
        for (int i = 0; i < 500 && pid_ > 0; ++i) {
            if (std::filesystem::exists(file_ + ".ready")) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    // Every Notify call so far, one line each.
    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        std::ifstream in(file_);
        for (std::string line; std::getline(in, line);) calls.push_back(line);
        return calls;
    }

private:
    std::string file_;
    pid_t pid_ = -1;
};

}  // namespace pim::test
