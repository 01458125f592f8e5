// The free camera on its own (SDL events made by hand) and in a window run: where it starts,
// how it flies and looks, and that the game does not see the input it takes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/FreeCamera.h"
#include "app/Options.h"
#include "app/WindowRunner.h"
#include "host/core/Object.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/input/Input.h"
#include "host/render/Camera.h"

namespace {

// Feeds hand-made SDL events to the free camera and compares its pose with worked-out positions
// and directions. The fixture supplies a scene with one camera, and a test must call `toggle` with
// that scene before the free camera has a view or takes input. The last test runs the whole window
// with events queued beforehand, then looks at the input state left behind to see which keys
// reached the game.
SDL_Event keyChange(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
}

SDL_Event buttonEvent(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    return e;
}

// Only the relative movement is filled in; the pointer's absolute position stays 0.
SDL_Event motionEvent(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

// Compares to within a thousandth per axis, which leaves room for rounding in the rotations.
void expectNear(host::Vector3 got, host::Vector3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

class FreeCameraTest : public ::testing::Test {
  protected:
    // Position, rotation and field of view are all set explicitly, so the first test can tell that
    // each was taken over from this camera.
    void SetUp() override {
        host::resetProcessState();
        host::Camera& cam = scene.createObject("Main Camera").addComponent<host::Camera>();
        cam.object().tag = "MainCamera";
        cam.fieldOfView = 45;
        cam.transform().setPosition({2, 5, -8});
        cam.transform().setRotation(host::Quaternion::euler(30, 90, 0));  // down, facing +x
        camera = &cam;
    }
    host::Scene scene;
    // Points at a component of `scene`, so it is valid only as long as the scene is.
    host::Camera* camera = nullptr;
    app::FreeCamera free;
};

TEST_F(FreeCameraTest, StartsWhereTheScenesCameraLooksFromAndTakesNothingWhileOff) {
    SDL_Event w = keyChange(SDLK_w, true);
    // The same key is refused here but taken once the camera is on, as the flying test shows.
    EXPECT_FALSE(free.handle(w)) << "off: the key is the game's";
    EXPECT_FALSE(free.view());
    free.toggle(&scene);
    ASSERT_TRUE(free.view());
    expectNear(free.view()->position, {2, 5, -8}, "position");
    expectNear(free.view()->rotation * host::Vector3::forward(), camera->transform().forward(),
               "looking the same way");
    EXPECT_FLOAT_EQ(free.view()->fieldOfView, 45);
    free.toggle(&scene);
    EXPECT_FALSE(free.view());
}

TEST_F(FreeCameraTest, FliesWithTheKeysHeldAndFasterWithShift) {
    // Without a turn, each key's direction lies along one world axis and can be written down
    // directly.
    camera->transform().setRotation(host::Quaternion::identity());  // facing +z
    free.toggle(&scene);
    struct Case {
        SDL_Keycode key;
        bool fast;
        host::Vector3 direction;
    };
    const Case cases[] = {
        {SDLK_w, false, {0, 0, 1}},     {SDLK_s, false, {0, 0, -1}}, {SDLK_a, false, {-1, 0, 0}},
        {SDLK_d, false, {1, 0, 0}},     {SDLK_e, false, {0, 1, 0}},  {SDLK_q, false, {0, -1, 0}},
        {SDLK_SPACE, false, {0, 1, 0}}, {SDLK_w, true, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        // The camera is not put back between cases, so each distance is measured from where the
        // last one ended.
        const host::Vector3 from = free.position();
        if (c.fast) {
            EXPECT_TRUE(free.handle(keyChange(SDLK_LSHIFT, true)));
        }
        EXPECT_TRUE(free.handle(keyChange(c.key, true)));
        free.update(0.5f);
        EXPECT_TRUE(free.handle(keyChange(c.key, false)));
        if (c.fast) free.handle(keyChange(SDLK_LSHIFT, false));
        // A key that stayed held after its release would double the distance here.
        free.update(0.5f);  // nothing held: it stays
        // Half a second of flight at `kSpeed`, times `kFastFactor` when Shift is held.
        const float metres =
            0.5f * app::FreeCamera::kSpeed * (c.fast ? app::FreeCamera::kFastFactor : 1);
        expectNear(free.position(), from + c.direction * metres, SDL_GetKeyName(c.key));
    }
}

TEST_F(FreeCameraTest, LooksOnlyWhileTheMouseIsDragged) {
    camera->transform().setRotation(host::Quaternion::identity());
    free.toggle(&scene);
    // Movement without a button is still taken from the game, though it does not turn the view.
    EXPECT_TRUE(free.handle(motionEvent(200, 0))) << "the mouse is the free camera's";
    expectNear(free.rotation() * host::Vector3::forward(), {0, 0, 1}, "no drag, no turn");
    EXPECT_TRUE(free.handle(buttonEvent(true)));
    // 360 pixels right is 90 degrees to the right; then 120 down is 30 degrees down.
    free.handle(motionEvent(360, 0));
    expectNear(free.rotation() * host::Vector3::forward(), {1, 0, 0}, "turned right");
    free.handle(motionEvent(0, 120));
    // After the turn the view faces +x; 30 degrees down leaves cos 30, about 0.866, along x and
    // -sin 30, which is -0.5, along y.
    expectNear(free.rotation() * host::Vector3::forward(),
               {std::cos(30 * 3.14159265f / 180), -0.5f, 0}, "then down");
    // At a quarter of a degree per pixel this is 25000 degrees. Without a limit the pitch would
    // come round to the same direction as 190 degrees, where x is negative; a small positive x
    // shows that it stopped just short of straight down.
    free.handle(motionEvent(0, 100000));
    EXPECT_GT((free.rotation() * host::Vector3::forward()).x, 0.01f) << "never past straight down";
    free.handle(buttonEvent(false));
}

TEST(FreeCameraWindow, F2HandsTheMouseAndFlyingKeysToTheFreeCameraAndBack) {
    namespace fs = std::filesystem;
    host::resetProcessState();
    // Set before the window run starts SDL's video and audio, so that no display or sound device
    // is needed.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The process id keeps test processes running at the same time out of each other's directory.
    const fs::path dir =
        fs::temp_directory_path() / ("haulage-freecam-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The event queue must exist before anything can be pushed to it, and the events have to be
    // waiting when the run begins.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // F2, then D and the mouse held: the free camera's. F2 again, then right: the game's.
    for (SDL_Event e : {keyChange(SDLK_F2, true), keyChange(SDLK_d, true), buttonEvent(true),
                        keyChange(SDLK_F2, true), keyChange(SDLK_RIGHT, true)})
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    app::Options o;
    o.scene = std::string(HAULAGE_TEST_FIXTURES) + "/window/reload/reload_scene.json";
    o.prefs = (dir / "prefs.txt").string();
    o.quiet = true;
    const fs::path script = dir / "run.script";
    // The scene's own camera must still be at its place at frame 3, whatever the free camera did.
    std::ofstream(script) << "3 expect position \"Main Camera\" 0 2 -10 0.001\n";
    o.script = script.string();
    EXPECT_EQ(app::runWindowed(o), 0);
    // No release was queued for D or the mouse button, so either would still read as held had the
    // game seen the press.
    EXPECT_FALSE(host::input().getKey("d"));
    EXPECT_FALSE(host::input().getMouseButton());
    EXPECT_TRUE(host::input().getKey("right")) << "the free camera is off again";
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
    fs::remove_all(dir);
}

}  // namespace
