// Entry point of the game binary: parses the command line and runs the game.
#include <cstdio>
#include <string>

#include "app/HeadlessRunner.h"
#include "app/autoplay/Autoplay.h"
#include "app/Options.h"
#include "app/SceneCheck.h"
#include "app/WindowRunner.h"

// Turns the command line into options and hands the run to a single runner, whose result becomes
// the exit code. A bad command line ends with 2 and the usage text on stderr.
int main(int argc, char** argv) {
    app::Options options;
    std::string error;
    if (!app::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "haulage: %s\n%s", error.c_str(), app::usageText());
        return 2;
    }
    if (options.help) {
        std::fputs(app::usageText(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("haulage %s\n", HAULAGE_VERSION);
        return 0;
    }
    if (options.check) return app::runCheck(options);
    // Order matters: a check wins over both run modes, and autoplay takes effect here only
    // together with headless; without it the options go to the windowed runner.
    if (!options.autoplay.empty() && options.headless) return app::runAutoplay(options);
    return options.headless ? app::runHeadless(options) : app::runWindowed(options);
}
