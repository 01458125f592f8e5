// The radar: its corner for every anchor, the range and rim tests, the corrections of Scale and
// Player, and the recorded GUI pass (order, tint and the two rotations).
#include <gtest/gtest.h>

#include "AirFixture.h"
#include "air/RadarSystem.h"
#include "host/input/Input.h"
#include "host/render/Gui.h"

namespace air_test {
namespace {

// Places a radar and tagged objects in a scene, steps frames, and compares the radar's corner,
// corrected fields and recorded draws with numbers worked out by hand. Draws are told apart by the
// texture name given here, so a blank bitmap of the right size is enough. pass() starts a new
// recording, steps one frame and returns the draws; drawsOf() filters that same recording and
// therefore has to follow pass(). Loops over cases call SetUp() again to begin with a new scene.
TextureRef texture(const std::string& name, int w, int h) {
    return textures().add(name, Bitmap(w, h));
}

class RadarTest : public AirFixture {
  protected:
    // The radar object stays at the world origin unless a test moves it, and with no Player set it
    // becomes its own Player. Positions given to tagged() are then offsets from the radar's
    // centre.
    RadarSystem& radar() {
        Object& r = object("radar");
        radar_ = &r.addComponent<RadarSystem>();
        return *radar_;
    }
    Object& tagged(const std::string& tag, Vector3 at) {
        Object& o = object(tag + " object");
        o.tag = tag;
        o.transform().setPosition(at);
        return o;
    }
    // One frame with a fresh GUI pass; its draws.
    const std::vector<GuiDraw>& pass() {
        gui().beginPass();
        frame();
        return gui().draws();
    }
    // The pointers lead into the recorder's own list, so they are good only until the next pass.
    std::vector<const GuiDraw*> drawsOf(const std::string& name) {
        std::vector<const GuiDraw*> out;
        for (const GuiDraw& d : gui().draws())
            if (d.textureName() == name) out.push_back(&d);
        return out;
    }

    RadarSystem* radar_ = nullptr;
};

struct CornerCase {
    Alignment alignment;
    int width;
    Vector2 corner;
};

TEST_F(RadarTest, CornerFollowsTheAnchorAndTheScreenSize) {
    // The radar is 400 pixels square: on 1280 x 720 the right edge gives 1280 - 400 = 880, the
    // bottom 720 - 400 = 320 and the middle (1280 - 400) / 2 = 440. A width of 1281 would give
    // 440.5, and the half pixel is dropped.
    const std::vector<CornerCase> cases = {
        {Alignment::None, 1280, {0, 0}},          {Alignment::LeftTop, 1280, {0, 0}},
        {Alignment::RightTop, 1280, {880, 0}},    {Alignment::LeftBot, 1280, {0, 320}},
        {Alignment::RightBot, 1280, {880, 320}},  {Alignment::MiddleTop, 1280, {440, 400}},
        {Alignment::MiddleBot, 1280, {440, 320}}, {Alignment::MiddleTop, 1281, {440, 400}},
        {Alignment::RightTop, 1281, {881, 0}},
    };
    RadarSystem& r = radar();
    // Unequal values of opposite sign, so that a swapped or missing offset shows up in each case.
    r.PositionOffset = {5, -7};
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << kAlignmentNames[static_cast<int>(c.alignment)].second << " on " << c.width);
        input().setScreenSize(c.width, 720);
        r.PositionAlignment = c.alignment;
        frame();
        EXPECT_EQ(r.inposition, (c.corner + Vector2{5, -7}));
    }
    // The screen size is read each frame.
    input().setScreenSize(1000, 500);
    r.PositionAlignment = Alignment::RightBot;
    frame();
    // 1000 - 400 + 5 = 605 and 500 - 400 - 7 = 93.
    EXPECT_EQ(r.inposition, (Vector2{605, 93}));
    // No such anchor: the corner stays where it was.
    r.PositionAlignment = static_cast<Alignment>(9);
    // With the old anchor this size would give (885, 313), so an unchanged corner shows that
    // nothing was recomputed.
    input().setScreenSize(1280, 720);
    frame();
    EXPECT_EQ(r.inposition, (Vector2{605, 93}));
}

TEST_F(RadarTest, ScaleAndPlayerAreCorrectedFromTheFirstFrame) {
    RadarSystem& r = radar();
    r.Scale = 0;
    Object& other = object("other");
    frame();
    EXPECT_EQ(r.Scale, 1);
    EXPECT_EQ(r.Player.get(), &r.object());
    r.Scale = -3;
    r.Player = other.ref();
    frame();
    EXPECT_EQ(r.Scale, 1);
    EXPECT_EQ(r.Player.get(), &other);
    scene().destroy(other);
    // Two frames leave time for the destruction to take effect and for the radar to fall back to
    // its own object.
    frame();
    frame();
    EXPECT_EQ(r.Player.get(), &r.object());
}

TEST_F(RadarTest, ConvertsWorldXAndZAroundThePlayer) {
    RadarSystem& r = radar();
    r.Scale = 2;
    r.PositionOffset = {10, 20};
    r.object().transform().setPosition({100, 50, 100});
    frame();
    // The corner (10, 20) plus half the size, 200, gives the centre, where the player itself lies.
    EXPECT_EQ(r.ConvertToNavPosition({100, 0, 100}), (Vector2{210, 220}));  // the centre
    // 20 units east at Scale 2 are 10 pixels right, 210 + 10 = 220. 40 units north are 20 pixels
    // up, and since screen y grows downwards, 220 - 20 = 200. Heights play no part.
    EXPECT_EQ(r.ConvertToNavPosition({120, 9, 140}), (Vector2{220, 200}));  // right and up
}

struct RangeCase {
    float x;      // the object's distance along world x
    float scale;  // world units per pixel
    bool drawn;
};

TEST_F(RadarTest, MarkersNeedRangeAndMustFitWhollyInsideTheCircle) {
    // Size 400: the circle's radius is 200 pixels; the marker is 24 pixels wide (half 12).
    const std::vector<RangeCase> cases = {
        {150, 1, false},                                  // beyond Distance x Scale = 100
        {150, 2, true},                                   // in range at Scale 2: 75 pixels out
        {99, 1, true},   {100, 1, true}, {187, 2, true},  // 93.5 + 12 inside
        {381, 2, false},  // in range (200 x 2) but 190.5 + 12 crosses the rim
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " at scale " << c.scale);
        SetUp();
        RadarSystem& r = radar();
        r.EnemyTag = {"enemy"};
        r.Navtexture = {texture("marker24", 24, 16)};
        r.Scale = c.scale;
        r.Distance = 200;
        // With 100 the first cases turn on range: 150 is out at Scale 1 but within 200 at Scale 2,
        // and 100 shows that the limit itself still counts as in range. The cases at 187 and 381
        // keep 200, so that the rim decides.
        if (c.x == 150 || c.x == 99 || c.x == 100) r.Distance = 100;
        tagged("enemy", {c.x, 0, 0});
        pass();
        const auto markers = drawsOf("marker24");
        // An ASSERT, because markers[0] is read below.
        ASSERT_EQ(markers.size(), c.drawn ? 1u : 0u);
        if (!c.drawn) continue;
        // Markers shrink with Scale but do not grow below 1. The rim test still uses the full half
        // width: at 381 the shrunken half of 6 would fit (190.5 + 6), yet the marker is left out.
        const float s = std::max(c.scale, 1.0f);
        // For 150 at Scale 2 the marker's centre is at 200 + 75 = 275, so its 12 x 8 rectangle
        // starts at (269, 196).
        const float qx = 200 + c.x / c.scale;
        EXPECT_NEAR(markers[0]->rect.x, qx - 12 / s, 1e-3);
        EXPECT_NEAR(markers[0]->rect.y, 200 - 8 / s, 1e-3);
        EXPECT_NEAR(markers[0]->rect.width, 24 / s, 1e-4);
        EXPECT_NEAR(markers[0]->rect.height, 16 / s, 1e-4);
    }
}

TEST_F(RadarTest, RimTestUsesTheMarkersHalfWidthRoundedDown) {
    // A 25-pixel marker counts as 12 pixels from its centre.
    for (auto [x, drawn] : {std::pair{187.0f, true}, std::pair{188.0f, false}}) {
        SCOPED_TRACE(x);
        SetUp();
        RadarSystem& r = radar();
        // Both distances are well within range, which leaves the rim as the only reason to drop a
        // marker.
        r.Distance = 300;
        r.EnemyTag = {"enemy"};
        r.Navtexture = {texture("marker25", 25, 25)};
        tagged("enemy", {0, 0, -x});  // straight down the screen
        pass();
        // 187 + 12 = 199 stays under the radius of 200, while 188 + 12 = 200 already touches it
        // and is dropped.
        EXPECT_EQ(drawsOf("marker25").size(), drawn ? 1u : 0u);
    }
}

TEST_F(RadarTest, GuiPassDrawsMarkersThenBackgroundThenIconWithTheTwoRotations) {
    for (bool mapRotation : {true, false}) {
        SCOPED_TRACE(mapRotation);
        SetUp();
        RadarSystem& r = radar();
        r.PositionAlignment = Alignment::LeftTop;
        // This puts the centre at (210, 210), the pivot expected for each turned draw.
        r.PositionOffset = {10, 10};
        r.MapRotation = mapRotation;
        r.ColorMult = {0.2f, 0.4f, 0.6f, 1};
        r.Alpha = 0.3f;
        r.EnemyTag = {"enemy", "friend"};
        // Tags and textures pair up by index: enemy is drawn in red, friend in blue.
        r.Navtexture = {texture("red", 8, 8), texture("blue", 8, 8)};
        r.NavBG = texture("bg", 64, 64);
        r.NavCompass = texture("icon", 10, 20);
        r.object().transform().setEulerAngles({0, 30, 0});
        tagged("enemy", {20, 0, 0});
        tagged("friend", {0, 0, 20});
        const auto& draws = pass();
        ASSERT_EQ(draws.size(), 4u);
        EXPECT_EQ(draws[0].textureName(), "red");
        EXPECT_EQ(draws[1].textureName(), "blue");
        EXPECT_EQ(draws[2].textureName(), "bg");
        EXPECT_EQ(draws[3].textureName(), "icon");
        EXPECT_EQ(draws[2].rect, (Rect{10, 10, 400, 400}));
        // 210 + 1 - 10/2 = 206 and 210 + 1 - 20/2 = 201.
        EXPECT_EQ(draws[3].rect, (Rect{206, 201, 10, 20}));  // centred on c + (1, 1)
        const std::vector<const GuiDraw*> painted = gui().paintOrder();
        EXPECT_EQ(painted.back()->textureName(), "icon");
        EXPECT_EQ(painted[2]->textureName(), "bg");  // painted over the markers
        for (const GuiDraw& d : draws) {
            // The tint applies to background and icon as well as markers; ColorMult's alpha of 1
            // comes out as Alpha's 0.3.
            EXPECT_EQ(d.color, (Color{0.2f, 0.4f, 0.6f, 0.3f}));
            // The pivot matters only for a draw that is turned, so unturned ones are not held to
            // it.
            if (d.angle != 0) {
                EXPECT_NEAR(d.pivot.x, 210, 1e-3);
                EXPECT_NEAR(d.pivot.y, 210, 1e-3);
            }
        }
        // The player's yaw is 30. With MapRotation the markers and background turn against it by
        // -30 and the icon stays upright; without it the map stays still and the icon turns by
        // +30.
        const float map = mapRotation ? -30.0f : 0.0f;
        const float icon = mapRotation ? 0.0f : 30.0f;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(draws[i].angle, map, 1e-3) << i;
        EXPECT_NEAR(draws[3].angle, icon, 1e-3);
    }
}

TEST_F(RadarTest, HiddenRadarDrawsNothingAndEmptyTagsDrawOnlyBackgroundAndIcon) {
    RadarSystem& r = radar();
    r.NavBG = texture("bg", 64, 64);
    r.NavCompass = texture("icon", 10, 10);
    // The textures are already set, so an empty pass can only come from Show.
    r.Show = false;
    EXPECT_TRUE(pass().empty());
    r.Show = true;
    const auto& draws = pass();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].textureName(), "bg");
    EXPECT_EQ(draws[1].textureName(), "icon");
}

TEST_F(RadarTest, TagWithoutMarkerTextureIsReportedOnceAndSkipped) {
    RadarSystem& r = radar();
    r.EnemyTag = {"enemy", "friend"};
    r.Navtexture = {texture("red", 8, 8)};
    tagged("enemy", {10, 0, 0});
    tagged("friend", {0, 0, 10});
    pass();
    // The second pass gives the report a chance to repeat, and its fresh recording holds one
    // marker, not two.
    const auto& draws = pass();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].textureName(), "red");
    EXPECT_EQ(logsContaining(
                  "radar: RadarSystem.EnemyTag[1] (\"friend\") has no matching Navtexture entry"),
              1);
}

}  // namespace
}  // namespace air_test
