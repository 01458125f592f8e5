// Scene files a level designer broke on purpose, one fault each: every one is refused without
// taking the game down, and the message leads to the file, the JSON value and the field at fault.
#include <filesystem>
#include <string>

#include "SceneTestSupport.h"
#include "host/core/Log.h"
#include "host/scene/SceneManager.h"

using namespace host;
using namespace scene_test;

namespace {

// Loads every fixture named in a table and checks that each is refused, leaves no current scene
// and reports the expected problem. A row flows through openFile into a list of problems, which is
// searched for one that agrees on file, pointer and start of message; that problem's text must
// then be in the log too. A new case needs a fixture in this directory and a row in the table.
std::filesystem::path brokenDir() {
    return std::filesystem::path(HAULAGE_TEST_FIXTURES) / "broken";
}

// The scene and file columns differ when the fault is in a template file:
// template_cycle_through_file.json is loaded, but templates/trailer.json is blamed.
struct BrokenCase {
    const char* scene;    // the file loaded
    const char* file;     // the file the problem is in (a template file, maybe)
    // Indexes count from zero: /objects/2/components/0/fields/waypoints/2 is the third waypoint in
    // the first component of the third object.
    const char* pointer;  // JSON pointer to the value at fault
    // It has to occur somewhere in the pointer, not necessarily at its end, since a fault in a
    // list entry ends in an index.
    const char* field;    // the field or key named, as the designer wrote it
    const char* message;  // the start of the message
};

// Files and pointers are compared whole and messages by their opening words, so rewording the
// start of a loader message means changing its row here.
const BrokenCase kCases[] = {
    {"missing_reference.json", "missing_reference.json", "/objects/1/components/0/fields/target",
     "target", "no object at path 'ramps'"},
    {"wrong_field_type.json", "wrong_field_type.json", "/objects/0/components/0/fields/isTrigger",
     "isTrigger", "expected a boolean"},
    {"list_item_missing.json", "list_item_missing.json",
     "/objects/2/components/0/fields/waypoints/2", "waypoints", "no object at path 'c'"},
    {"table_value_out_of_range.json", "table_value_out_of_range.json",
     "/objects/0/components/0/fields/table/2", "table", "integer out of the 32-bit range"},
    {"vector_too_long.json", "vector_too_long.json", "/objects/0/components/0/fields/center",
     "center", "expected a list of 3 numbers"},
    {"vector_beyond_float.json", "vector_beyond_float.json",
     "/objects/0/components/0/fields/size/1", "size", "out of range for a float"},
    {"float_beyond_range.json", "float_beyond_range.json", "/objects/0/components/0/fields/drag",
     "drag", "out of range for a float"},
    {"mass_too_large.json", "mass_too_large.json", "/objects/0/components/0/fields/mass", "mass",
     "out of range: Rigidbody.mass lies within 0..1e+06 kg"},
    {"center_of_mass_too_far.json", "center_of_mass_too_far.json",
     "/objects/0/components/0/fields/centerOfMass/1", "centerOfMass",
     "out of range: Rigidbody.centerOfMass lies within -1000..1000 m"},
    {"wheel_spring_too_stiff.json", "wheel_spring_too_stiff.json",
     "/objects/0/children/0/components/0/fields/suspensionSpring", "suspensionSpring",
     "out of range: WheelCollider.suspensionSpring lies within 0..1e+08 N/m"},
    {"radius_negative.json", "radius_negative.json", "/objects/0/components/0/fields/radius",
     "radius", "out of range: SphereCollider.radius lies within 0..10000 m"},
    {"nul_after_value.json", "nul_after_value.json", "", "",
     "malformed JSON at line 4, column 1: a NUL byte"},
    {"template_places_itself.json", "template_places_itself.json",
     "/templates/Tower/children/1/template", "template",
     "template 'Tower' places itself (directly or through another template)"},
    {"template_cycle_through_file.json", "templates/trailer.json",
     "/templates/Trailer/children/0/template", "template",
     "template 'Truck' places itself (directly or through another template)"},
    {"unknown_component.json", "unknown_component.json", "/objects/0/components/0/type", "type",
     "unknown component type 'BoxColider' (did you mean 'BoxCollider'?)"},
    {"duplicate_siblings.json", "duplicate_siblings.json", "/objects/0/children/2/name", "name",
     "another object under the same parent is named 'wheel' (/objects/0/children/0)"},
    {"unknown_field.json", "unknown_field.json", "/objects/0/components/0/fields/mas", "mas",
     "unknown field 'mas' of Rigidbody (did you mean 'mass'?)"},
    {"override_wrong_type.json", "override_wrong_type.json",
     "/objects/0/overrides/./BoxCollider/fields/size", "size", "expected a list of 3 numbers"},
    {"button_calls_missing_method.json", "button_calls_missing_method.json",
     "/objects/1/components/0/fields/onClick/0/method", "onClick",
     "Marker has no method 'Play' to call"},
    {"missing_template_file.json", "missing_template_file.json", "/templateFiles/0",
     "templateFiles", "no template file 'templates/no_such_file.json'"},
};

class BrokenScenes : public SceneTest {};

TEST_F(BrokenScenes, EachIsRefusedWithFilePointerAndField) {
    // All rows run in one test body. A failed EXPECT lets the remaining rows run, while a failed
    // ASSERT returns from the test and skips them; the trace names the scene that was being
    // loaded.
    for (const BrokenCase& c : kCases) {
        SCOPED_TRACE(c.scene);
        // SetUp runs once per test, not once per row, so the reset is repeated here to keep one
        // row's load from affecting the next.
        resetProcessState();
        Log::instance().sceneStarted();
        const SceneLoadResult r = scenes().openFile(brokenDir() / c.scene, 4);
        EXPECT_FALSE(r.loaded);
        EXPECT_EQ(scenes().current(), nullptr);
        ASSERT_FALSE(r.problems.empty());

        // The pointer refers into r.problems, so it is good only while r lives unchanged. A fault
        // may bring further problems with it; one match is enough. Calling rfind with position 0
        // tests for a prefix: "unknown field" would match "unknown field 'mas' of Rigidbody", but
        // "field 'mas'" would not.
        const SceneProblem* hit = nullptr;
        for (const SceneProblem& p : r.problems)
            if (p.file == c.file && p.pointer == c.pointer && p.message.rfind(c.message, 0) == 0)
                hit = &p;
        ASSERT_NE(hit, nullptr) << "wanted " << c.file << ": " << c.pointer << ": " << c.message
                                << "\n-- got:\n"
                                << joined(r.problems);
        // The pointer has already matched, so this ties the row's field to it: "waypoints" is
        // found inside /objects/2/components/0/fields/waypoints/2.
        EXPECT_NE(hit->pointer.find(c.field), std::string::npos) << hit->text();
        // The designer reads it in the log exactly so.
        EXPECT_TRUE(Log::instance().contains("scene: " + hit->text())) << hit->text();
        // Problems beyond the expected one must also name a file and say something.
        for (const SceneProblem& p : r.problems) {
            EXPECT_FALSE(p.file.empty()) << p.text();
            EXPECT_FALSE(p.message.empty()) << p.text();
        }
    }
}

}  // namespace
