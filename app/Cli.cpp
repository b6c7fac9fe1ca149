/*
 * Chooses what the program does from its arguments and returns the exit code. The subcommands
 * prefs, walk and lint are matched by the first word, ahead of ParseOptions, which would refuse
 * them as unknown options. Everything else is parsed as options for a headless or windowed run.
 */
#include "app/Cli.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "app/Options.h"
#include "app/PrefsCommand.h"
#include "app/WalkCommand.h"
#include "app/WindowRun.h"
#include "tools/SceneLint.h"

namespace app {

int Main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "prefs") {
        return RunPrefsCommand(std::vector<std::string>(args.begin() + 1, args.end()), std::cout, std::cerr);
    }
    if (!args.empty() && args[0] == "walk") return RunWalk(std::vector<std::string>(args.begin() + 1, args.end()));
    // Tested ahead of plain lint, whose branch would also match these words and run the full
    // check.
    if (args.size() == 2 && args[0] == "lint" && args[1] == "--names") {
        std::printf("%s\n", tools::NameTablesJson().c_str());
        return 0;
    }
    if (!args.empty() && args[0] == "lint") {
        // Problems go to standard error and the totals to standard output, so the two can be
        // redirected separately.
        const auto problems = tools::LintAll();
        for (const auto& p : problems) std::fprintf(stderr, "%s: %s\n", p.file.c_str(), p.message.c_str());
        std::printf("%zu scene(s) and %zu prefab(s) checked, %zu problem(s)\n", tools::ListScenes().size(),
                    tools::ListPrefabs().size(), problems.size());
        return problems.empty() ? 0 : 1;
    }
    Options options;
    const std::string err = ParseOptions(args, options);
    if (!err.empty()) {
        std::fprintf(stderr, "tansy: %s\n", err.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(HelpText(), stdout);
        return 0;
    }
    return options.headless ? RunHeadless(options) : RunWindow(options);
}

}  // namespace app
