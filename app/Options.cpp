/*
 * Turns command-line words into an Options value, or into a message for the first thing found
 * wrong. ParseOptions walks the words once and checks each value as it reads it, with the number
 * helpers where needed. Rules that span several options wait until the end, so the order of
 * options on the command line does not matter to them. On an error the Options may be partly
 * filled, so use it only after an empty result.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdlib>

namespace app {
namespace {

// True only if the whole text is a decimal number that fits a long. "12x" stops from_chars at the
// x, so ptr is not at the end and the result is false, though out already holds 12. Leading spaces
// and a plus sign are refused too.
bool ToLong(const std::string& s, long& out) {
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

bool ToDouble(const std::string& s, double& out) {
    // Without this test "" would pass: strtod reads nothing and leaves end at the start, which is
    // also the end of an empty text.
    if (s.empty()) return false;
    char* end = nullptr;
    // strtod also takes forms such as 1e-2, inf and nan, so callers must check the range
    // themselves.
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size();
}

}  // namespace

// The defaults and limits in this text are typed by hand: when one changes in Options or
// ParseOptions, change it here too.
const char* HelpText() {
    return "Tansy Horror\n"
           "\n"
           "usage:\n"
           "  tansy [options]                 play in a window\n"
           "  tansy --headless [options]      run the game loop with no window on a fixed clock\n"
           "  tansy prefs list|get KEY|set KEY TEXT|set-int KEY N|delete KEY [--data-dir DIR]\n"
           "                                  read and change the saved-data store\n"
           "  tansy walk SCENE [--script FILE] [--ads watch|skip|none] [--press NAME@SECONDS,...]\n"
           "            [--data-dir DIR]\n"
           "                                  the walkthrough bot plays a chapter headlessly\n"
           "                                  (FILE: another walkthrough than the scene's own); with\n"
           "                                  --press the run then presses the win panel's buttons\n"
           "                                  and names the scene it ends in\n"
           "  tansy walk --campaign [--data-dir DIR]\n"
           "                                  the bot plays the whole game from the boot scene: the\n"
           "                                  menu, each chapter with one death and revive, the win\n"
           "                                  panel's next button; it ends at the menu\n"
           "  tansy lint                      check the content: scenes, prefabs and chapter files load\n"
           "                                  cleanly and name only things that exist; exit 1 on any\n"
           "                                  problem\n"
           "  tansy --help                    this text\n"
           "\n"
           "options:\n"
           "  --scene NAME          start at this scene (default: scene 0 of the build list)\n"
           "  --frames N            run N frames, then exit (required with --headless)\n"
           "  --dt SECONDS          headless frame length (default 1/60)\n"
           "  --data-dir DIR        saved data folder (default $XDG_DATA_HOME/tansy-horror or\n"
           "                        ~/.local/share/tansy-horror)\n"
           "  --screenshot FILE     write the last rendered frame as PNG (window only)\n"
           "  --press NAME@SECONDS[,NAME@SECONDS...]\n"
           "                        press the UI button whose object is NAME that many real\n"
           "                        seconds into the run (also while the game is paused)\n"
           "  --ads watch|skip|none headless ad policy: watch to the end, close at once, never fill\n"
           "  --fullscreen          open full screen\n"
           "  --size WxH            window size (default 1280x720)\n"
           "  --render-scale F      draw the 3D view at F (0.25 to 1) of the window's resolution\n"
           "                        (default: lowered as needed to hold the frame rate, except\n"
           "                        when taking a screenshot)\n"
           "  --verbose             also print debug log lines\n";
}

std::string ParseOptions(const std::vector<std::string>& args, Options& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word as the option's value and moves i onto it, so the loop's own ++i
        // then goes past it. False when no word is left.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--verbose")
            o.verbose = true;
        else if (a == "--scene") {
            if (!value(o.scene) || o.scene.empty()) return "--scene needs a scene name";
        } else if (a == "--frames") {
            if (!value(v) || !ToLong(v, o.frames) || o.frames < 0)
                return "--frames needs a whole number of frames, 0 or more";
        } else if (a == "--dt") {
            // Written as !(dt > 0) rather than dt <= 0 so that nan is refused, as an ordering
            // comparison with nan is false. The lower bound of --render-scale is tested the same
            // way.
            if (!value(v) || !ToDouble(v, o.dt) || !(o.dt > 0) || o.dt > 1)
                return "--dt needs a frame length in seconds, above 0 and at most 1";
        } else if (a == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) return "--data-dir needs a folder";
        } else if (a == "--screenshot") {
            if (!value(o.screenshot) || o.screenshot.empty()) return "--screenshot needs a file name";
        } else if (a == "--press") {
            if (!value(o.press) || o.press.empty()) return "--press needs NAME@SECONDS[,NAME@SECONDS...]";
        } else if (a == "--ads") {
            if (!value(o.ads) || (o.ads != "watch" && o.ads != "skip" && o.ads != "none"))
                return "--ads needs watch, skip or none";
        } else if (a == "--render-scale") {
            if (!value(v) || !ToDouble(v, o.renderScale) || !(o.renderScale >= 0.25) || o.renderScale > 1)
                return "--render-scale needs a fraction from 0.25 to 1";
        } else if (a == "--size") {
            // "1280x720" gives x = 4, so the width is "1280" and the height "720". A missing value
            // and a missing x both end as npos, which is tested before x is used.
            const size_t x = (value(v) ? v.find('x') : std::string::npos);
            long w = 0, h = 0;
            if (x == std::string::npos || !ToLong(v.substr(0, x), w) || !ToLong(v.substr(x + 1), h) || w < 64 ||
                h < 64 || w > 16384 || h > 16384)
                return "--size needs WIDTHxHEIGHT, e.g. 1280x720";
            // The limits above keep both numbers well inside an int, so the casts lose nothing.
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else {
            return "unknown option '" + a + "' (see tansy --help)";
        }
    }
    // A negative count here means --frames was not given: the default is -1 and the parser accepts
    // only 0 or more.
    if (o.headless && o.frames < 0) return "--headless needs --frames N";
    if (o.headless && !o.screenshot.empty()) return "--screenshot needs a window; leave out --headless";
    // Zero frames will do for a plain headless run, but leaves no last frame to save.
    if (!o.screenshot.empty() && o.frames < 1) return "--screenshot needs --frames N (the frame to save)";
    return "";
}

}  // namespace app
