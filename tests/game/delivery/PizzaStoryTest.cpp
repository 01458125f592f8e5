// The pizza delivery story: the counter, both car entries, the customer doors chosen by scene
// index, the five ending sequences with their waits, the carrying flag as the boy's walker
// reads it, used doors and entry points that stay used, and the out-of-car button.
#include <string>

#include "PizzaFixture.h"

namespace {

using namespace pizza_test;
using C = CartoonBoyWorking;

// Adds to the shared story fixture a way to tell from the scene alone which ending a door started,
// so the tests need no access to the running routine.
class PizzaStoryTest : public PizzaStoryFixture {
  protected:
    // What a customer's door started, told apart by what the scene shows and when.
    std::string sequenceRun(Object& door) {
        // A door that starts a sequence is switched off, so one that is still on has started
        // nothing. The checks below go in order of time, and the order matters: LvlComplete4 shows
        // the pizzabox as early as 0.1 s, so its win at 2.1 s must be ruled out before the box is
        // used to tell LvlComplete3 (7.1 s) from LvlComplete2 (9.1 s).
        if (door.activeSelf()) return "none";
        int elapsed = 0;
        // Takes times counted from the door's touch and steps just the frames not yet run. After
        // until(0.6f), until(2.1f) adds the 1.5 s between them.
        const auto until = [&](float seconds) {
            frames(after(seconds) - elapsed);
            elapsed = after(seconds);
        };
        until(0.6f);
        if (successShown(*host)) return "LvlComplete";
        if (!story->customer->activeSelf()) return "SecondCustomer";
        until(2.1f);
        if (successShown(*host)) return "LvlComplete4";
        until(7.1f);
        if (story->pizzabox->activeSelf()) return "LvlComplete3";
        until(9.1f);
        if (story->pizzabox->activeSelf()) return "LvlComplete2";
        return "unknown";
    }
};

TEST_F(PizzaStoryTest, SceneStartClearsTheCarryingFlag) {
    CartoonBoyWorking::pizzawalk = true;  // left over from an earlier scene
    // The flag is static and outlives a scene, so the start of the new one has to clear it.
    // Otherwise the boy would begin with the carrying clips before reaching the counter.
    build(3);
    EXPECT_FALSE(CartoonBoyWorking::pizzawalk);
}

TEST_F(PizzaStoryTest, CounterHandsTheBoxToTheBoyAndPointsAtTheCar) {
    build(3);
    touch(&C::pizzacounter);
    // Switching the counter's object off is what keeps it from handing out a second box.
    EXPECT_FALSE(story->pizzacounter->activeSelf());
    EXPECT_TRUE(CartoonBoyWorking::pizzawalk);
    EXPECT_FALSE(on(&C::pizzabox));
    EXPECT_TRUE(on(&C::pizzaboxfake));
    EXPECT_TRUE(on(&C::drivecar));
    EXPECT_FALSE(on(&C::arrow_counter));
    EXPECT_TRUE(on(&C::arrow_car));
    EXPECT_TRUE(on(&C::joystick));
}

TEST_F(PizzaStoryTest, CarryingBoyNeverRunsWithTheBox) {
    build(3);
    touch(&C::pizzacounter);
    const auto move = [&](float y) {
        // Calls the walker's handler directly, without the shared joystick notice, and then reads
        // the clip left playing.
        walker->On_JoystickMove({std::string(JoystickWalker::kJoystickName), {0, y}});
        return boyClip();
    };
    // The gentle push has to come first. While carrying, a full push picks no clip and leaves the
    // current one, so the next line shows "pizzawalk" because this push started it.
    EXPECT_EQ(move(0.3f), "pizzawalk");
    EXPECT_EQ(move(1.0f), "pizzawalk");  // full push: still the carrying walk
    walker->On_JoystickMoveEnd({std::string(JoystickWalker::kJoystickName), {0, 0}});
    EXPECT_EQ(boyClip(), "pizzaidle");
}

TEST_F(PizzaStoryTest, FirstEntrySwapsTheWalkingSetForTheCar) {
    build(3);
    touch(&C::pizzacounter);
    touch(&C::drivecar);
    EXPECT_FALSE(on(&C::drivecar));
    EXPECT_FALSE(on(&C::boy));
    EXPECT_TRUE(allButtonsShown());
    for (auto f : {&C::race, &C::brake, &C::handbrake, &C::left, &C::right})
        EXPECT_TRUE(on(f));  // only their images changed
    EXPECT_FALSE(on(&C::joystick));
    EXPECT_TRUE(on(&C::outofcarbtn));
    EXPECT_TRUE(on(&C::destination));
    EXPECT_TRUE(carPhysical());
    EXPECT_TRUE(on(&C::carcamera));
    EXPECT_FALSE(on(&C::arrow_car));
    EXPECT_TRUE(on(&C::arrow_destination));
    EXPECT_TRUE(on(&C::arrow_of_car));
    EXPECT_TRUE(on(&C::lifes));
    // The two customers have separate markers, and the first entry must leave the second
    // customer's alone. Mixing up the two sets would send the player to the wrong door.
    EXPECT_FALSE(on(&C::destination2));
    // The second customer's set is untouched.
    EXPECT_FALSE(on(&C::destination3));
    EXPECT_FALSE(on(&C::arrow_of_car2));
    EXPECT_TRUE(on(&C::destination4));
}

TEST_F(PizzaStoryTest, DrivingDisablesOnlyTheWalkingCameraComponent) {
    build(3);
    touch(&C::pizzacounter);
    touch(&C::drivecar);
    // The walking camera shares its object with the dialogs. Switching off the whole object would
    // also stop the dialogs, so just the camera component may go off.
    EXPECT_FALSE(walkingCameraOn());
    EXPECT_TRUE(host->activeInHierarchy());
    auto* dialogs = host->getComponent<GameDialogs>();
    EXPECT_TRUE(dialogs->isActiveAndEnabled());
    EXPECT_TRUE(walker->object().activeInHierarchy());
    // The dialog host still ends the level while the boy drives.
    touch(*door1);  // scene 3: LvlComplete, carried by the boy's own object
    frames(after(0.6f));
    EXPECT_TRUE(successShown(*host));
}

TEST_F(PizzaStoryTest, SecondEntryPointLeadsToTheSecondCustomer) {
    build(5);
    Object& entry = *story->drivecar2;
    // In play the first customer's sequence switches this entry on. The test does it by hand to
    // reach the second entry without playing the first delivery.
    entry.setActive(true);
    touch(entry);
    EXPECT_FALSE(entry.activeSelf());
    EXPECT_FALSE(on(&C::boy));
    EXPECT_TRUE(allButtonsShown());
    EXPECT_FALSE(on(&C::joystick));
    EXPECT_TRUE(on(&C::outofcarbtn));
    EXPECT_TRUE(on(&C::destination3));
    EXPECT_FALSE(walkingCameraOn());
    EXPECT_TRUE(carPhysical());
    EXPECT_TRUE(on(&C::carcamera));
    EXPECT_TRUE(on(&C::arrow_destination2));
    EXPECT_TRUE(on(&C::arrow_of_car2));
    EXPECT_TRUE(on(&C::lifes));
    EXPECT_FALSE(on(&C::destination4));
    EXPECT_FALSE(on(&C::destination));  // the first destination stays off
}

TEST_F(PizzaStoryTest, OutOfCarPutsTheBoyBesideTheCarOnFoot) {
    build(3);
    touch(&C::pizzacounter);
    touch(&C::drivecar);
    // The car is moved away from where it was entered, so the boy's position must come from where
    // the car is now. With the car at x = 20 he stands at 20 plus kGetOutDistance, and z stays 5.
    story->car->transform().setPosition({20, 0, 5});
    story->OutOfCar();
    const Vector3 at = story->transform().position();
    EXPECT_NEAR(at.x, 20 + CartoonBoyWorking::kGetOutDistance, 1e-4f);
    EXPECT_NEAR(at.z, 5, 1e-4f);
    EXPECT_TRUE(on(&C::boy));
    EXPECT_TRUE(on(&C::joystick));
    EXPECT_FALSE(anyButtonShown());
    EXPECT_TRUE(walkingCameraOn());
    EXPECT_FALSE(on(&C::carcamera));
    EXPECT_FALSE(on(&C::outofcarbtn));
    // The car gives up its physics once the boy is out, mirroring the entry that switched it on.
    EXPECT_FALSE(carPhysical());
    EXPECT_TRUE(CartoonBoyWorking::pizzawalk);  // still carrying to the door
    // Scene buttons reach it by name.
    const auto* type = Registry::instance().find("CartoonBoyWorking");
    ASSERT_NE(type, nullptr);
    // The button finds the method by its text name, so renaming or unregistering it would still
    // compile but leave the button without effect.
    EXPECT_NE(type->method("OutOfCar"), nullptr);
}

TEST_F(PizzaStoryTest, CustomerDoorsFollowTheSceneIndex) {
    struct Case {
        int index;
        const char* door1;  // what "Destination (1)" starts
        const char* door3;  // what "Destination (3)" starts
    };
    // Scenes 5, 7 and 12 have two customers: the first door sends the boy on and the third ends
    // the level. The other delivery scenes use the first door alone. Indices 0, 2, 13 and 17 check
    // that scenes outside the table leave both doors unused.
    const Case cases[] = {
        {0, "none", "none"},
        {2, "none", "none"},
        {3, "LvlComplete", "none"},
        {4, "LvlComplete2", "none"},
        {5, "SecondCustomer", "LvlComplete"},
        {6, "LvlComplete3", "none"},
        {7, "SecondCustomer", "LvlComplete"},
        {8, "LvlComplete2", "none"},
        {9, "LvlComplete", "none"},
        {10, "LvlComplete4", "none"},
        {11, "LvlComplete3", "none"},
        {12, "SecondCustomer", "LvlComplete"},
        {13, "none", "none"},
        {17, "none", "none"},
    };
    for (const Case& c : cases) {
        for (bool first : {true, false}) {
            // Each door gets a fresh build, because a started sequence blocks another. The reset
            // matters too: a win leaves the time scale at 0, which would hold the waits of the
            // next case.
            resetProcessState();
            build(c.index);
            touch(&C::pizzacounter);  // the free box is hidden until an ending shows it
            Object& d = first ? *door1 : *door3;
            touch(d);
            EXPECT_EQ(sequenceRun(d), first ? c.door1 : c.door3)
                << "scene " << c.index << " door " << d.name;
            // A door that means nothing in this scene must stay on, and one that started a
            // sequence must be off.
            EXPECT_EQ(d.activeSelf(), std::string(first ? c.door1 : c.door3) == "none");
        }
    }
}

TEST_F(PizzaStoryTest, SecondCustomerDoorHidesItsPointerFirst) {
    build(7);
    // This pointer normally comes on with the second car entry, which the test skips.
    story->arrow_destination2->setActive(true);
    touch(*door3);
    // No frames are stepped by the test after the touch, so the pointer must go at once and not
    // after the 0.1 s wait that the endings begin with.
    EXPECT_FALSE(on(&C::arrow_destination2));
}

TEST_F(PizzaStoryTest, LvlCompleteHandsOverThenWinsHalfASecondLater) {
    build(3);
    touch(&C::pizzacounter);
    story->arrow_destination->setActive(true);
    touch(*door1);
    // Up to the last frame before 0.1 s the boy still holds the box. The handover then happens in
    // one go, and the win follows at 0.1 + 0.5 = 0.6 s.
    frames(before(0.1f));
    EXPECT_TRUE(CartoonBoyWorking::pizzawalk);
    EXPECT_TRUE(on(&C::pizzaboxfake));
    frames(after(0.1f) - before(0.1f));
    EXPECT_FALSE(on(&C::arrow_destination));
    EXPECT_FALSE(on(&C::joystick));
    EXPECT_FALSE(CartoonBoyWorking::pizzawalk);
    EXPECT_FALSE(on(&C::pizzaboxfake));
    EXPECT_EQ(boyClip(), "idle");
    frames(before(0.6f) - after(0.1f));
    EXPECT_FALSE(successShown(*host));
    frames(after(0.6f) - before(0.6f));
    EXPECT_TRUE(successShown(*host));
    EXPECT_EQ(time().timeScale, 0.0f);
}

TEST_F(PizzaStoryTest, FirstOfTwoCustomersSendsTheBoyBackToTheCar) {
    // Plays a whole two-customer level: counter, car, first door, second car entry, second door.
    build(12);
    touch(&C::pizzacounter);
    touch(&C::drivecar);
    story->OutOfCar();
    touch(*door1);
    frames(after(0.1f));
    EXPECT_FALSE(CartoonBoyWorking::pizzawalk);
    EXPECT_FALSE(on(&C::joystick));
    EXPECT_TRUE(on(&C::customer));
    frames(after(0.6f) - after(0.1f));
    EXPECT_TRUE(on(&C::joystick));
    EXPECT_TRUE(on(&C::arrow_car));
    // The first entry stays used and drivecar2 takes its place. That is how the next drive leads
    // to the second customer and not back to the first.
    EXPECT_FALSE(on(&C::drivecar));
    EXPECT_TRUE(on(&C::drivecar2));
    EXPECT_FALSE(on(&C::customer));
    // Ten seconds at 60 frames a second, longer than the wait before the win in scene 4 or 11, so
    // a win wrongly queued here would have shown.
    frames(600);
    EXPECT_FALSE(successShown(*host));
    // ... and the second customer ends the level.
    touch(&C::drivecar2);
    story->OutOfCar();
    touch(*door3);
    frames(after(0.6f));
    EXPECT_TRUE(successShown(*host));
}

TEST_F(PizzaStoryTest, PizzaBoyWalksTheBoxOverBeforeTheWin) {
    struct Case {
        int index;
        float walk;  // seconds the second pizza boy walks
    };
    // The two scenes differ just in the length of the walk. In scene 4 the walk runs from 0.1 to
    // 9.1 s and the win comes at 11.1 s; in scene 11 it stops at 7.1 s and the win comes at 9.1 s.
    for (Case c : {Case{4, 9.0f}, Case{11, 7.0f}}) {
        resetProcessState();
        build(c.index);
        touch(&C::pizzacounter);
        story->arrow_destination->setActive(true);
        const Vector3 start = story->pizzaboy->transform().position();
        touch(*door1);
        frames(after(0.1f));
        EXPECT_FALSE(on(&C::arrow_destination)) << c.index;
        EXPECT_FALSE(on(&C::joystick));
        EXPECT_EQ(boyClip(), "idle");
        // The boy keeps the box in hand during the walk. It changes to the free box when the walk
        // ends, and the checks on both sides of that moment make sure the two are not shown
        // together.
        EXPECT_TRUE(on(&C::pizzaboxfake));
        EXPECT_TRUE(pizzaBoyWalking());
        EXPECT_EQ(pizzaBoyClip(), "pizzawalk");
        frames(before(0.1f + c.walk) - after(0.1f));
        EXPECT_TRUE(pizzaBoyWalking()) << c.index;
        EXPECT_TRUE(on(&C::pizzaboxfake));
        EXPECT_FALSE(on(&C::pizzabox));
        const Vector3 walked = story->pizzaboy->transform().position();
        // Asks for a clear change of place, not an exact distance, so the walking speed can be
        // tuned without touching this test.
        EXPECT_GT(distance(start, walked), 1.0f);
        frames(after(0.1f + c.walk) - before(0.1f + c.walk));
        EXPECT_FALSE(pizzaBoyWalking()) << c.index;
        EXPECT_EQ(pizzaBoyClip(), "idle");
        EXPECT_FALSE(on(&C::pizzaboxfake));
        EXPECT_TRUE(on(&C::pizzabox));
        frames(before(2.1f + c.walk) - after(0.1f + c.walk));
        EXPECT_FALSE(successShown(*host)) << c.index;
        frames(after(2.1f + c.walk) - before(2.1f + c.walk));
        EXPECT_TRUE(successShown(*host)) << c.index;
    }
}

TEST_F(PizzaStoryTest, LvlComplete4ShowsTheBoxAndWinsTwoSecondsLater) {
    build(10);
    touch(&C::pizzacounter);
    story->arrow_destination->setActive(true);
    touch(*door1);
    frames(after(0.1f));
    EXPECT_FALSE(on(&C::arrow_destination));
    EXPECT_FALSE(on(&C::joystick));
    EXPECT_EQ(boyClip(), "idle");
    // Here the free box appears with the first step, without a walk, and the win follows 2 s later
    // at 2.1 s.
    EXPECT_TRUE(on(&C::pizzabox));
    EXPECT_TRUE(CartoonBoyWorking::pizzawalk);  // this ending leaves the flag alone
    frames(before(2.1f) - after(0.1f));
    EXPECT_FALSE(successShown(*host));
    frames(after(2.1f) - before(2.1f));
    EXPECT_TRUE(successShown(*host));
}

TEST_F(PizzaStoryTest, PausedGameHoldsTheSequence) {
    build(3);
    touch(*door1);
    time().timeScale = 0;
    // These 120 frames would be 2 s, well past the whole 0.6 s sequence. The joystick is still on,
    // so not even the first 0.1 s has elapsed.
    frames(120);
    EXPECT_TRUE(on(&C::joystick));
    time().timeScale = 1;
    // The full wait is stepped again because no paused frame counted towards it.
    frames(after(0.6f));
    EXPECT_TRUE(successShown(*host));
}

TEST_F(PizzaStoryTest, UsedEntryPointsAndCounterDoNothingAgain) {
    build(5);
    touch(&C::pizzacounter);
    // Hidden by hand, so that a second handover would give itself away by switching the arrow back
    // on.
    story->arrow_car->setActive(false);
    touch(&C::pizzacounter);  // its object is off now
    EXPECT_FALSE(on(&C::arrow_car));

    touch(&C::drivecar);
    // Getting out brings the boy back and hides the buttons. If the used entry worked again, both
    // would flip and the checks below would fail.
    story->OutOfCar();
    touch(&C::drivecar);  // used
    EXPECT_TRUE(on(&C::boy));
    EXPECT_FALSE(anyButtonShown());
    EXPECT_TRUE(walkingCameraOn());

    story->drivecar2->setActive(true);
    touch(&C::drivecar2);
    story->OutOfCar();
    touch(&C::drivecar2);  // used
    EXPECT_TRUE(on(&C::boy));
    EXPECT_FALSE(anyButtonShown());
}

TEST_F(PizzaStoryTest, UsedDoorStartsNothingMore) {
    build(3);
    touch(*door1);
    touch(*door1);  // one move can report the door twice before it is switched off
    EXPECT_EQ(story->runningRoutines(), 1u);
    // Another object of the same name cannot queue a second ending either.
    Object& twin = door("Destination (1)");
    // The twin is still active and has the right name, so what holds it back is the sequence
    // already started and not the state of the door object.
    touch(twin);
    EXPECT_EQ(story->runningRoutines(), 1u);
    frames(after(0.6f));
    EXPECT_TRUE(successShown(*host));
    EXPECT_EQ(story->runningRoutines(), 0u);
}

TEST_F(PizzaStoryTest, WalkingIntoTheDoorStartsOneSequence) {
    build(3);
    story->object().transform().setPosition({0, 1, 0});
    door1->transform().setPosition({0, 1, 2});
    // The door spans z from 1.5 to 2.5. The boy starts at z = 0 and advances 0.2 a step, so 20
    // steps are enough to reach it.
    door1->getComponent<BoxCollider>()->size = {2, 2, 1};
    auto* capsule = story->object().getComponent<CharacterController>();
    int started = 0;
    for (int i = 0; i < 20; ++i) {
        capsule->Move({0, 0, 0.2f});
        // Counted after the move and before the frame. The loop leaves once the door is off, so
        // exactly 1 means the door was gone within the frame of the first contact; a door that
        // lingered would give 2 or more.
        if (story->runningRoutines() > 0) ++started;
        frames(1);
        if (!door1->activeSelf()) break;
    }
    EXPECT_FALSE(door1->activeSelf());
    EXPECT_EQ(started, 1);
    // One frame is far less than the 0.1 s first wait, so the sequence is still running here.
    EXPECT_EQ(story->runningRoutines(), 1u);
}

TEST_F(PizzaStoryTest, OtherNamesAreIgnored) {
    build(3);
    Object& wall = door("Wall");
    touch(wall);
    EXPECT_TRUE(wall.activeSelf());
    EXPECT_TRUE(on(&C::pizzacounter));
    EXPECT_TRUE(on(&C::boy));
    EXPECT_EQ(story->runningRoutines(), 0u);
}

TEST_F(PizzaStoryTest, MissingReferenceIsReportedNotFollowed) {
    build(3);
    story->arrow_car = {};
    touch(&C::pizzacounter);
    // The handover goes on despite the empty reference: the flag is set, and the log line names
    // the scene, object and field to fix in the scene data.
    EXPECT_TRUE(CartoonBoyWorking::pizzawalk);
    EXPECT_TRUE(Log::instance().contains(
        "scene: pizza: boyController: CartoonBoyWorking.arrow_car is not set"));
}

}  // namespace
