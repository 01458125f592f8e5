// Scene objects: hierarchy, lookup and transforms.
#include <gtest/gtest.h>

#include "host/core/Scene.h"

using namespace host;

// Looks a child object up by slash-separated path and by tag: its bare name finds nothing, and
// switching the parent off hides it from the tag lookup but not from the path lookup.
TEST(Object, FindsByPathAndTag) {
    Scene s;
    Object& controllers = s.createObject("controllers");
    Object& pause = s.createObject("pause", &controllers);
    pause.tag = "ui";
    EXPECT_EQ(s.find("controllers/pause"), &pause);
    EXPECT_EQ(s.find("controllers/missing"), nullptr);
    EXPECT_EQ(s.find("pause"), nullptr);
    EXPECT_EQ(pause.path(), "controllers/pause");
    EXPECT_EQ(s.findWithTag("ui"), &pause);
    controllers.setActive(false);
    EXPECT_EQ(s.findWithTag("ui"), nullptr);
    EXPECT_EQ(s.find("controllers/pause"), &pause);
}
