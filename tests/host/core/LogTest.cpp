// The developer log: a line put together in the caller's buffer reads as the string-built one,
// and is kept and handed on exactly where a string line is.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "host/core/Log.h"
#include "host/core/Registry.h"

using namespace host;

namespace {

class LogTest : public ::testing::Test {
  protected:
    void SetUp() override { resetProcessState(); }
    void TearDown() override {
        Log::instance().setSink(nullptr);
        resetProcessState();
    }
};

TEST_F(LogTest, FloatsWrittenInPlaceReadAsFloatText) {
    for (float v : {0.0f, 12.5f, 0.6949995f, -17.18733f, 1e-7f, FLT_MAX, -FLT_MIN}) {
        char buf[32];
        char* end = writeFloatText(buf, buf + sizeof buf, v);
        EXPECT_EQ(std::string(buf, end), floatText(v)) << v;
    }
    char tiny[3];
    EXPECT_EQ(writeFloatText(tiny, tiny + sizeof tiny, 0.6949995f), tiny);  // does not fit
}

TEST_F(LogTest, ALineFromABufferIsKeptAndHandedOnLikeAStringLine) {
    std::vector<std::string> sunk;
    Log& log = Log::instance();
    log.setSink([&](std::uint64_t, const std::string& line) { sunk.push_back(line); });
    log.writeText("speed = 17.425053");
    log.write("speed = 0");
    EXPECT_EQ(sunk, (std::vector<std::string>{"speed = 17.425053", "speed = 0"}));
    EXPECT_EQ(log.sinceSceneStart(), sunk);

    // Neither kept nor handed on: nothing is made of it, and nothing shows later.
    log.setSink(nullptr);
    log.setKeepLines(false);
    log.writeText("speed = 3");
    log.setKeepLines(true);
    EXPECT_TRUE(log.sinceSceneStart().empty());
    EXPECT_FALSE(log.contains("speed = 3"));
}

}  // namespace
