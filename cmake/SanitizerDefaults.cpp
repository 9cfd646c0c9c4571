// Run-time defaults of the sanitizer build, compiled into each of its
// executables (kv_set_options). Settings in ASAN_OPTIONS still win.
//
// intercept_tls_get_addr=0: the runtime of GCC 12 (and clang 14) takes a
// thread-local block of a library loaded at run time that starts 16 bytes
// into a page for a glibc 2.19 block and reads its extent from the 16 bytes
// in front of it. glibc has not laid blocks out that way since 2.25: it
// allocates them with malloc, so a heap block that lands on that offset by
// chance hands LeakSanitizer a bogus range, and its tracer dies on it at exit
// ("Tracer caught signal 11") after the program itself succeeded. Qt loads
// such libraries at run time: the CUPS print support (GnuTLS, p11-kit,
// com_err) and libjpeg through the image plugins when a PDF holds a picture.
// Whether a run failed hung on the heap layout, so on one machine it failed
// every time. Without the interception those blocks are heap blocks made by
// the dynamic linker, which LeakSanitizer counts as reachable and scans, so
// every program and test keeps its full leak check.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
