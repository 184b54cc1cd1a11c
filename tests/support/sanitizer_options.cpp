// Sanitizer settings of every test program, built in: the runtime asks for them before main,
// so they hold however the program is started (ctest, by hand, a debugger).

#define LUMO_SANITIZER_OPTIONS extern "C" __attribute__((visibility("default"), used)) const char*

LUMO_SANITIZER_OPTIONS __asan_default_options() {
    return "detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1";
}

LUMO_SANITIZER_OPTIONS __lsan_default_options() {
    return "suppressions=" LUMO_TEST_SUPPORT_DIR "/../lsan.supp:print_suppressions=0";
}

LUMO_SANITIZER_OPTIONS __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}

// Tests start outside tools (pdftoppm, exiftool) through QProcess, whose child only execs;
// ThreadSanitizer would otherwise end that child because the parent has threads.
LUMO_SANITIZER_OPTIONS __tsan_default_options() {
    return "suppressions=" LUMO_TEST_SUPPORT_DIR "/../tsan.supp:die_after_fork=0";
}
