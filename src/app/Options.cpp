// Command-line parsing.
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "host/render/gl/GlRenderer.h"

namespace app {

// Turns the argument list into an Options object in one pass, then checks the combinations that
// cannot work together. Single values go through two strict parsers that accept a text only as a
// whole, and the first error stops the parse with a message for the user. The usage text is a
// plain literal: limits and defaults quoted in it are not derived from the code, so they must be
// changed by hand together with the parsing.
const char* usageText() {
    return "usage: haulage [--headless] [--ladder FILE|NAME] [--scene NAME|INDEX|PATH.json]\n"
           "               [--index K] [--frames N] [--script FILE] [--prefs FILE]\n"
           "               [--screenshot FILE] [--render-scale S]\n"
           "               [--platform android|ios|editor|desktop] [--screen WxH] [--seed N]\n"
           "               [--autoplay [LEVEL|all]] [--rounds N] [--check [LADDER]]\n"
           "               [--no-vsync] [--quiet] [--dump] [--help] [--version]\n"
           "\n"
           "  --headless   no window, no sound device, exactly 1/60 s per frame\n"
           "  --ladder     scene ladder file, or the name of a mission ladder beside the\n"
           "               game's (pizza, horse, excavator, air); default: scenes/ladder.json\n"
           "  --scene      start scene by name, index or scene file path (default: index 0)\n"
           "  --index      scene index the start scene reports\n"
           "  --frames     frames to run (default: to the script's last line, else 600\n"
           "               headless, or until the window closes)\n"
           "  --script     script of input, pokes and checks (see README.md)\n"
           "  --prefs      preferences file (default: in memory headless, the user's data\n"
           "               folder windowed)\n"
           "  --screenshot windowed: save the last frame as a PNG (with --frames)\n"
           "  --render-scale windowed: draw the 3D world at S times the window's size (0.25\n"
           "               to 1; default: the game's setting, full size on the desktop), the\n"
           "               HUD and menus at full size\n"
           "  --platform   platform the game believes it runs on (default: desktop headless,\n"
           "               editor windowed)\n"
           "  --screen     screen size in pixels (default: 1280x720; windowed: the first size\n"
           "               of the window)\n"
           "  --autoplay   headless: play levels by the on-screen buttons, one line per level\n"
           "               (LEVEL: a number or scene name; default: all); in a window: play\n"
           "               one level, on fixed steps\n"
           "  --rounds     autoplay: play the levels N times over in one process\n"
           "  --check      check every scene of every ladder (or of LADDER, a file or a name)\n"
           "               and print each problem; exit 0 when all are clean, else 2\n"
           "  --no-vsync   windowed: do not wait for the display between frames\n"
           "  --seed       seed of the game's random numbers (default: 0)\n"
           "  --quiet      do not print the developer log\n"
           "  --dump       print the final scene state as JSON\n";
}

// Whole text as a finite decimal number (from_chars of floating point is not everywhere yet).
static bool parseDecimal(const char* s, float& out) {
    char* end = nullptr;
    const double d = std::strtod(s, &end);
    // Rejects empty text, trailing characters as in "0.5x", and the "nan" and "inf" that strtod
    // accepts. NaN matters most: every range comparison with it is false, so it would slip through
    // the caller's limits. The output is left alone on failure.
    if (end == s || *end != '\0' || !std::isfinite(d)) return false;
    out = float(d);
    return true;
}

// Whole text as an integer of the type of `out`. from_chars skips no spaces and takes no plus
// sign, and it reports a value too large for the type instead of wrapping it. "12x" fails because
// parsing stops before the end, and "-1" fails for an unsigned type.
template <class T>
static bool parseNumber(const char* s, T& out) {
    const char* end = s + std::strlen(s);
    auto r = std::from_chars(s, end, out);
    return r.ec == std::errc() && r.ptr == end && end != s;
}

// Returns false with `error` set at the first problem. Options read before it have already been
// written to `o`, so the caller should not use `o` after a failure. A repeated option overwrites
// the earlier value, and --help does not stop the parse, so a later mistake still counts.
bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Fetches the argument after the current option and moves `i` onto it, so the loop does
        // not read it again as an option. The text is taken as it stands, even if it begins with
        // two dashes.
        auto value = [&](const char*& v) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--dump") {
            o.dump = true;
        } else if (a == "--no-vsync") {
            o.vsync = false;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--autoplay") {
            o.autoplay = "all";
            // The level is optional, so the next argument is taken only if it does not begin with
            // two dashes: "--autoplay 3" plays level 3, while "--autoplay --headless" keeps "all"
            // and leaves --headless for the next turn of the loop.
            if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) o.autoplay = argv[++i];
        } else if (a == "--check") {
            o.check = true;
            if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) o.checkLadder = argv[++i];
        } else if (a == "--rounds") {
            if (!value(v)) return false;
            // The comma expression sets the message and then yields false, which is what gets
            // returned; the other checks below use the same form.
            if (!parseNumber(v, o.rounds) || o.rounds < 1)
                return error = "--rounds takes a number of rounds", false;
        } else if (a == "--ladder") {
            if (!value(v)) return false;
            o.ladder = v;
        } else if (a == "--scene") {
            if (!value(v)) return false;
            o.scene = v;
        } else if (a == "--script") {
            if (!value(v)) return false;
            o.script = v;
        } else if (a == "--prefs") {
            if (!value(v)) return false;
            o.prefs = v;
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            o.screenshot = v;
        } else if (a == "--index") {
            // Parsed into a local first, so the option stays unset unless the value is valid.
            int k;
            if (!value(v)) return false;
            if (!parseNumber(v, k) || k < 0) return error = "--index takes a scene index", false;
            o.index = k;
        } else if (a == "--frames") {
            std::uint64_t n;
            if (!value(v)) return false;
            if (!parseNumber(v, n)) return error = "--frames takes a number of frames", false;
            o.frames = n;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            if (!parseNumber(v, o.seed)) return error = "--seed takes a whole number", false;
        } else if (a == "--render-scale") {
            float scale = 0;
            if (!value(v)) return false;
            // The lower limit comes from the renderer's constant, but the message spells it out as
            // 0.25; the two have to agree.
            if (!parseDecimal(v, scale) || scale < host::kMinRenderScale || scale > 1)
                return error =
                           "--render-scale takes a share of the window's size from 0.25 to 1, "
                           "e.g. 0.5",
                       false;
            o.renderScale = scale;
        } else if (a == "--platform") {
            if (!value(v)) return false;
            if (!host::parsePlatform(v, o.platform))
                return error = "--platform takes android, ios, editor or desktop", false;
            // Records that the platform was chosen explicitly, since the value alone cannot be
            // told from a default.
            o.platformGiven = true;
        } else if (a == "--screen") {
            if (!value(v)) return false;
            std::string s = v;
            auto x = s.find('x');
            int w = 0, h = 0;
            // For "1280x720" the split is at index 4, giving "1280" and "720". A second x, as in
            // "1280x720x2", leaves "720x2" for the height, which fails as a whole number. The
            // missing-x test must come first, because the substrings depend on a valid position.
            if (x == std::string::npos || !parseNumber(s.substr(0, x).c_str(), w) ||
                !parseNumber(s.substr(x + 1).c_str(), h) || w <= 0 || h <= 0 || w > 16384 ||
                h > 16384)
                return error = "--screen takes WIDTHxHEIGHT, e.g. 1280x720", false;
            o.screenWidth = w;
            o.screenHeight = h;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    // The combinations are checked after the loop, so the order of the options on the command line
    // makes no difference. An empty autoplay text means it was not asked for.
    if (!o.autoplay.empty() && !o.script.empty()) {
        error = "--autoplay runs without a script";
        return false;
    }
    // A bare --autoplay stands for "all", so in a window the level has to be named, and the number
    // of rounds has to stay at 1.
    if (!o.autoplay.empty() && !o.headless && (o.autoplay == "all" || o.rounds != 1)) {
        error = "--autoplay in a window plays one level (for screenshots: --frames, --screenshot)";
        return false;
    }
    // Tests whether a scale was given at all, not its value: even a scale of 1 is refused in a
    // headless run.
    if (o.headless && o.renderScale) {
        error = "--render-scale needs a window (headless runs draw nothing)";
        return false;
    }
    if (o.headless && !o.screenshot.empty()) {
        error =
            "--screenshot needs a window (no --headless; without a display set "
            "SDL_VIDEODRIVER=offscreen)";
        return false;
    }
    return true;
}

}  // namespace app
