// Fault reports that name a field by its member: the registry finds the bound field at the
// member's address, for fields bound on the type itself or on a base it shares.
#include <gtest/gtest.h>

#include <string>

#include "host/core/Behaviour.h"
#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/core/SceneFault.h"

using namespace host;

namespace {

struct NamedBase : Behaviour {
    Ref<Object> shared;
};

struct Named : NamedBase {
    Ref<Object> door;
    std::vector<Ref<Object>> lamps;
    float speed = 0;
    Ref<Object> unbound;  // no scene name
    static void bind(Binder<Named>& b) {
        b.field("shared", &Named::shared)
            .field("door", &Named::door)
            .field("lamps", &Named::lamps)
            .field("speed", &Named::speed);
    }
};
HOST_REGISTER_COMPONENT(Named, "TestNamed");

TEST(FieldNames, FoundFromTheMemberOfEachComponent) {
    Scene s;
    auto& a = s.createObject("a").addComponent<Named>();
    auto& b = s.createObject("b").addComponent<Named>();
    const struct {
        const Named& c;
        const void* member;
        const char* name;
    } cases[] = {
        {a, &a.door, "door"},   {b, &b.door, "door"},   {a, &a.shared, "shared"},
        {a, &a.lamps, "lamps"}, {a, &a.speed, "speed"}, {a, &a.unbound, "?"},
        {a, &b.door, "?"},  // another component's member is none of a's fields
    };
    for (const auto& c : cases) EXPECT_EQ(boundFieldName(c.c, c.member), c.name) << c.name;
}

TEST(FieldNames, AReportByMemberReadsAsOneByName) {
    Log::instance().sceneStarted();
    Scene s;
    auto& n = s.createObject("gate").addComponent<Named>();
    FaultOnce byMember, byName;
    byMember.notSet(n, n.door);
    byName.notSet(n, "door");
    byMember.report(n, n.lamps, "has an empty entry");
    byMember.report(n, n.lamps, "has an empty entry");  // once only
    byName.report(n, "lamps", "has an empty entry");
    const auto& lines = Log::instance().sinceSceneStart();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_NE(lines[0].find("gate: TestNamed.door is not set"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[2], lines[3]);
    EXPECT_NE(lines[2].find("TestNamed.lamps has an empty entry"), std::string::npos) << lines[2];
}

}  // namespace
