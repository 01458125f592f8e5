// An air level loaded from scene data: the bound names and fields of the sensors, the
// explosion template and the radar, run through the game's frame loop.
#include <gtest/gtest.h>

#include "air/CrashSensors.h"
#include "air/RadarSystem.h"
#include "host/render/Gui.h"
#include "support/SceneRun.h"

namespace air_test {
namespace {

class AirSceneTest : public testing_support::SceneRun {
  protected:
    AirSceneTest() : SceneRun("air/fighter") {}
};

TEST_F(AirSceneTest, FrontSensorAndRadarRunFromSceneData) {
    open(1);
    frame();
    auto* sensor = at("fighter/sensor").getComponent<frontRaycast>();
    ASSERT_NE(sensor, nullptr);
    EXPECT_TRUE(sensor->fired());  // 11.5 m from the offset origin to the rock
    EXPECT_FALSE(active("fighter/wingL"));
    EXPECT_TRUE(active("fighter/body"));
    int explosions = 0;
    for (host::Object* o : scene().allObjects())
        if (o->name == "explosion") ++explosions;
    EXPECT_EQ(explosions, 2);

    auto* radar = at("radar").getComponent<RadarSystem>();
    ASSERT_NE(radar, nullptr);
    EXPECT_EQ(radar->Scale, 1);
    EXPECT_EQ(radar->inposition, (host::Vector2{880, 320}));
    std::vector<std::string> drawn;
    for (const host::GuiDraw& d : host::gui().draws()) drawn.push_back(d.textureName());
    EXPECT_EQ(drawn, (std::vector<std::string>{"radar_marker", "radar_bg", "radar_player"}));

    frames(55);
    EXPECT_FALSE(active("Main Camera/failed"));
    frames(10);
    EXPECT_TRUE(active("Main Camera/failed"));
}

}  // namespace
}  // namespace air_test
