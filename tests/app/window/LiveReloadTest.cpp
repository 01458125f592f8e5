// Live reload in the window: a copy of a fixture scene is edited while it runs (by a behaviour
// of the scene, at fixed frames) and the window reloads it at its next look at the files. A
// script run looks every 15 frames: at frames 15, 30, 45, ... Each edit changes the file's size
// as well as its time, so that a file system with coarse times cannot hide it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/LiveReload.h"
#include "app/Options.h"
#include "app/WindowRunner.h"
#include "host/core/Behaviour.h"
#include "host/core/Object.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"
#include "host/scene/SceneManager.h"

namespace {

namespace fs = std::filesystem;

// Runs a copied scene in which a behaviour rewrites the scene or template file at chosen frames,
// while a script checks positions just before and after the window's next look at the files. Tests
// fill `edits` before the run, and ReloadTestEditor takes each entry out as it writes it. The last
// test needs no window: it calls LiveReload itself, in the order start, `changed`, `reload`, and
// reads the problems it reports.
struct Edit {
    fs::path file;
    std::string text;
};
// Edits by the frame they are made at; each is made once, whichever copy of the scene runs.
std::map<std::uint64_t, Edit> edits;

class ReloadTestEditor : public host::Behaviour {
  public:
    void Update() override {
        auto it = edits.find(host::time().frameCount);
        if (it == edits.end()) return;
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the next look at it.
        std::ofstream(it->second.file, std::ios::binary | std::ios::trunc) << it->second.text;
        edits.erase(it);
    }
    static void bind(host::Binder<ReloadTestEditor>&) {}
};

// Registration lets a scene file create this behaviour by its type name.
HOST_REGISTER_COMPONENT(ReloadTestEditor, "ReloadTestEditor");

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// `text` with its one `from` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    // If the fixture no longer held `from`, the edit would change nothing and the test would fail
    // far from the cause, so this is reported here. Only the first match is replaced.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class LiveReloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetProcessState();
        // The map is shared by all the tests, so edits left by a failed one must not run in the
        // next.
        edits.clear();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir = fs::temp_directory_path() / ("haulage-reload-" + std::to_string(::getpid()));
        // Copying onto files that already exist is an error, so a directory left under the same
        // process id is removed first.
        fs::remove_all(dir);
        fs::copy(fs::path(HAULAGE_TEST_FIXTURES) / "window" / "reload", dir,
                 fs::copy_options::recursive);
        scene = dir / "reload_scene.json";
        templates = dir / "templates" / "reload_props.json";
        // The unedited texts are kept, so each edit is built from the original and not from an
        // earlier edit.
        sceneText = readText(scene);
        templateText = readText(templates);
        options.scene = scene.string();
        options.prefs = (dir / "prefs.txt").string();
        options.quiet = true;
    }
    void TearDown() override {
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_AUDIODRIVER");
        fs::remove_all(dir);
    }

    std::string script(const std::string& text) {
        const fs::path path = dir / "run.script";
        std::ofstream(path) << text;
        return path.string();
    }

    fs::path dir, scene, templates;
    std::string sceneText, templateText;
    app::Options options;
};

TEST_F(LiveReloadTest, AnEditedSceneOrTemplateReloadsWithTheCameraKept) {
    // The crate moves and the camera is written elsewhere; later the template's plate moves.
    edits[20] = {scene, replaced(replaced(sceneText, "[1, 0, 0]", "[4, 0, 0]"), "[0, 2, -10]",
                                 "[0, 50, 0]")};
    // Frame 35 falls between the looks at 30 and 45, so the plate must still be in its old place
    // at 44 and in the new one at 45.
    edits[35] = {templates, replaced(templateText, "[0, 3, 0]", "[0, 7.5, 0]")};
    // The field of view is set to 45 in the running scene only, so reading 60 at frame 30 proves
    // the scene was built again. The camera's position stays 0 2 -10 although the edited file says
    // 0 50 0: the view is carried over.
    options.script = script(
        "10 set \"Main Camera\" Camera fieldOfView 45\n"  // marks the scene that runs
        "29 expect position crate 1 0 0 0.001\n"
        "30 expect position crate 4 0 0 0.001\n"
        "30 expect position \"Main Camera\" 0 2 -10 0.001\n"
        "30 expect field \"Main Camera\" Camera fieldOfView 60\n"
        "30 expect log \"reload: reload_scene.json reloaded\"\n"
        "44 expect position Sign/plate 0 3 5 0.001\n"
        "45 expect position Sign/plate 0 7.5 5 0.001\n"
        "45 expect position crate 4 0 0 0.001\n");
    EXPECT_EQ(app::runWindowed(options), 0);
    EXPECT_TRUE(edits.empty()) << "every edit was made";
}

TEST_F(LiveReloadTest, ABrokenEditKeepsTheOldSceneUntilItIsMended) {
    // The broken text also moves the crate to 9, so a version applied only in part would show in
    // its position.
    const std::string broken =
        replaced(replaced(sceneText, "[1, 0, 0]", "[9, 0, 0]"), "\"Camera\"}", "\"Camra\"}");
    edits[20] = {scene, broken};
    // The broken file from frame 20 is refused at 30 and must leave the crate at 1 past the look
    // at 45; the mended one from frame 50 is loaded at 60.
    edits[50] = {scene, replaced(sceneText, "[1, 0, 0]", "[6, 0, 0]")};
    options.script = script(
        "31 expect position crate 1 0 0 0.001\n"
        "31 expect log \"reload: reload_scene.json was not reloaded: the running scene stays\"\n"
        "31 expect log \"scene: reload_scene.json: /objects/0/components/0/type: unknown "
        "component type 'Camra' (did you mean 'Camera'?)\"\n"
        "46 expect position crate 1 0 0 0.001\n"
        "61 expect position crate 6 0 0 0.001\n"
        "61 expect nolog \"reload: reload_scene.json was not reloaded: the running scene "
        "stays\"\n");
    EXPECT_EQ(app::runWindowed(options), 0);
}

TEST_F(LiveReloadTest, ABadlyBrokenVersionShowsItsFirstProblemsAndIsNotTriedAgainUntilItChanges) {
    // No window run opens the scene here, so it has to be loaded before the reloader starts.
    ASSERT_TRUE(host::scenes().openFile(scene).loaded);
    app::LiveReload reload;
    reload.start(options);
    // The files as they stand at the start count as known, not as a change.
    EXPECT_FALSE(reload.changed());
    std::string many = sceneText;
    // Each round puts another object with an unknown component type just before the crate, giving
    // twelve problems in the one file.
    for (int i = 0; i < 12; ++i)
        many =
            replaced(many, "{\"name\": \"crate\",",
                     "{\"name\": \"bad" + std::to_string(i) +
                         "\", \"components\": [{\"type\": \"Nothing\"}]}, {\"name\": \"crate\",");
    std::ofstream(scene, std::ios::binary | std::ios::trunc) << many;
    ASSERT_TRUE(reload.changed());
    EXPECT_FALSE(reload.reload());
    const auto& lines = reload.problems();
    // One heading, the problems shown, and one closing line. Twelve problems with 4 left over
    // means 8 are shown, so 10 lines in all.
    ASSERT_EQ(lines.size(), 1 + app::LiveReload::kShownProblems + 1);
    EXPECT_EQ(lines.front(), "reload_scene.json was not reloaded: the running scene stays");
    // The first bad object stays at index 1, because later ones go in after it, next to the crate.
    EXPECT_EQ(lines[1].rfind("reload_scene.json: /objects/1/components/0/type: ", 0), 0u)
        << lines[1];
    EXPECT_EQ(lines.back(), "... and 4 more in the log");
    // A refused version is remembered too; otherwise each look would try it and report it again.
    EXPECT_FALSE(reload.changed()) << "the same broken version again";
    EXPECT_EQ(host::scenes().current()->find("crate")->transform().position(),
              (host::Vector3{1, 0, 0}));

    // Going back to the original text still counts as a change, since it is compared with the
    // broken version seen last.
    std::ofstream(scene, std::ios::binary | std::ios::trunc) << sceneText;
    ASSERT_TRUE(reload.changed());
    EXPECT_TRUE(reload.reload());
    EXPECT_TRUE(reload.problems().empty()) << "the band goes once the scene loads";
}

}  // namespace
