// Compiled into every test program (an interface source of the support
// library): LeakSanitizer reads this hook from the executable only.
// fontconfig loses a few hundred bytes while it parses its configuration
// (once per process, inside FcInit); without frame pointers in the system
// library the report only names the library, so that is what is matched.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
