// Drawing cost of a level-sized scene offscreen at 1280 x 720: a town of ~340 primitive
// meshes (some textured, wheels turning, a walking figure), sprites and 3D text, a HUD canvas
// laid out for 800 x 480 and a GUI pass with a turning steering wheel. Reports frames per
// second and how a frame splits between simulation (the game loop's phases) and drawing
// (building the draw list, GL calls, and waiting for the GPU). The same for a level of the
// game's ladder, opened as a game run opens it: --scene=NAME (default level15), --ladder=FILE,
// --script=FILE, --warmup=FRAMES; --render-scale=S (0.25 to 1) draws the world at S times the
// size, the HUD at full size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "GlContext.h"
#include "LevelRun.h"
#include "host/anim/Animation.h"
#include "host/core/Behaviour.h"
#include "host/core/Object.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"
#include "host/input/Input.h"
#include "host/physics/Physics.h"
#include "host/prefs/AtomicFile.h"
#include "host/render/Camera.h"
#include "host/render/Gui.h"
#include "host/render/Image.h"
#include "host/render/MeshRenderer.h"
#include "host/render/SpriteRenderer.h"
#include "host/render/TextMesh.h"
#include "host/render/Texture.h"
#include "host/render/gl/DrawList.h"
#include "host/render/gl/GlCallLog.h"
#include "host/render/gl/GlRenderer.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"

namespace {

using namespace host;

constexpr int kWidth = 1280, kHeight = 720;

// Turns its object a little every frame (wheels, signs).
class Spin : public Behaviour {
  public:
    float degrees = 4;
    void Update() override { transform().rotate({degrees, 0, 0}); }
    static void bind(Binder<Spin>& b) { b.field("degrees", &Spin::degrees); }
};
HOST_REGISTER_COMPONENT(Spin, "BenchSpin");

// The steering wheel, pedals and HUD icons of a driving level, drawn in OnGUI.
class Dashboard : public Behaviour {
  public:
    TextureRef wheel, pad, icon;
    float angle = 0;
    void Update() override { angle = std::fmod(angle + 3, 360.0f); }
    void OnGUI() override {
        Gui& g = gui();
        for (int i = 0; i < 10; ++i) g.drawTexture({20.0f + 50 * float(i), 20, 40, 40}, icon);
        g.setColor({1, 1, 1, 0.8f});
        g.drawTexture({1080, 520, 80, 160}, pad);
        g.drawTexture({980, 560, 80, 120}, pad);
        g.setDepth(-1);
        g.rotateAroundPivot(angle, {160, 580});
        g.drawTexture({60, 480, 200, 200}, wheel);
    }
};

TextureRef pattern(const std::string& name, int n, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Bitmap bmp(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            std::uint8_t* p = bmp.pixel(x, y);
            const bool dark = ((x / 8) + (y / 8)) % 2;
            p[0] = dark ? r / 2 : r, p[1] = dark ? g / 2 : g, p[2] = dark ? b / 2 : b, p[3] = 255;
        }
    return textures().add(name, bmp);
}

MeshRenderer& mesh(Scene& s, const std::string& name, PrimitiveShape shape, Vector3 at,
                   Vector3 scale, Color c, Object* parent = nullptr) {
    Object& o = s.createObject(name, parent);
    o.transform().setLocalPosition(at);
    o.transform().setLocalScale(scale);
    auto& m = o.addComponent<MeshRenderer>();
    m.shape = shape;
    m.color = c;
    return m;
}

Object& widget(Scene& s, const std::string& name, Object& parent, Vector2 anchor, Vector2 at,
               Vector2 size) {
    Object& o = s.createObject(name, &parent);
    auto& r = o.addComponent<RectTransform>();
    r.anchorMin = r.anchorMax = anchor;
    r.anchoredPosition = at;
    r.sizeDelta = size;
    return o;
}

std::unique_ptr<Scene> level() {
    auto s = std::make_unique<Scene>("render bench");
    s->beginBuild();
    const TextureRef brick = pattern("bench_brick", 64, 200, 120, 90);
    const TextureRef road = pattern("bench_road", 128, 90, 90, 95);
    const TextureRef white = pattern("bench_white", 8, 255, 255, 255);

    Object& cam = s->createObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().setPosition({0, 18, -60});
    cam.transform().setEulerAngles({18, 0, 0});
    cam.addComponent<Camera>().farClipPlane = 600;

    mesh(*s, "ground", PrimitiveShape::Plane, {0, 0, 0}, {60, 1, 60}, {1, 1, 1, 1}).texture = road;
    for (int i = 0; i < 200; ++i) {
        const float x = float(i % 20 - 10) * 22, z = float(i / 20) * 22;
        const float h = 4 + float(i % 7) * 3;
        auto& b = mesh(*s, "building " + std::to_string(i), PrimitiveShape::Cube, {x, h / 2, z},
                       {10, h, 10}, {1, 1, 1, 1});
        if (i % 2)
            b.texture = brick;
        else
            b.color = {0.6f + float(i % 3) * 0.1f, 0.6f, 0.7f, 1};
    }
    for (int i = 0; i < 40; ++i) {
        const float x = float(i % 10 - 5) * 22 + 11, z = float(i / 10) * 44 + 11;
        mesh(*s, "trunk " + std::to_string(i), PrimitiveShape::Cylinder, {x, 1.5f, z},
             {0.5f, 1.5f, 0.5f}, {0.45f, 0.3f, 0.2f, 1});
        mesh(*s, "crown " + std::to_string(i), PrimitiveShape::Sphere, {x, 4, z}, {3, 3, 3},
             {0.2f, 0.6f, 0.25f, 1});
    }
    for (int i = 0; i < 12; ++i) {
        Object& car = s->createObject("car " + std::to_string(i));
        car.transform().setPosition({float(i % 6 - 3) * 8, 0.8f, float(i / 6) * 11 - 20});
        auto& body = car.addComponent<MeshRenderer>();
        body.color = {0.9f, 0.2f + 0.05f * float(i), 0.1f, 1};
        car.transform().setLocalScale({1.8f, 1, 4});
        for (int w = 0; w < 4; ++w) {
            auto& wheel = mesh(*s, "wheel " + std::to_string(w), PrimitiveShape::Cylinder,
                               {w % 2 ? 0.55f : -0.55f, -0.4f, w < 2 ? 0.35f : -0.35f},
                               {0.2f, 0.2f, 0.15f}, {0.1f, 0.1f, 0.1f, 1}, &car);
            wheel.transform().setLocalEulerAngles({0, 0, 90});
            wheel.object().addComponent<Spin>();
        }
    }
    // A walker and a few crates on physics.
    Object& walker = s->createObject("walker");
    walker.transform().setPosition({4, 1, -30});
    auto& anim = walker.addComponent<Animation>();
    anim.clips = {{"walk", 1.0f, true, "", {}}};
    anim.clip = "walk";
    mesh(*s, "body", PrimitiveShape::Capsule, {0, 0, 0}, {0.6f, 0.5f, 0.6f}, {0.2f, 0.3f, 0.9f, 1},
         &walker);
    s->createObject("ramp").addComponent<BoxCollider>().size = {200, 1, 200};
    s->find("ramp")->transform().setPosition({0, -0.5f, -30});
    for (int i = 0; i < 8; ++i) {
        auto& crate = mesh(*s, "crate " + std::to_string(i), PrimitiveShape::Cube,
                           {float(i) * 1.5f - 6, 2 + float(i), -26}, {1, 1, 1}, {1, 1, 1, 1});
        crate.texture = brick;
        crate.object().addComponent<BoxCollider>();
        crate.object().addComponent<Rigidbody>().mass = 10;
    }
    for (int i = 0; i < 20; ++i) {
        Object& o = s->createObject("marker " + std::to_string(i));
        o.transform().setPosition({float(i % 10 - 5) * 6, 3, float(i / 10) * 30 - 10});
        o.addComponent<SpriteRenderer>().sprite = loadSprite("bench_white");
        o.getComponent<SpriteRenderer>()->color = {1, 0.8f, 0, 0.8f};
    }
    for (int i = 0; i < 10; ++i) {
        Object& o = s->createObject("sign " + std::to_string(i));
        o.transform().setPosition({float(i - 5) * 10, 8, 5});
        auto& t = o.addComponent<TextMesh>();
        t.text = "Ring " + std::to_string(i + 1) + "\n250 m";
        t.anchor = TextAnchor::MiddleCenter;
        t.characterSize = 0.5f;
        t.fontSize = 20;
    }

    // The HUD: countdown, cash, lives, pause, five vehicle buttons, a loading bar.
    Object& canvasObject = s->createObject("hud");
    auto& canvas = canvasObject.addComponent<Canvas>();
    canvas.referenceResolution = {800, 480};
    canvas.matchWidthOrHeight = 0.5f;
    auto text = [&](const std::string& name, Vector2 anchor, Vector2 at, const std::string& v) {
        Object& o = widget(*s, name, canvasObject, anchor, at, {200, 40});
        auto& t = o.addComponent<Text>();
        t.text = v;
        t.fontSize = 26;
        t.alignment = TextAnchor::MiddleCenter;
    };
    text("countdown", {0.5f, 1}, {0, -30}, "01:45");
    text("cash", {1, 1}, {-110, -30}, "$ 12500");
    for (int i = 0; i < 3; ++i)
        widget(*s, "life " + std::to_string(i), canvasObject, {0, 1}, {30.0f + 36 * float(i), -30},
               {30, 30})
            .addComponent<Image>()
            .sprite = loadSprite("bench_white");
    Object& pause = widget(*s, "pause", canvasObject, {1, 1}, {-30, -80}, {44, 44});
    pause.addComponent<Image>().color = {0.2f, 0.2f, 0.2f, 0.8f};
    pause.addComponent<Button>();
    for (int i = 0; i < 5; ++i) {
        Object& b = widget(*s, "vehicle button " + std::to_string(i), canvasObject, {1, 0},
                           {-60.0f - 70 * float(i), 50}, {60, 60});
        b.addComponent<Image>().color = {1, 1, 1, 0.6f};
        b.addComponent<Button>();
        Object& label = widget(*s, "label", b, {0.5f, 0.5f}, {0, 0}, {60, 20});
        label.addComponent<Text>().text = "B" + std::to_string(i);
    }
    Object& bar = widget(*s, "loading", canvasObject, {0.5f, 0}, {0, 20}, {300, 16});
    auto& fill = bar.addComponent<Image>();
    fill.type = ImageType::Filled;
    fill.setFillAmount(0.6f);
    fill.color = {0.2f, 0.8f, 0.3f, 1};

    auto& dash = s->createObject("dashboard").addComponent<Dashboard>();
    dash.wheel = pattern("bench_wheel", 128, 220, 220, 220);
    dash.pad = white;
    dash.icon = brick;
    s->finishBuild();
    return s;
}

// The frame loop's phases on one scene, as Runtime::frame runs them.
void simulate(Scene& s) {
    input().beginFrame();
    time().advance(1.0f / 60);
    s.simulate(time().deltaTime);
    s.update();
    s.stepRoutines();
    s.lateUpdate();
    s.present();
    gui().beginPass();
    s.onGui([] { gui().beginBehaviour(); });
    s.endFrame();
}

// CPU time of every thread of the process (the rasteriser's threads included): steadier than
// the wall clock on a machine shared with other work.
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// Times frames of `step` (the simulation) then drawing `scene()`; counters per frame.
template <class Step, class SceneOf>
void timeFrames(benchmark::State& state, GlRenderer& renderer, Step step, SceneOf scene) {
    using Clock = std::chrono::steady_clock;
    double sim = 0, build = 0, gl = 0, total = 0, drawCpu = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        step();
        const auto t1 = Clock::now();
        const double cpu0 = processCpuSeconds();
        renderer.drawFrame(scene(), kWidth, kHeight);
        renderer.finish();
        drawCpu += processCpuSeconds() - cpu0;
        const auto t2 = Clock::now();
        sim += std::chrono::duration<double>(t1 - t0).count();
        const double draw = std::chrono::duration<double>(t2 - t1).count();
        build += renderer.lastBuildSeconds();
        gl += draw - renderer.lastBuildSeconds();
        total += std::chrono::duration<double>(t2 - t0).count();
    }
    const double n = double(state.iterations());
    state.counters["fps"] = n / total;
    state.counters["sim_ms"] = 1000 * sim / n;
    state.counters["build_ms"] = 1000 * build / n;
    state.counters["gl_ms"] = 1000 * gl / n;
    state.counters["draw_cpu_ms"] = 1000 * drawCpu / n;
    state.counters["meshes"] =
        double(renderer.lastDrawList().opaque.size() + renderer.lastDrawList().transparent.size());
    state.counters["batches"] = double(renderer.lastDrawList().worldBatches.size() +
                                       renderer.lastDrawList().screenBatches.size());
    // GL draw calls and the triangles they drew in the last frame (every pass and camera).
    state.counters["draws"] = double(renderer.lastStats().draws);
    state.counters["triangles"] = double(renderer.lastStats().triangles);
    // Shadow casters read from the kept depth of those standing still, not drawn this frame.
    state.counters["shadow_standing"] = double(renderer.lastStats().shadowStanding);
}

// HAULAGE_BENCH_PNG=file saves the last frame, to see what was timed.
void savePicture(benchmark::State& state, GlRenderer& renderer) {
    const char* path = std::getenv("HAULAGE_BENCH_PNG");
    if (!path) return;
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!renderer.readPixels(rgba, w, h)) return state.SkipWithError("cannot read the pixels");
    const std::vector<std::uint8_t> png = encodePng(rgba.data(), w, h);
    const std::string error = atomic_file::replace(
        path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    if (!error.empty()) state.SkipWithError(("screenshot: " + error).c_str());
}

float renderScale = 1;  // --render-scale=S

// The label's note of the render scale, empty at full size.
std::string scaleNote() {
    if (renderScale >= 1) return {};
    char text[48];
    std::snprintf(text, sizeof text, ", world at %.2f", double(renderScale));
    return text;
}

void BM_RenderLevelFrame(benchmark::State& state) {
    resetProcessState();
    input().setScreenSize(kWidth, kHeight);
    bench::GlContext context(kWidth, kHeight);
    if (!context.gl) {
        state.SkipWithError(("no OpenGL context: " + context.error).c_str());
        return;
    }
    GlRenderer renderer;
    std::string error;
    if (!renderer.init(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    renderer.setRenderScale(renderScale);
    std::unique_ptr<Scene> scene = level();
    for (int i = 0; i < 5; ++i) {  // textures up, buffers grown
        simulate(*scene);
        renderer.drawFrame(scene.get(), kWidth, kHeight);
    }
    renderer.finish();
    timeFrames(
        state, renderer, [&] { simulate(*scene); }, [&] { return scene.get(); });
    state.SetLabel("town of primitives, 1280x720" + scaleNote() +
                   ", simulation / draw-list build / GL and GPU");
    savePicture(state, renderer);
}
BENCHMARK(BM_RenderLevelFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// A level of the ladder opened and drawn through its warm-up frames; empty when that worked,
// else why not.
std::string openDrawnLevel(bench::LevelRun& run, bench::GlContext& context, GlRenderer& renderer) {
    if (std::string e = run.open(); !e.empty()) return e;
    if (!context.gl) return "no OpenGL context: " + context.error;
    std::string error;
    if (!renderer.init(error)) return error;
    renderer.setRenderScale(renderScale);
    for (int i = 0; i < bench::levelFlags().warmup; ++i) {
        run.frame();
        renderer.drawFrame(run.scene(), kWidth, kHeight);
    }
    return {};
}

// A level of the game's ladder, as a windowed run plays it at 1280 x 720.
void BM_RenderLadderLevel(benchmark::State& state) {
    bench::LevelRun run;
    bench::GlContext context(kWidth, kHeight);
    GlRenderer renderer;
    if (std::string e = openDrawnLevel(run, context, renderer); !e.empty())
        return state.SkipWithError(e.c_str());
    renderer.finish();
    timeFrames(
        state, renderer, [&] { run.frame(); }, [&] { return run.scene(); });
    state.SetLabel(bench::levelFlags().scene + ", 1280x720" + scaleNote());
    savePicture(state, renderer);
}
BENCHMARK(BM_RenderLadderLevel)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The game's frame against a bare loop of GL calls replaying it: one frame of the level is
// written down call by call (with the data each call handed over), then the same frame is drawn
// by the renderer (draw list, culling, grouping and the GL calls) and replayed from the log, in
// turn, with the scene standing still so that both draw exactly the same.
void BM_RenderLadderReplay(benchmark::State& state) {
    bench::LevelRun run;
    bench::GlContext context(kWidth, kHeight);
    GlRenderer renderer;
    if (std::string e = openDrawnLevel(run, context, renderer); !e.empty())
        return state.SkipWithError(e.c_str());
    gl::CallLog log;
    renderer.drawFrameRecorded(run.scene(), kWidth, kHeight, log);
    if (!log.problem().empty())
        return state.SkipWithError(("cannot replay: " + log.problem()).c_str());
    renderer.finish();
    using Clock = std::chrono::steady_clock;
    double game = 0, replay = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        renderer.drawFrame(run.scene(), kWidth, kHeight);
        renderer.finish();
        const auto t1 = Clock::now();
        log.replay();
        renderer.finish();
        const auto t2 = Clock::now();
        game += std::chrono::duration<double>(t1 - t0).count();
        replay += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = double(state.iterations());
    state.counters["game_ms"] = 1000 * game / n;
    state.counters["replay_ms"] = 1000 * replay / n;
    state.counters["game_over_replay"] = game / replay;
    state.counters["gl_calls"] = double(log.calls());
    state.counters["draws"] = double(renderer.lastStats().draws);
    // The same frame each run (the one after the warm-up): triangles to compare builds by.
    state.counters["triangles"] = double(renderer.lastStats().triangles);
    state.SetLabel(bench::levelFlags().scene + ", 1280x720" + scaleNote() +
                   ", the renderer against its GL calls replayed");
}
BENCHMARK(BM_RenderLadderReplay)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    // --render-scale=S, taken out before the level flags and the library's.
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        const char* flag = "--render-scale=";
        if (std::strncmp(argv[i], flag, std::strlen(flag)) != 0) {
            argv[out++] = argv[i];
            continue;
        }
        const char* value = argv[i] + std::strlen(flag);
        char* end = nullptr;
        const double s = std::strtod(value, &end);
        if (end == value || *end != '\0' || !(s >= double(host::kMinRenderScale) && s <= 1)) {
            std::fprintf(stderr, "render_bench: --render-scale takes 0.25 to 1, not '%s'\n", value);
            return 1;
        }
        renderScale = float(s);
    }
    argc = out;
    return bench::runLevelBenchmarks(argc, argv);
}
