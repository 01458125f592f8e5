// Whole windowed runs in this process, on SDL's offscreen video and dummy sound drivers: the
// preferences file, closing the window, the pause on a trip to the background, the platform.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/WindowRunner.h"
#include "host/core/Behaviour.h"
#include "host/core/Registry.h"
#include "host/core/Time.h"
#include "host/input/Input.h"
#include "host/platform/Platform.h"
#include "host/prefs/Prefs.h"

namespace {

// Each test lets app::runWindowed run to its return, then inspects what is left: the process-wide
// time, input and platform, the preferences file, saved screenshots and the exit status. The
// fixture selects SDL drivers that need no display or sound card and makes an empty temporary
// folder. Input is queued in SDL beforehand, because the test gets control back only when the run
// is over. The probe components belong to the run's scene, so they report through this global
// counter.
int pausesHeard = 0;

// Writes a preference when it wakes and counts the pause messages it hears.
class WindowTestProbe : public host::Behaviour {
  public:
    void Awake() override { host::prefs().setInt("probe.awake", 1); }
    // The two weights tell the messages apart in one number: a total of 2 means two pauses and no
    // resume, since a single resume would add 100.
    void OnApplicationPause(bool paused) { pausesHeard += paused ? 1 : 100; }
    static void bind(host::Binder<WindowTestProbe>& b) {
        b.method("OnApplicationPause", &WindowTestProbe::OnApplicationPause);
    }
};

HOST_REGISTER_COMPONENT(WindowTestProbe, "WindowTestProbe");

namespace fs = std::filesystem;

class WindowRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Host state outlives a run, and the tests read it afterwards, so each must start from a
        // clean one.
        host::resetProcessState();
        pausesHeard = 0;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir = fs::temp_directory_path() / ("haulage-window-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        options.scene = std::string(HAULAGE_TEST_FIXTURES) + "/window/probe_scene.json";
        options.prefs = (dir / "prefs.txt").string();
        options.quiet = true;
    }
    void TearDown() override {
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_AUDIODRIVER");
        fs::remove_all(dir);
    }

    // Events waiting in SDL's queue when the window opens, as if they came in the first frame.
    static void queue(std::vector<SDL_Event> events) {
        // The event subsystem must be up before anything can be pushed. SDL counts initialisations
        // of a subsystem, so a later one by the runner adds to this one. SDL_PushEvent returns 1
        // only when the event was really queued; 0 means a filter dropped it.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        for (SDL_Event& e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    // Reads through a separate Prefs object, so the value comes from the file and not from the
    // process-wide preferences in memory. A missing key gives -1.
    int storedPref(const std::string& key) {
        host::Prefs stored;
        stored.useFile(options.prefs);
        return stored.getInt(key, -1);
    }

    // Each line of a script starts with the frame it acts on. The file is overwritten on each
    // call, so a test has one script at a time.
    std::string script(const std::string& text) {
        std::string path = (dir / "run.script").string();
        FILE* f = std::fopen(path.c_str(), "w");
        std::fputs(text.c_str(), f);
        std::fclose(f);
        return path;
    }

    fs::path dir;
    app::Options options;
};

TEST_F(WindowRunTest, RunsItsFramesWithTheGivenPreferencesFileAndTheEditorPlatform) {
    options.frames = 3;
    options.script = script("2 pref window.test 7\n3 expect pref window.test 7\n");
    EXPECT_EQ(app::runWindowed(options), 0);
    EXPECT_EQ(host::time().frameCount, 3u);
    EXPECT_EQ(storedPref("window.test"), 7);
    EXPECT_EQ(host::input().platform(), host::Platform::Editor);
    EXPECT_STREQ(host::platform().backendName(), "desktop");
    // The size a run gets when the options leave it alone.
    EXPECT_EQ(host::input().screenWidth(), 1280);
    EXPECT_EQ(host::input().screenHeight(), 720);
}

TEST_F(WindowRunTest, AChosenPlatformAndWindowSizeAreKept) {
    options.frames = 1;
    options.platform = host::Platform::Android;
    // Marks the platform as chosen; the test above leaves this unset and ends up on Editor.
    options.platformGiven = true;
    options.screenWidth = 480;
    options.screenHeight = 800;
    EXPECT_EQ(app::runWindowed(options), 0);
    EXPECT_EQ(host::input().platform(), host::Platform::Android);
    EXPECT_EQ(host::input().screenWidth(), 480);
    EXPECT_EQ(host::input().screenHeight(), 800);
}

TEST_F(WindowRunTest, ClosingTheWindowEndsTheRunAndWritesThePreferences) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    queue({quit});
    // Far more frames than the test could wait for, so returning with a frame count of 0 shows
    // that the quit event ended the run.
    options.frames = 100000;
    EXPECT_EQ(app::runWindowed(options), 0);
    EXPECT_EQ(host::time().frameCount, 0u) << "closed before the first frame ran";
    EXPECT_EQ(storedPref("probe.awake"), 1) << "set while the scene woke, written at close";
}

TEST_F(WindowRunTest, ATripToTheBackgroundTellsTheSceneOnce) {
    // Focus loss and minimizing are two events of one trip, so the second must not send the
    // message again.
    SDL_Event lost{}, minimized{};
    lost.type = minimized.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    minimized.window.event = SDL_WINDOWEVENT_MINIMIZED;
    queue({lost, minimized});
    options.frames = 3;
    EXPECT_EQ(app::runWindowed(options), 0);
    EXPECT_EQ(pausesHeard, 2) << "both objects, each once, with pause = true";
}

TEST_F(WindowRunTest, TheWindowsEventsReachTheInputSnapshot) {
    SDL_Event right{}, press{};
    right.type = SDL_KEYDOWN;
    right.key.keysym.sym = SDLK_RIGHT;
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 100;
    press.button.y = 20;
    queue({right, press});
    // No frame count is set, yet the run ends after the script's last frame, 3. The axis gains 3
    // units a second, so three frames of 1/60 s bring it to 0.15.
    options.script = script("3 pref unused 1\n");  // a script fixes the frames at 1/60 s
    EXPECT_EQ(app::runWindowed(options), 0);
    EXPECT_TRUE(host::input().getKey("right"));
    EXPECT_NEAR(host::input().getAxis("Horizontal"), 3 * 3.0f / 60, 1e-4) << "3 frames of 1/60 s";
    EXPECT_TRUE(host::input().getMouseButton());
    EXPECT_FLOAT_EQ(host::input().mousePosition().x, 100);
    // Row 20 of 720 is 720 - 21 = 699 up from the bottom.
    EXPECT_FLOAT_EQ(host::input().mousePosition().y, 699);
}

TEST_F(WindowRunTest, F11TogglesFullScreenAndTheScreenSizeFollows) {
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    queue({f11});
    options.frames = 3;
    options.screenWidth = 400;
    options.screenHeight = 300;
    EXPECT_EQ(app::runWindowed(options), 0);
    EXPECT_TRUE(host::input().getKey("f11"));
    // Desktop full screen: the display's size (the offscreen driver's display is larger).
    EXPECT_GT(host::input().screenWidth(), 400);
    EXPECT_GT(host::input().screenHeight(), 300);
}

TEST_F(WindowRunTest, F12SavesAScreenshotInTheCurrentFolder) {
    SDL_Event f12{};
    f12.type = SDL_KEYDOWN;
    f12.key.keysym.sym = SDLK_F12;
    queue({f12});
    options.frames = 2;
    const fs::path before = fs::current_path();
    // The screenshot goes to the current folder, which belongs to the whole process. It is put
    // back before the first check, so later tests do not inherit a folder that TearDown deletes.
    fs::current_path(dir);
    const int status = app::runWindowed(options);
    fs::current_path(before);
    EXPECT_EQ(status, 0);
    int shots = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // The folder may also hold the preferences file, so only names with both the prefix and
        // the extension count.
        if (name.rfind("haulage-", 0) == 0 && entry.path().extension() == ".png") {
            ++shots;
            EXPECT_GT(entry.file_size(), 0u);
        }
    }
    EXPECT_EQ(shots, 1);
}

// A scene that arrives at the end of a frame is not drawn before its first frame has run (a
// level would show its HUD for a frame under where its intro comes up): an F12 screenshot asked
// for in that frame is of the next picture.
TEST_F(WindowRunTest, ASceneJustLoadedIsNotShownBeforeItsFirstFrame) {
    SDL_Event f12{};
    f12.type = SDL_KEYDOWN;
    f12.key.keysym.sym = SDLK_F12;
    queue({f12});
    options.ladder = std::string(HAULAGE_TEST_FIXTURES) + "/window/two_scenes.json";
    options.scene = "first";
    options.script = script("1 load second\n");
    options.frames = 3;
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    const int status = app::runWindowed(options);
    fs::current_path(before);
    EXPECT_EQ(status, 0);
    std::vector<std::string> shots;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("haulage-", 0) == 0) shots.push_back(name);
    }
    ASSERT_EQ(shots.size(), 1u);
    // The part after the last dash is the frame number. The key arrives in frame 1, which is also
    // when the script loads the second scene, so the picture waits for frame 2.
    EXPECT_EQ(shots[0].substr(shots[0].rfind('-')), "-2.png") << shots[0];
}

TEST_F(WindowRunTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    options.frames = 2;
    // The missing folder is not created for the screenshot, and the run reports this as status 2.
    options.screenshot = (dir / "missing" / "shot.png").string();
    EXPECT_EQ(app::runWindowed(options), 2);
    options.screenshot = (dir / "shot.png").string();
    // SetUp does not run between two runs of one test, so the state left by the first is cleared
    // by hand.
    host::resetProcessState();
    EXPECT_EQ(app::runWindowed(options), 0);
    EXPECT_GT(fs::file_size(options.screenshot), 0u);
}

}  // namespace
