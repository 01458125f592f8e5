// Saves that fail: whatever step of the write goes wrong, the old file stays as it was, the
// failure is reported once with the file's path, the frames go on, and a later save lands.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "PrefsTestSupport.h"
#include "host/core/Behaviour.h"
#include "host/engine/Runtime.h"
#include "host/prefs/AtomicFile.h"
#include "host/prefs/Prefs.h"
#include "host/scene/SceneManager.h"

using host::Prefs;
using host::atomic_file::Step;
using prefs_test::prefsLogLines;
using prefs_test::readText;

namespace {

// Stores the number of the frame it is in, every frame: a game that keeps saving progress.
struct FrameSaver : host::Behaviour {
    int frames = 0;
    void Update() override { host::prefs().setInt("frame", ++frames); }
};
HOST_REGISTER_COMPONENT(FrameSaver, "FrameSaver");

struct Fault {
    const char* name;
    Step step;
    int error;
};

const Fault kFaults[] = {
    {"folder refuses a new file", Step::create, EACCES},
    {"read-only file system", Step::create, EROFS},
    {"disk full halfway through", Step::write, ENOSPC},
    {"device error on sync", Step::sync, EIO},
    {"rename refused", Step::rename, EXDEV},
};

void failAt(Step step, int error) {
    host::atomic_file::setFaultHook([step, error](Step s) { return s == step ? error : 0; });
}

class PrefsFault : public prefs_test::PrefsFixture {
  protected:
    // A saved file to be kept: LevelOpen=3, myCash=500.
    std::string saveOldFile() {
        Prefs p;
        p.useFile(path());
        p.setInt("LevelOpen", 3);
        p.setInt("myCash", 500);
        p.flush();
        EXPECT_FALSE(p.dirty());
        return readText(path());
    }
    bool leftoverTemp() const { return std::filesystem::exists(path() + ".tmp"); }
};

TEST_F(PrefsFault, FailedSaveKeepsTheOldFileReportsOnceAndSucceedsLater) {
    for (const Fault& f : kFaults) {
        SCOPED_TRACE(f.name);
        host::resetProcessState();
        host::Log::instance().sceneStarted();
        const std::string old = saveOldFile();

        Prefs p;
        p.useFile(path());
        p.setInt("LevelOpen", 4);
        p.setInt("choice", 2);
        failAt(f.step, f.error);
        for (int frame = 0; frame < 5; ++frame) p.flush();
        EXPECT_TRUE(p.dirty()) << "a failed save must be retried";
        EXPECT_EQ(readText(path()), old) << "the old file was touched";
        EXPECT_FALSE(leftoverTemp());
        const auto lines = prefsLogLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(path()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(std::strerror(f.error)), std::string::npos) << lines[0];
        // Memory still has the new values for the running game.
        EXPECT_EQ(p.getInt("LevelOpen"), 4);

        host::atomic_file::setFaultHook(nullptr);
        p.flush();
        EXPECT_FALSE(p.dirty());
        Prefs reread;
        reread.useFile(path());
        EXPECT_EQ(reread.getInt("LevelOpen"), 4);
        EXPECT_EQ(reread.getInt("choice"), 2);
        EXPECT_EQ(reread.getInt("myCash"), 500);

        // Once a save went through, the next failure is news again.
        p.setInt("LevelOpen", 5);
        failAt(f.step, f.error);
        p.flush();
        p.flush();
        EXPECT_EQ(prefsLogLines().size(), 2u);
    }
}

TEST_F(PrefsFault, RealFullDeviceLeavesTheOldFile) {
    // A link to the full device stands at the temporary file's name. A save never writes
    // through a link there (which would once have met the kernel's own ENOSPC): it fails,
    // clears the name and keeps the old file.
    const std::string old = saveOldFile();
    std::filesystem::create_symlink("/dev/full", path() + ".tmp");
    Prefs p;
    p.useFile(path());
    p.setInt("LevelOpen", 9);
    p.flush();
    EXPECT_TRUE(p.dirty());
    EXPECT_EQ(readText(path()), old);
    ASSERT_EQ(prefsLogLines().size(), 1u);
    EXPECT_NE(prefsLogLines()[0].find(path() + ".tmp"), std::string::npos) << prefsLogLines()[0];
    // The failed save cleared the way; the retry writes a real file.
    p.flush();
    EXPECT_FALSE(p.dirty());
    EXPECT_FALSE(std::filesystem::is_symlink(path() + ".tmp"));
    Prefs reread;
    reread.useFile(path());
    EXPECT_EQ(reread.getInt("LevelOpen"), 9);
}

TEST_F(PrefsFault, ReadOnlyFolderLeavesTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const std::string old = saveOldFile();
    std::filesystem::permissions(
        dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    Prefs p;
    p.useFile(path());
    p.setInt("LevelOpen", 9);
    p.flush();
    p.flush();
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    EXPECT_TRUE(p.dirty());
    EXPECT_EQ(readText(path()), old);
    ASSERT_EQ(prefsLogLines().size(), 1u);
    EXPECT_NE(prefsLogLines()[0].find(path()), std::string::npos) << prefsLogLines()[0];
}

TEST_F(PrefsFault, GameFramesGoOnWhileSavesFail) {
    const std::string scene = (dir / "saver.json").string();
    prefs_test::writeText(
        scene, R"({"objects": [{"name": "saver", "components": [{"type": "FrameSaver"}]}]})");
    const std::string old = saveOldFile();
    host::prefs().useFile(path());
    ASSERT_TRUE(host::scenes().openFile(scene, 0).loaded);
    host::Log::instance().sceneStarted();

    host::Runtime runtime;
    failAt(Step::write, ENOSPC);
    for (int frame = 0; frame < 30; ++frame) runtime.frame(1.0f / 60.0f);
    auto* saver = host::scenes().current()->find("saver")->getComponent<FrameSaver>();
    ASSERT_NE(saver, nullptr);
    EXPECT_EQ(saver->frames, 30);
    EXPECT_EQ(readText(path()), old);
    EXPECT_EQ(prefsLogLines().size(), 1u);

    host::atomic_file::setFaultHook(nullptr);
    runtime.frame(1.0f / 60.0f);
    EXPECT_FALSE(host::prefs().dirty());
    Prefs reread;
    reread.useFile(path());
    EXPECT_EQ(reread.getInt("frame"), 31);
    EXPECT_EQ(reread.getInt("LevelOpen"), 3);
    host::resetProcessState();
}

}  // namespace
