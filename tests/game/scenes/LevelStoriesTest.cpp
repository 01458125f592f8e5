// The shipped levels as a player meets them: the story each intro shows.
#include <gtest/gtest.h>

#include <set>
#include <string>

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

}  // namespace
}  // namespace shipped_test
