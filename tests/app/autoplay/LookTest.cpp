// The pilots' kept lists of a scene's components: they follow the scene's changes and never
// answer for another scene, even one built where the last one stood.
#include <gtest/gtest.h>

#include <optional>

#include "app/autoplay/Look.h"
#include "host/physics/Collider.h"
#include "host/render/Camera.h"

namespace {

using app::autoplay::allOf;
using app::autoplay::firstLive;
using host::BoxCollider;
using host::Collider;

TEST(LookTest, KeptListsFollowTheSceneAndNeverAnswerForAnother) {
    std::optional<host::Scene> scene;
    scene.emplace("first");
    scene->createObject("wall").addComponent<BoxCollider>();
    EXPECT_EQ(allOf<Collider>(*scene).size(), 1u);
    EXPECT_EQ(allOf<Collider>(*scene).size(), 1u);  // kept, and still right

    BoxCollider& later = scene->createObject("gate").addComponent<BoxCollider>();
    ASSERT_EQ(allOf<Collider>(*scene).size(), 2u);
    EXPECT_EQ(allOf<Collider>(*scene).back(), &later);

    later.setEnabled(false);
    EXPECT_EQ(allOf<Collider>(*scene).size(), 2u);  // live or not
    EXPECT_NE(firstLive<Collider>(*scene), &later);

    // A new scene in the same storage, as many components joined as the first had: same
    // address, none of the old components.
    scene.reset();
    scene.emplace("second");
    scene->createObject("eye").addComponent<host::Camera>();
    scene->createObject("other eye").addComponent<host::Camera>();
    EXPECT_TRUE(allOf<Collider>(*scene).empty());
}

}  // namespace
