// A loadable library that is no Today item: it exports nothing the host asks for.
extern "C" int TodayBareModuleAnswer() { return 42; }
