// Under the sanitizers the test binary keeps every shared library it loads mapped until exit.
// The GL driver and SDL's back ends are loaded and unloaded with each window; once a library is
// gone LeakSanitizer can neither see pointers held in its globals nor name it, and reports its
// caches as leaks of "<unknown module>", which no suppression can match by library. Unloading
// nothing lets it check them like the rest: the driver's caches are reachable from its globals
// at exit, so they are not leaks, and nothing about the driver needs suppressing
// (scripts/lsan.supp names only D-Bus). Our own leaks are still reported with their frames: an
// allocation planted in Window::Open and never freed shows as one direct leak of its size in
// each window test, and nothing else; with this file left out the same run also lists the
// driver's caches as <unknown module> leaks.
#ifdef TANSY_SANITIZE
extern "C" int dlclose(void*) { return 0; }
#endif
