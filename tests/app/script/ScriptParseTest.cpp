// The runner's script parser on lines a hand-edited or copied script may hold: blank lines of
// stray carriage returns, open quotes, bad frame numbers. Each is kept or named, never a crash.
#include <gtest/gtest.h>

#include <string>

#include "app/Script.h"

namespace {

struct Case {
    const char* name;
    std::string text;
    std::size_t lines;  // kept
    const char* error;  // the only error expected; empty for none
};

TEST(ScriptParse, OddLinesAreSkippedOrNamed) {
    const Case cases[] = {
        {"carriage returns only", "\r\r\n10 dump\n", 1, ""},
        {"spaces and carriage returns", " \r \r\n", 0, ""},
        {"windows line ends", "5 tap 1 2\r\n6 dump\r\n", 2, ""},
        {"quote left open", "3 expect log \"half\n", 0, "s.script:1: a quote is not closed"},
        {"empty quoted frame", "\"\" dump\n", 0,
         "s.script:1: a line starts with its frame number, not ''"},
        {"frame past 64 bits", "18446744073709551616 dump\n", 0,
         "s.script:1: a line starts with its frame number"},
        {"frame alone", "\r7\r\n", 0, "s.script:1: no command after the frame number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const app::ParsedScript s = app::parseScript(c.text, "s.script");
        EXPECT_EQ(s.lines.size(), c.lines);
        if (std::string(c.error).empty()) {
            EXPECT_TRUE(s.errors.empty()) << s.errors.front();
        } else {
            ASSERT_EQ(s.errors.size(), 1u);
            EXPECT_EQ(s.errors[0].rfind(c.error, 0), 0u) << s.errors[0];
        }
    }
}

}  // namespace
