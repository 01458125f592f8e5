// The HUD's progress line: the lit ring's place in its own chain, the metres from the driven
// vehicle (the live follow camera's target) to the goal in play, and an empty line (strip
// hidden) when neither is there.
#include "TransportFixture.h"
#include "host/ui/Text.h"
#include "packages/vehicle/FollowCamera.h"
#include "transport/CourseProgress.h"

namespace transport_test {
namespace {

class CourseProgressFixture : public TransportFixture {
  protected:
    void SetUp() override {
        TransportFixture::SetUp();
        open(3);
        course = &object("course");
        goals = &object("goals");
        strip = &object("progress");
        strip->addComponent<Image>();
        label = &strip->addComponent<CourseProgress>();
        text = &object("text", strip).addComponent<Text>();
        label->course = course->ref();
        label->goals = goals->ref();
    }
    // Rings numbered `from` to `to`, all off.
    void rings(int from, int to) {
        for (int k = from; k <= to; ++k)
            object(k == 1 ? "Ring" : "Ring " + std::to_string(k), course).setActive(false);
    }
    Object& ring(const std::string& name) { return *scene().find("course/" + name); }
    // A vehicle at `at`, watched by a live follow camera named in the progress's cameras.
    Object& followed(const std::string& camera, Vector3 at, bool live) {
        Object& v = object(camera + " vehicle");
        v.transform().setPosition(at);
        Object& cam = object(camera);
        cam.addComponent<vehicle::FollowCamera>().target = v.ref();
        cam.setActive(live);
        label->cameras.push_back(cam.ref());
        return v;
    }
    std::string shown() {
        frame();
        return text->text;
    }
    bool stripShown() const { return strip->getComponent<Image>()->enabled(); }

    Object *course = nullptr, *goals = nullptr, *strip = nullptr;
    CourseProgress* label = nullptr;
    Text* text = nullptr;
};

TEST_F(CourseProgressFixture, TheLitRingCountsWithinItsOwnChain) {
    struct Case {
        int from, to;  // the second chain, 11 to 19, is there too
        const char* lit;
        const char* expected;
    } cases[] = {
        {1, 10, "Ring", "Rings 0 / 10"},    {1, 10, "Ring 4", "Rings 3 / 10"},
        {1, 10, "Ring 10", "Rings 9 / 10"}, {1, 9, "Ring 9", "Rings 8 / 9"},
        {1, 9, "Ring 11", "Rings 0 / 9"},   {1, 9, "Ring 15", "Rings 4 / 9"},
    };
    for (const Case& c : cases) {
        SetUp();
        rings(c.from, c.to);
        rings(11, 19);
        object("Parking 1", goals);  // a goal in play does not hide the lit ring
        ring(c.lit).setActive(true);
        EXPECT_EQ(shown(), c.expected) << c.lit;
        EXPECT_TRUE(stripShown());
    }
}

TEST_F(CourseProgressFixture, WithNoRingLitTheGoalsDistanceAlongTheGroundShows) {
    rings(1, 9);
    object("Parking 1", goals).setActive(false);
    Object& goal = object("Parking 2", goals);
    goal.transform().setPosition({3, 1.05f, 4});
    followed("truckcamera", {100, 0, 100}, false);  // not live: not the driven vehicle
    Object& car = followed("carcamera", {0, 0, 0}, true);
    EXPECT_EQ(shown(), "Parking 2: 5 m");
    car.transform().setPosition({3, 0, 16.4f});
    EXPECT_EQ(shown(), "Parking 2: 12 m");
}

TEST_F(CourseProgressFixture, NothingInPlayLeavesTheLineEmptyAndTheStripHidden) {
    rings(1, 9);
    object("Destination 3", goals).setActive(false);
    followed("carcamera", {0, 0, 0}, true);
    ring("Ring 2").setActive(true);
    EXPECT_EQ(shown(), "Rings 1 / 9");
    ring("Ring 2").setActive(false);
    EXPECT_EQ(shown(), "");
    EXPECT_FALSE(stripShown());
}

TEST_F(CourseProgressFixture, WithoutATextItIsReportedOnceAndNothingBreaks) {
    open(3);
    Object& bare = object("bare");
    bare.addComponent<CourseProgress>();
    frames(3);
    int reports = 0;
    for (const std::string& l : Log::instance().sinceSceneStart())
        if (l.find("bare: CourseProgress: has no Text to show the progress in") !=
            std::string::npos)
            ++reports;
    EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace transport_test
