// Defaults of the sanitizer runtimes for every fuzz target. An undefined-behaviour report ends
// the run and leaves a crash file, like any other finding; UBSAN_OPTIONS still overrides these
// (for example with a suppressions file for a bug already known).
extern "C" const char* __ubsan_default_options();
extern "C" const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1";
}
