// Screenshots are written whole or not at all: a write that fails part way (the file size limit
// of a child process stands in for a full disk) reports failure and leaves neither half a PNG
// nor a temporary file, and an earlier screenshot at the path stays as it was.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app/Screenshot.h"
#include "host/render/Image.h"

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> filesIn(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
    return out;
}

class ScreenshotFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name too: under node every process has the same pid, and ctest runs the
        // tests of this file side by side.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir = fs::temp_directory_path() /
              ("haulage-shots-" + std::to_string(::getpid()) + "-" + test);
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Noise, so that the PNG stays large: about 200 kB.
        std::mt19937 rng(5);
        noise.resize(std::size_t(kSide) * kSide * 4);
        for (auto& b : noise) b = std::uint8_t(rng());
    }
    void TearDown() override { fs::remove_all(dir); }

    static constexpr int kSide = 224;
    fs::path dir;
    std::vector<std::uint8_t> noise;
};

TEST_F(ScreenshotFiles, AWholeScreenshotReadsBack) {
    const fs::path path = dir / "shot.png";
    std::string error;
    ASSERT_TRUE(app::writeScreenshot(path.string(), noise.data(), kSide, kSide, error)) << error;
    host::Bitmap back;
    ASSERT_TRUE(host::readPngFile(path.string(), back, error)) << error;
    EXPECT_EQ(back.rgba, noise);
    EXPECT_EQ(filesIn(dir), std::vector<fs::path>{"shot.png"});
}

TEST_F(ScreenshotFiles, AWriteThatFailsPartWayLeavesNoPartialFile) {
    const fs::path path = dir / "shot.png";
    const std::string earlier = "an earlier screenshot";
    std::ofstream(path, std::ios::binary) << earlier;
    ASSERT_GT(host::encodePng(noise.data(), kSide, kSide).size(), 100000u);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Writes past 64 kB fail with EFBIG, as they would on a disk that is full by then.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 << 10, 64 << 10};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        const bool ok = app::writeScreenshot(path.string(), noise.data(), kSide, kSide, error);
        const bool named = error.find(path.string()) != std::string::npos;
        _exit(ok ? 10 : named ? 0 : 11);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: reported success; 11: the error names no path";
    EXPECT_EQ(contents(path), earlier);
    EXPECT_EQ(filesIn(dir), std::vector<fs::path>{"shot.png"});
}

TEST_F(ScreenshotFiles, NoFolderOrNoImageIsAFailure) {
    std::string error;
    EXPECT_FALSE(app::writeScreenshot((dir / "none" / "shot.png").string(), noise.data(), kSide,
                                      kSide, error));
    EXPECT_NE(error.find("no folder"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir / "none"));
    EXPECT_FALSE(app::writeScreenshot((dir / "shot.png").string(), noise.data(), 0, kSide, error));
    EXPECT_TRUE(filesIn(dir).empty());
}

}  // namespace
