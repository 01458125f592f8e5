// Checking scene data before it loads: every problem of a file in one run, each with its file
// and JSON pointer; and no input, however wrong, takes the checker down.
#include <fstream>
#include <functional>

#include "SceneTestSupport.h"
#include "host/core/Log.h"
#include "host/scene/SceneBuilder.h"
#include "host/scene/SceneReader.h"

using namespace host;
using namespace scene_test;

namespace {

// Feeds wrong scene data to the checker and compares the problems it reports by file, JSON pointer
// and the start of the message. The data comes in three ways: files given to checkSceneFile, a
// file opened through the scene manager, and texts that check() hands to a SceneBuilder in memory.
// Tests that also compare the number of problems fail on an extra report as well as on a missing
// one. The sweep over a valid scene asks for less: the builder must finish, and each problem must
// name a file and carry a message.
class SceneValidation : public SceneTest {};

// The pointer is empty for a problem with the whole document; SceneProblem::text() prints that as
// "/".
struct Expected {
    const char* file;
    const char* pointer;
    const char* message;  // the start of the message
};

// File and pointer must match in full, the message only from its beginning. Order and repeats are
// not looked at, so a caller that wants the exact set has to compare the count too.
bool has(const std::vector<SceneProblem>& problems, const Expected& e) {
    for (const SceneProblem& p : problems)
        if (p.file == e.file && p.pointer == e.pointer && p.message.rfind(e.message, 0) == 0)
            return true;
    return false;
}

TEST_F(SceneValidation, ReportsEveryProblemOfAFileInOneRun) {
    const char* S = "bad_everything.json";
    const char* T = "templates/broken.json";
    const std::string fields = "/objects/0/components/1/fields/";
    // The list mixes wrong keys, wrong values and references that lead nowhere, in the scene and
    // in one of its template files. A problem found early must therefore not stop the later
    // checks, such as looking up object paths.
    const Expected expected[] = {
        {S, "/objects/9/tag", "the key 'tag' is given twice in this object"},
        {S, "/templateFiles/1", "no template file 'templates/missing.json'"},
        {T, "/templates/Broken/components/0/fields/colour", "unknown field 'colour' of Probe"},
        {S, "/objects/0/components/0/type",
         "unknown component type 'Probee' (did you mean 'Probe'?)"},
        {S, "/objects/0/components/1/fields/sped",
         "unknown field 'sped' of Probe (did you mean "
         "'speed'?)"},
        {S, "/objects/2/name", "another object under the same parent is named 'twin' (/objects/1)"},
        {S, "/objects/3/template", "unknown template 'Nope'"},
        {S, "/objects/4/position", "expected [x, y, z]: a list of three numbers"},
        {S, "/objects/4/rotation/1", "expected a number"},
        {S, "/objects/4/scale/1", "a scale of 0 flattens the object"},
        {S, "/objects/5/active", "expected true or false"},
        {S, "/objects/5/components", "expected a list of components"},
        {S, "/objects/5/positon", "unknown key 'positon'"},
        {S, "/objects/7/name", "a name cannot contain '/'"},
        {S, "/objects/0/components/1/fields/count", "expected an integer"},
        {S, "/objects/0/components/1/fields/flag", "expected a boolean"},
        {S, "/objects/0/components/1/fields/waypoints/1", "expected an object path or null"},
        {S, "/objects/0/components/1/fields/target", "no object at path 'nowhere'"},
        {S, "/objects/0/components/1/fields/marker", "object 'controllers' has no Marker"},
        {S, "/objects/0/components/1/fields/table/1", "expected an integer"},
        {S, "/objects/6/components/0/fields/target",
         "no object at path './x' (paths starting with './' work only inside a template)"},
        {T, "/templates/Broken/components/0/fields/target", "no object at path './nothing'"},
    };
    auto problems = checkSceneFile(fixture(S), fixtureDir());
    for (const Expected& e : expected)
        EXPECT_TRUE(has(problems, e))
            << e.file << ": " << e.pointer << ": " << e.message << "\n-- got:\n"
            << joined(problems);
    // No two entries share both file and pointer, so once each has been found, an equal count
    // means that nothing else was reported.
    EXPECT_EQ(problems.size(), std::size(expected)) << joined(problems);
}

TEST_F(SceneValidation, AFailedLoadLogsEachProblemAndLoadsNothing) {
    // The index 3 passed here must not stick: after the failure the manager still has no scene and
    // reports -1.
    SceneLoadResult r = scenes().openFile(fixture("bad_everything.json"), 3);
    EXPECT_FALSE(r.loaded);
    EXPECT_FALSE(r.problems.empty());
    EXPECT_EQ(scenes().current(), nullptr);
    EXPECT_EQ(scenes().currentIndex(), -1);
    EXPECT_TRUE(Log::instance().contains(
        "scene: bad_everything.json: /objects/0/components/0/type: unknown component type "
        "'Probee' (did you mean 'Probe'?)"));
    EXPECT_TRUE(Log::instance().contains("scene: bad_everything.json: not loaded (" +
                                         std::to_string(r.problems.size()) +
                                         " problems); the running scene stays"));
    EXPECT_TRUE(hooks().empty());  // nothing of the half-built scene ever woke
}

TEST_F(SceneValidation, MalformedJsonGivesLineAndColumn) {
    auto problems = checkSceneFile(fixture("malformed.json"), fixtureDir());
    // Text that cannot be parsed gives a single problem, since there is no data left to check.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].text(),
              "malformed.json: /: malformed JSON at line 4, column 18: syntax error while parsing "
              "object key - unexpected '}'; expected string literal");
}

// Checks a text without writing it to disk. The path only supplies the name "text.json" for the
// reports, and templates are looked up in the fixture folder. The builder has to finish for bad
// input too, or a load that runs frame by frame would never end.
std::vector<SceneProblem> check(const std::string& text) {
    SceneBuilder b({fixtureDir() / "text.json", fixtureDir(), "text", 0, text});
    b.runAll();
    EXPECT_TRUE(b.finished());
    return b.problems();
}

// Starts with the innermost object and wraps it depth times, so nested(1) holds one object with
// one child. Each object is an only child, so the repeated name "n" causes no problem of its own.
std::string nested(int depth) {
    std::string s = R"({"name": "n"})";
    for (int i = 0; i < depth; ++i) s = R"({"name": "n", "children": [)" + s + "]}";
    return R"({"objects": [)" + s + "]}";
}

TEST_F(SceneValidation, WrongShapesAnywhereAreProblemsNotCrashes) {
    const std::string withA = R"("templates": {"A": {"components": [{"type": "Probe"}]}}, )";
    // Builds a scene with one placement of template A, which has a single Probe, and adds the
    // given keys to that placement.
    auto placeA = [&](const std::string& placement) {
        return "{" + withA + R"("objects": [{"template": "A", )" + placement + "}]}";
    };
    // A value nested 200000 lists deep, which a checker calling itself for each level could not be
    // expected to survive. The table field wants integers, so the check can stop at its first
    // element, and that is the pointer expected below.
    std::string deepValue(200000, '[');
    deepValue += std::string(200000, ']');
    std::string deepPointer = "/objects/0";
    // Runs kMaxDepth + 1 times, so the pointer names the first object beyond the limit. With a
    // limit of 3 it would be /objects/0 followed by four times /children/0. The text is nested a
    // few levels deeper still, but the problem belongs to this object.
    for (int i = 0; i <= scenefile::kMaxDepth; ++i) deepPointer += "/children/0";
    struct Case {
        std::string text;
        std::string pointer;
        const char* message;
    };
    // Pointers escape a slash inside a key as ~1, so the override "./nope" is expected at
    // ".~1nope". The number 1e999 is correct JSON but too large for a double, and column 41 is
    // where it begins. When templates place each other in a ring, the problem sits where the ring
    // closes: A places B, and B's own template key leads back to A.
    const Case cases[] = {
        {"", "", "malformed JSON at line 1, column 1"},
        {"\"\xff\"", "", "malformed JSON at line 1, column 2: syntax error"},
        {R"({"objects": [{"name": "a", "position": [1e999, 0, 0]}]})", "",
         "malformed JSON at line 1, column 41: number overflow"},
        {"[]", "", "a scene file holds a JSON object"},
        {"{}", "", "a scene file needs an \"objects\" list"},
        {R"({"objects": 5})", "/objects", "expected a list of objects"},
        {R"({"objects": [5]})", "/objects/0", "expected an object"},
        {R"({"objects": [{}]})", "/objects/0", "an object needs a \"name\""},
        {R"({"objects": [{"name": 3}]})", "/objects/0/name", "expected a text"},
        {R"({"objects": [{"name": ""}]})", "/objects/0/name", "a name cannot be empty"},
        {R"({"objects": [{"name": "a", "tag": ""}]})", "/objects/0/tag", "a tag cannot be empty"},
        {R"({"objects": [{"name": "a", "children": {}}]})", "/objects/0/children",
         "expected a list of objects"},
        {R"({"objects": [{"name": "a", "scale": "big"}]})", "/objects/0/scale",
         "expected [x, y, z]"},
        {R"({"objects": [{"name": "a", "position": [0, 2e6, 0]}]})", "/objects/0/position/1",
         "out of range"},
        {R"({"objects": [{"name": "a", "components": [7]}]})", "/objects/0/components/0",
         "expected a component"},
        {R"({"objects": [{"name": "a", "components": [{}]}]})", "/objects/0/components/0",
         "a component needs a \"type\""},
        {R"({"objects": [{"name": "a", "components": [{"type": []}]}]})",
         "/objects/0/components/0/type", "expected the name of a component type"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "fields": []}]}]})",
         "/objects/0/components/0/fields", "expected an object of field values"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "enabled": 0}]}]})",
         "/objects/0/components/0/enabled", "expected true or false"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "fields": {"table": )" +
             deepValue + "}}]}]}",
         "/objects/0/components/0/fields/table/0", "expected an integer"},
        {R"({"objects": [], "extra": 1})", "/extra", "unknown key 'extra'"},
        {R"({"templates": [], "objects": []})", "/templates", "expected an object of templates"},
        {R"({"templateFiles": {}, "objects": []})", "/templateFiles",
         "expected a list of template file names"},
        {R"({"templateFiles": [1], "objects": []})", "/templateFiles/0",
         "expected the name of a template file"},
        {R"({"objects": [{"template": 1}]})", "/objects/0/template",
         "expected the name of a template"},
        {R"({"templates": {"A": {"children": [{"template": "A"}]}}, "objects": []})",
         "/templates/A/children/0/template", "template 'A' places itself"},
        {R"({"templates": {"A": {"children": [{"template": "B"}]}, "B": {"template": "A"}},
             "objects": []})",
         "/templates/B/template", "template 'A' places itself"},
        {placeA(R"("overrides": [])"), "/objects/0/overrides", "expected an object"},
        {placeA(R"("overrides": {"x": {}})"), "/objects/0/overrides/x",
         "an override names an object of the copy by a path starting with './'"},
        {placeA(R"("overrides": {"./nope": {}})"), "/objects/0/overrides/.~1nope",
         "template 'A' has no object './nope'"},
        {placeA(R"("overrides": {".": {"Marker": {}}})"), "/objects/0/overrides/./Marker",
         "object '.' of template 'A' has no Marker"},
        {placeA(R"("overrides": {".": {"Probe": 3}})"), "/objects/0/overrides/./Probe",
         "expected {\"enabled\""},
        {placeA(R"("overrides": {".": {"Probe": {"fields": {"nope": 1}}}})"),
         "/objects/0/overrides/./Probe/fields/nope", "unknown field 'nope' of Probe"},
        {placeA(R"("overrides": {".": {"Probe": {"fields": {"count": true}}}})"),
         "/objects/0/overrides/./Probe/fields/count", "expected an integer"},
        {placeA(R"("components": [])"), "/objects/0/components",
         "a placement takes its components"},
        {placeA(R"("name": "a/b")"), "/objects/0/name", "a name cannot contain '/'"},
        {nested(scenefile::kMaxDepth + 5), deepPointer, "objects are nested deeper than"},
    };
    for (const Case& c : cases) {
        // Shortens the trace, as one of the texts holds 400000 brackets.
        SCOPED_TRACE(c.text.substr(0, 160));
        auto problems = check(c.text);
        bool found = false;
        // One matching problem is enough here. A wrong shape may bring further problems with it,
        // and these are not counted.
        for (const SceneProblem& p : problems)
            found = found || (p.file == "text.json" && p.pointer == c.pointer &&
                              p.message.rfind(c.message, 0) == 0);
        EXPECT_TRUE(found) << "wanted " << c.pointer << ": " << c.message << "\n-- got:\n"
                           << joined(problems);
    }
}

TEST_F(SceneValidation, RunawayTemplateNestingIsCutShort) {
    // Each level places the next twice: 2^20 objects if nothing stopped it.
    Json templates = Json::object();
    // T0 to T19 each hold two children that place the next template. The children are called a and
    // b because objects under the same parent may not share a name, and that problem would blur
    // the one wanted here.
    for (int i = 0; i < 20; ++i)
        templates["T" + std::to_string(i)] = {
            {"children",
             {{{"template", "T" + std::to_string(i + 1)}, {"name", "a"}},
              {{"template", "T" + std::to_string(i + 1)}, {"name", "b"}}}}};
    // The empty T20 ends the chain, so no template places itself and only the size is wrong.
    // Counted level by level, the objects pass 100000 at the seventeenth level, with 2^17 - 1 =
    // 131071, well before the end.
    templates["T20"] = Json::object();
    Json doc = {{"templates", templates}, {"objects", {{{"template", "T0"}}}}};
    auto problems = check(doc.dump());
    ASSERT_FALSE(problems.empty());
    bool cut = false;
    for (const SceneProblem& p : problems)
        cut = cut || p.message.find("the scene grows past 100000 objects") != std::string::npos;
    EXPECT_TRUE(cut) << joined(problems);
}

// Puts each of a few wrong values in place of every value of a valid scene in turn.
TEST_F(SceneValidation, EveryValueReplacedByAnyJsonTypeNeverCrashes) {
    std::ifstream in(fixture("templates.json"));
    Json original = Json::parse(in);
    std::vector<Json::json_pointer> pointers;
    // Collects a pointer to each value, a container before its members. It is a std::function
    // because a lambda held in auto could not call itself by name. Appending a key adds one step
    // as it is, so a key with a slash in it, such as an override path, is not split.
    std::function<void(const Json&, const Json::json_pointer&)> walk =
        [&](const Json& j, const Json::json_pointer& at) {
            pointers.push_back(at);
            if (j.is_object())
                for (auto it = j.begin(); it != j.end(); ++it) walk(it.value(), at / it.key());
            else if (j.is_array())
                for (std::size_t i = 0; i < j.size(); ++i) walk(j[i], at / i);
        };
    // Starts with the empty pointer, so the whole document is among the values replaced.
    walk(original, Json::json_pointer());
    // Covers the kinds of JSON value, along with a number far out of range, a relative path with
    // nothing after the slash, and a list of mixed types.
    const Json replacements[] = {nullptr,
                                 true,
                                 -1,
                                 1e300,
                                 "x",
                                 "./",
                                 Json::array(),
                                 Json::object(),
                                 Json::array({1, "a", nullptr})};
    int failed = 0;
    for (const auto& at : pointers) {
        for (const Json& r : replacements) {
            // A fresh copy for each try keeps it to one wrong value at a time.
            Json mutated = original;
            // The pointer was taken from this same document, so the assignment overwrites an
            // existing value and does not add a new one.
            mutated[at] = r;
            SceneBuilder b({fixtureDir() / "templates.json", fixtureDir(), "m", 0, mutated.dump()});
            b.runAll();
            ASSERT_TRUE(b.finished());
            for (const SceneProblem& p : b.problems()) {
                EXPECT_FALSE(p.file.empty());
                EXPECT_FALSE(p.message.empty());
            }
            // Failures are only counted, because a replacement can be valid where it lands, for
            // example a text in place of another text.
            if (!b.ok()) ++failed;
        }
    }
    EXPECT_GT(failed, 0);  // the sweep did reach the checks
}

TEST_F(SceneValidation, TemplateFilesAreCheckedAndDeclareEachNameOnce) {
    auto dir = std::filesystem::temp_directory_path() / "haulage_scene_template_files";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "one.json") << R"({"templates": {"Car": {}}, "extra": 1})";
    std::ofstream(dir / "two.json") << R"({"templates": {"Car": {}}})";
    std::ofstream(dir / "list.json") << R"([1, 2])";
    // one.json is listed twice, which must not count as declaring Car twice. The files are read
    // before the scene's own templates, so the first Car stays with one.json, and two.json and the
    // scene itself are the ones reported.
    std::ofstream(dir / "scene.json")
        << R"({"templateFiles": ["one.json", "two.json", "list.json", "one.json"],
              "templates": {"Car": {}}, "objects": [{"template": "Car"}]})";
    auto problems = checkSceneFile(dir / "scene.json", dir);
    // The folder goes before the checks, so it is removed even when one of them fails.
    std::filesystem::remove_all(dir);
    const Expected expected[] = {
        {"one.json", "/extra", "unknown key 'extra' (a template file has templates and"},
        {"two.json", "/templates/Car",
         "template 'Car' is already declared at one.json: "
         "/templates/Car"},
        {"list.json", "", "a template file holds a JSON object"},
        {"scene.json", "/templates/Car", "template 'Car' is already declared at one.json"},
    };
    for (const Expected& e : expected)
        EXPECT_TRUE(has(problems, e))
            << e.file << ": " << e.pointer << ": " << e.message << "\n-- got:\n"
            << joined(problems);
    // Four problems and no more: the second mention of one.json adds none, and the placement of
    // Car still finds its template.
    EXPECT_EQ(problems.size(), std::size(expected)) << joined(problems);
}

}  // namespace
