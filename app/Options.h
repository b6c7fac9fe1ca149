#pragma once
// What the command line asked for.
#include <string>
#include <vector>

namespace app {

// The game's name on the window and its folder under the user's data folder.
inline constexpr const char* kGameTitle = "Tansy Horror";
inline constexpr const char* kDataFolder = "tansy-horror";

struct Options {
    bool headless = false;
    bool help = false;
    std::string scene;  // "" = scene 0 of the build list
    long frames = -1;   // -1 = until quit (headless needs a count)
    double dt = 1.0 / 60.0;
    std::string dataDir;
    std::string screenshot;
    std::string press;  // NAME@SECONDS[,...]
    std::string ads;    // watch | skip | none
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    bool verbose = false;    // debug log lines too
    double renderScale = 0;  // the 3D view's fixed resolution scale; 0 = chosen to hold the frame rate
};

// Parses argv (without the program name). Returns "" or an error message.
std::string ParseOptions(const std::vector<std::string>& args, Options& out);
const char* HelpText();

}  // namespace app
