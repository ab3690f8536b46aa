/*
 * Implements the fixture's file and snapshot helpers and builds the iCalendar input the kill
 * rounds import. Save copies the device folder over the saved folder and Restore copies it back,
 * so a test must call Save before its first Restore.
 */
#include "hardening/kill_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "hardening/kill_run.h"

void KillTest::WriteFile(const std::string& name, const std::string& text) const {
    std::ofstream(File(name), std::ios::binary) << text;
}

void KillTest::Save() const { RestoreFolder(Device(), Saved()); }

void KillTest::Restore() const { RestoreFolder(Saved(), Device()); }

std::string EventsCalendar(const std::string& prefix, int count, int year) {
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Daybrite//Kill test//EN\r\n";
    for (int i = 0; i < count; ++i) {
        // Months run 1 to 12 and days 1 to 28, so every date is valid: i = 45 gives day-of-year
        // 45, month 2, day 18, hour 21, which is 20250218T210000Z for 2025.
        const int dayOfYear = i % 360;
        char start[32];
        std::snprintf(start, sizeof start, "%04d%02d%02dT%02d0000Z", year, 1 + dayOfYear / 30, 1 + dayOfYear % 28,
                      i % 24);
        text += "BEGIN:VEVENT\r\nUID:" + prefix + "-" + std::to_string(i) + "\r\nSUMMARY:" + prefix + " " +
                std::to_string(i) + "\r\nDTSTART:" + start + "\r\nDURATION:PT1H\r\nEND:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}
