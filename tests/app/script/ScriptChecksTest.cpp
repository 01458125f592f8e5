// Checks of a script against an object whose pose or motion has gone to NaN or infinity: every
// check of that object fails (a comparison with NaN would pass), the other objects' do not.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "app/Script.h"
#include "app/ScriptActions.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"
#include "host/physics/Rigidbody.h"
#include "host/scene/SceneManager.h"

namespace {

// Loads a small scene, breaks one object's pose or motion in a different way per case, and counts
// how many script checks then fail. `checksOf` writes the check lines for a named object, and
// `failedChecks` parses and applies them. Each case counts before and after the break, and on a
// second object too, so a failure can be laid to the broken object alone.
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct BrokenPose {
    const char* name;
    std::function<void(host::Object&)> breakIt;
};

// Lines that pass for a sound object at the origin.
const char* const kChecks =
    "1 expect position OBJ 0 0 0 1e30\n"
    "1 expect active OBJ true\n"
    "1 expect enabled OBJ BoxCollider true\n"
    "1 expect field OBJ BoxCollider isTrigger false\n";
// The number of lines in `kChecks`; the two must change together, since a broken object has to
// fail each line.
constexpr int kCheckCount = 4;

std::string checksOf(const std::string& object) {
    std::string text = kChecks;
    // The search starts from the beginning each time, so `object` must not itself contain "OBJ",
    // or the loop would never end.
    for (std::size_t at; (at = text.find("OBJ")) != std::string::npos;) text.replace(at, 3, object);
    return text;
}

int failedChecks(const std::string& object) {
    const app::ParsedScript script = app::parseScript(checksOf(object), "checks.script");
    // The message is only evaluated when the check fails, so `front()` is not called on an empty
    // list.
    EXPECT_TRUE(script.errors.empty()) << script.errors.front();
    // A new ScriptActions for each call makes the count start from zero.
    app::ScriptActions actions("checks.script");
    for (const app::ScriptLine& line : script.lines) actions.apply(line);
    return actions.failures();
}

TEST(ScriptChecks, AnObjectWhosePoseIsNotFiniteFailsEveryCheck) {
    const BrokenPose cases[] = {
        {"NaN position",
         [](host::Object& o) {
             o.transform().setPosition({kNan, 0, 0});
         }},
        {"infinite position",
         [](host::Object& o) {
             o.transform().setPosition({0, -kInf, 0});
         }},
        {"NaN rotation",
         [](host::Object& o) {
             o.transform().setRotation({kNan, 0, 0, 1});
         }},
        {"NaN velocity",
         [](host::Object& o) {
             // Nothing here steps the scene between the break and the checks, so the position is
             // still finite and the velocity itself has to be noticed.
             o.getComponent<host::Rigidbody>()->setVelocity({0, kNan, 0});
         }},
        {"infinite spin",
         [](host::Object& o) {
             o.getComponent<host::Rigidbody>()->setAngularVelocity({kInf, 0, 0});
         }},
    };
    for (const BrokenPose& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left a broken car behind, so the process state is reset and the scene
        // loaded again.
        host::resetProcessState();
        const auto loaded = host::scenes().openFile(
            std::string(HAULAGE_TEST_FIXTURES) + "/script/pose_scene.json", 5);
        ASSERT_TRUE(loaded.loaded);
        // Without this count, checks that fail for some other reason would look like the expected
        // result.
        EXPECT_EQ(failedChecks("car"), 0) << "the checks pass before the pose breaks";
        c.breakIt(*host::scenes().current()->find("car"));
        EXPECT_EQ(failedChecks("car"), kCheckCount);
        EXPECT_EQ(failedChecks("sign"), 0);
    }
    host::resetProcessState();
}

// A NaN found where a number is compared fails the check too.
TEST(ScriptChecks, ANonFiniteTimeScaleFailsItsCheck) {
    host::resetProcessState();
    ASSERT_TRUE(host::scenes()
                    .openFile(std::string(HAULAGE_TEST_FIXTURES) + "/script/pose_scene.json", 5)
                    .loaded);
    // A test such as "difference greater than tolerance" is false for NaN, so a check written that
    // way would pass; one failure is required instead.
    host::time().timeScale = kNan;
    const app::ParsedScript script = app::parseScript("1 expect timescale 1\n", "t.script");
    app::ScriptActions actions("t.script");
    // `at` throws if parsing gave no line, where plain indexing would read past the end.
    actions.apply(script.lines.at(0));
    EXPECT_EQ(actions.failures(), 1);
    // The time scale belongs to the whole process, so the NaN must not reach the next test.
    host::resetProcessState();
}

}  // namespace
