// Under the sanitizers the test binary keeps every shared library it loads mapped until exit.
// The GL driver and SDL's back ends are loaded and unloaded with each window; once a library is
// gone LeakSanitizer can neither see pointers held in its globals nor name it, and reports its
// caches as leaks of "<unknown module>". Unloading nothing lets it check them like the rest.
#ifdef TANSY_SANITIZE
extern "C" int dlclose(void*) { return 0; }
#endif
