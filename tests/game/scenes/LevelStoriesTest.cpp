// The shipped levels as a player meets them: the story each intro shows, and whether the car
// levels' missions are the ones their typed texts describe.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "ShippedScenes.h"
#include "flow/Missions.h"
#include "host/core/Object.h"
#include "host/render/TextMesh.h"

namespace shipped_test {
namespace {

using host::Object;

class LevelStoriesTest : public ShippedScenes {
  protected:
    // The intro panel's text once the typist (if it runs) has finished.
    std::string introText() {
        Object& mission = at("intro/mission");
        auto* typist = mission.getComponent<Missions>();
        for (int n = 0; n < 1500 && typist && typist->enabled() && !typist->isMissionTyping; ++n)
            frame();
        return component<host::TextMesh>("intro/mission/text").text;
    }
};

bool isCarCarrierText(const std::string& text) {
    for (int index = 3; index <= 7; ++index)
        if (text == Missions::missionFor(index)) return true;
    return false;
}

TEST_F(LevelStoriesTest, EveryLevelOfEveryLadderShowsItsOwnStory) {
    for (const std::string& ladder : shippedLadders()) {
        SCOPED_TRACE(ladder);
        loadShippedLadder(ladder);
        std::set<std::string> stories;
        for (int index : levelIndices()) {
            SCOPED_TRACE("scene index " + std::to_string(index));
            open(index);
            const std::string text = introText();
            if (ladder == "ladder.json") {
                // The car-carrier levels type the text of their scene index.
                EXPECT_EQ(text, Missions::missionFor(index));
                continue;
            }
            EXPECT_FALSE(text.empty());
            EXPECT_FALSE(isCarCarrierText(text)) << text;
            EXPECT_TRUE(stories.insert(text).second) << "told by another level too: " << text;
        }
    }
}

// What a car level's typed text asks for, by the text's place in the table.
enum class Mission { LoadLower, LoadUpper, Rings, UnloadUpper, UnloadLower };

constexpr float kLowerDeckY = 1.05f;
constexpr float kUpperDeckY = 3.05f;

float deckOf(Mission m) {
    return m == Mission::LoadLower || m == Mission::UnloadLower ? kLowerDeckY : kUpperDeckY;
}

TEST_F(LevelStoriesTest, EachCarLevelPlaysTheMissionItsTextDescribes) {
    loadShippedLadder("ladder.json");
    for (int index : levelIndices()) {
        const auto mission = static_cast<Mission>((index - 3) % 5);
        SCOPED_TRACE("level " + std::to_string(index - 2) + ": " + Missions::missionFor(index));
        open(index);
        std::vector<std::string> driven;
        for (const char* v : {"car1", "car2", "truck"})
            if (Object* o = scene().find(v); o && o->activeSelf()) driven.push_back(v);
        ASSERT_EQ(driven.size(), 1u) << "one vehicle is driven at the start";
        const host::Vector3 start = at(driven[0]).transform().position();
        switch (mission) {
            case Mission::Rings:
                EXPECT_EQ(driven[0], "truck");
                EXPECT_NE(scene().find("course/Ring 10"), nullptr);
                break;
            case Mission::LoadLower:
            case Mission::LoadUpper: {
                EXPECT_NE(driven[0], "truck");
                EXPECT_LT(start.y, 0.5f) << "the first car starts on the ground";
                // Goals on the parked carrier, wherever it stands and whichever way it heads.
                const host::Transform& carrier = at("truck look-alike").transform();
                int onDeck = 0;
                for (host::Transform* goal : at("goals").transform().children()) {
                    const host::Vector3 p = goal->position();
                    const host::Vector3 local = carrier.inverseTransformPoint(p);
                    if (std::abs(local.x) < 2 && local.z > -15 && local.z < 10) {
                        EXPECT_NEAR(p.y, deckOf(mission), 0.2f) << goal->object().name;
                        ++onDeck;
                    }
                }
                EXPECT_EQ(onDeck, 2) << "both cars park on the carrier";
                break;
            }
            case Mission::UnloadUpper:
            case Mission::UnloadLower:
                EXPECT_NE(driven[0], "truck");
                EXPECT_NEAR(start.y, deckOf(mission) + 0.1f, 0.3f)
                    << "the first car starts on the deck";
                break;
        }
    }
}

}  // namespace
}  // namespace shipped_test
