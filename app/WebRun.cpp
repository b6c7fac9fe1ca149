// The game in a browser page: the page's animation loop calls one frame at a time (a loop of
// our own would never hand control back to the browser), and every save is copied to the
// browser's lasting storage as soon as it is committed.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdio>

#include "app/Boot.h"
#include "app/WindowRun.h"
#include "engine/store/Prefs.h"

namespace app {

namespace {

struct Page {
    explicit Page(const Options& options) : boot(options), run(boot.engine()) {}
    Boot boot;
    eng::WindowedRun run;
};

void PageFrame(void* arg) {
    auto* page = static_cast<Page*>(arg);
    const bool going = page->run.Frame();
    const std::string failure = page->boot.RunError();
    if (!failure.empty()) std::fprintf(stderr, "tansy: %s\n", failure.c_str());
    if (going && failure.empty()) return;
    emscripten_cancel_main_loop();
    page->run.Close();
    eng::Prefs::Flush();
}

}  // namespace

int RunWindow(const Options& options) {
    // pre.js mounted the data folder on the browser's storage and filled it before main.
    eng::Prefs::SetCommitListener([] { EM_ASM({ Module.tansyPersist(); }); });
    // The page outlives main: it is never freed, as the page's loop goes on after main returns.
    auto* page = new Page(options);
    eng::WindowOptions w = WindowOptionsFor(options);
    w.gles = true;  // WebGL 2
    if (const int failed = StartWindow(page->boot, page->run, w)) return failed;
    emscripten_set_main_loop_arg(PageFrame, page, 0, 0);
    return 0;
}

}  // namespace app
#endif
