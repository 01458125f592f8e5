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
         "s.script:1: frame 18446744073709551616 is past the last frame"},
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

// Numbers are read strictly: a value that does not fit, or is not a finite number, is a usage
// error naming the line, never a wrapped value or a NaN that makes every comparison pass.
TEST(ScriptParse, NumbersOutOfRangeOrNotFiniteAreRefused) {
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"18446744073709551615 dump", "frame 18446744073709551615 is past the last frame"},
        {"10000001 dump", "frame 10000001 is past the last frame"},
        {"1 load 4294967299", "scene index 4294967299 is out of range"},
        {"1 load \"\"", "load takes a scene name or index"},
        {"1 expect scene 4294967296", "scene index 4294967296 is out of range"},
        {"1 expect pref a 99999999999999999", "preference value '99999999999999999' is not"},
        {"1 pref a 2147483648", "preference value '2147483648' is not a 32-bit integer"},
        {"1 touch 4294967297 began 1 2", "touch id '4294967297' is not a 32-bit integer"},
        {"1 touch 1.5 began 1 2", "touch id '1.5' is not a 32-bit integer"},
        {"1 expect position car 0 0 0 nan", "'nan' is not a number"},
        {"1 expect position car 0 inf 0 1", "'inf' is not a number"},
        {"1 expect timescale nan", "'nan' is not a number"},
        {"1 expect volume -NAN", "'-NAN' is not a number"},
        {"1 tap 1e39 5", "'1e39' is not a number"},
        {"1 axis Horizontal 0x1p3", "'0x1p3' is not a number"},
        {"1 accel 0 infinity 0", "'infinity' is not a number"},
        {"1 pad leftx 1.5", "pad axis leftx takes a number from -1 to 1"},
        {"1 pad lefttrigger nan", "pad axis lefttrigger takes a number from -1 to 1"},
        {"1 pad start 1", "pad button start takes down|up"},
        {"1 pad guide down", "pad takes a button"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const app::ParsedScript s = app::parseScript(std::string(c.line) + "\n", "s.script");
        EXPECT_TRUE(s.lines.empty());
        ASSERT_EQ(s.errors.size(), 1u);
        EXPECT_EQ(s.errors[0].rfind(std::string("s.script:1: ") + c.error, 0), 0u) << s.errors[0];
    }
    // The edges themselves are fine.
    const app::ParsedScript edges = app::parseScript(
        "10000000 dump\n1 load 2147483647\n1 pref a -2147483648\n1 tap -3.4e38 .5\n"
        "1 touch 2147483647 began 0 0\n1 pad leftx -1\n1 pad a down\n",
        "s.script");
    EXPECT_TRUE(edges.errors.empty()) << edges.errors.front();
    EXPECT_EQ(edges.lines.size(), 7u);
}

}  // namespace
