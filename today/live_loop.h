// A headless host with no task: it runs the item on the clock (real, or the
// virtual clock moved along with real time when --date was given) until
// SIGINT or SIGTERM.
#pragma once

class TodayHost;

int RunHeadlessLoop(TodayHost& host);
