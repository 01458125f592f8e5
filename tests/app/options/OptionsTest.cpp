// The command line: the render scale's values taken and refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace {

// Runs `parseOptions` over a table of argument lists and checks each outcome: either the scale
// ends up in `renderScale`, or the call is refused with a message holding the expected words. Each
// case starts with fresh Options and an empty error, so nothing carries over from the case before.
struct Case {
    std::vector<std::string> args;
    bool ok;
    float scale;        // when ok: the scale asked for, 0 for none
    const char* error;  // when refused: part of the message
};

bool parse(const std::vector<std::string>& args, app::Options& o, std::string& error) {
    // The program's name takes argv[0], as on a real command line, so a case's arguments start at
    // index 1.
    std::vector<std::string> words = {"haulage"};
    words.insert(words.end(), args.begin(), args.end());
    // The pointers lead into the strings of `words`, so they are taken only once that list is
    // complete: adding to it later could move the strings.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    return app::parseOptions(int(argv.size()), argv.data(), o, error);
}

TEST(Options, RenderScale) {
    const Case cases[] = {
        {{}, true, 0, ""},
        {{"--render-scale", "0.5"}, true, 0.5f, ""},
        {{"--render-scale", "1"}, true, 1, ""},
        {{"--render-scale", "0.25"}, true, 0.25f, ""},
        {{"--render-scale", "0.2"}, false, 0, "from 0.25 to 1"},
        {{"--render-scale", "1.5"}, false, 0, "from 0.25 to 1"},
        {{"--render-scale", "0"}, false, 0, "from 0.25 to 1"},
        {{"--render-scale", "-0.5"}, false, 0, "from 0.25 to 1"},
        {{"--render-scale", "nan"}, false, 0, "from 0.25 to 1"},
        {{"--render-scale", "half"}, false, 0, "from 0.25 to 1"},
        {{"--render-scale", "0.5x"}, false, 0, "from 0.25 to 1"},
        {{"--render-scale", ""}, false, 0, "from 0.25 to 1"},
        {{"--render-scale"}, false, 0, "needs a value"},
        {{"--headless", "--render-scale", "0.5"}, false, 0, "needs a window"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        app::Options o;
        std::string error;
        // A wrong outcome ends the whole test here, since the checks below rely on it.
        ASSERT_EQ(parse(c.args, o, error), c.ok) << error;
        if (!c.ok) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        } else if (c.scale == 0) {
            // No option given must leave the value absent, which is not the same as a scale of 0.
            EXPECT_FALSE(o.renderScale.has_value());
        } else {
            ASSERT_TRUE(o.renderScale.has_value());
            EXPECT_FLOAT_EQ(*o.renderScale, c.scale);
        }
    }
}

}  // namespace
