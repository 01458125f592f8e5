// The pizza counter (counters, the once-per-launch cash reset, the car's release) and the cash
// pick-up of the walking player (the reward once per scene, the "fail" tag).
#include <climits>
#include <string>

#include "ConstructionFixture.h"
#include "common/PrefKeys.h"
#include "construction/CollisionDetection.h"
#include "construction/checklistSelect.h"
#include "host/physics/CharacterController.h"
#include "host/render/TextMesh.h"

namespace construction_test {
namespace {

// Calling build() again within a test stands for loading the scene again in the same launch: the
// objects are new, while the preferences and the static members of checklistSelect live on. The
// pointers below are set anew by each build().
class ChecklistTest : public ConstructionFixture {
  protected:
    // The pizza counter: three pizzas, the cash counter and a bare box in front of the camera;
    // the car, its camera and the canvas hidden.
    checklistSelect& build() {
        open(4, "pizzashop");
        cam = &camera("cam");
        small = &box("small", -4, "pizza1");
        medium = &box("medium", -2, "pizza2");
        large = &box("large", 0, "pizza3");
        counter = &box("counter", 2, "gotocashcounter");
        plain = &box("plain", 4);
        car = &inactive("carsedan");
        // The car starts kinematic so that its release can be read from isKinematic turning false;
        // without gravity it then stays where it is.
        auto& rb = car->addComponent<Rigidbody>();
        rb.isKinematic = true;
        rb.useGravity = false;
        carCam = &inactive("cameracar");
        canvas = &inactive("canvas");
        Object& balance = object("balance");
        auto& cs = object("checklist").addComponent<checklistSelect>();
        cs.cam = cam->object().refTo(cam);
        cs.carsedan = car->ref();
        cs.cameracar = carCam->ref();
        cs.canvas = canvas->ref();
        cs.cbalance = balance.refTo(&balance.addComponent<TextMesh>());
        checklist = &cs;
        return cs;
    }
    void tap(const Object& o) {
        // The second frame lifts the finger, so the next tap begins as a new touch. A tap
        // therefore takes two frames, which matters where a test counts time.
        tapFrame(*cam, o);
        frame();
    }
    std::string balance() { return checklist->cbalance->text; }

    Camera* cam = nullptr;
    Object *small = nullptr, *medium = nullptr, *large = nullptr, *counter = nullptr;
    Object *plain = nullptr, *car = nullptr, *carCam = nullptr, *canvas = nullptr;
    checklistSelect* checklist = nullptr;
};

TEST_F(ChecklistTest, TheFirstCounterSceneOfALaunchResetsTheCash) {
    // Values unlike the reset ones, so that a reset that did not happen would show.
    prefs().setInt(PrefKeys::myCash, 7300);
    prefs().setInt(PrefKeys::expns, 40);
    build();
    frame();
    EXPECT_EQ(prefs().getInt(PrefKeys::myCash), 500);
    EXPECT_EQ(prefs().getInt(PrefKeys::levelbonus), 100);
    EXPECT_EQ(prefs().getInt(PrefKeys::expns), 0);
    EXPECT_EQ(balance(), "500");
    // This static flag outlives the scene, and the second build() below finds it already set.
    EXPECT_TRUE(checklistSelect::cashcheck);

    // Back in the same launch: the cash earned meanwhile stays; "expns" is cleared again.
    prefs().setInt(PrefKeys::myCash, 900);
    prefs().setInt(PrefKeys::levelbonus, 7);
    prefs().setInt(PrefKeys::expns, 40);
    build();
    frame();
    EXPECT_EQ(prefs().getInt(PrefKeys::myCash), 900);
    EXPECT_EQ(prefs().getInt(PrefKeys::levelbonus), 7);
    EXPECT_EQ(prefs().getInt(PrefKeys::expns), 0);
    // The balance text is written only along with the reset, so the new scene's text is still
    // empty.
    EXPECT_EQ(balance(), "");

    // A new launch resets it once more.
    resetProcessState();
    // Stored after the process reset, so that the 900 is there for the scene start to overwrite.
    prefs().setInt(PrefKeys::myCash, 900);
    build();
    frame();
    EXPECT_EQ(prefs().getInt(PrefKeys::myCash), 500);
}

TEST_F(ChecklistTest, EachPizzaTapCountsItsSize) {
    build();
    frame();
    for (int i = 0; i < 3; ++i) tap(*small);
    tap(*medium);
    tap(*large);
    tap(*large);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(count("Total Number of Small Pizza" + std::to_string(n)), 1) << n;
    EXPECT_EQ(count("Total Number of MediuumPizza1"), 1);
    EXPECT_EQ(count("Total Number of Large Pizza2"), 1);
    EXPECT_EQ(checklistSelect::countsmallpiza, 3);
    EXPECT_EQ(checklistSelect::countMediumpiza, 1);
    EXPECT_EQ(checklistSelect::countlargepiza, 2);
    EXPECT_EQ(prefs().getInt(PrefKeys::myCash), 500);  // the counts move no cash

    // A new scene start clears the counts.
    build();
    // The counts are static, so a new component alone would not clear them; the zeros have to come
    // from the scene's start.
    frame();
    EXPECT_EQ(checklistSelect::countsmallpiza, 0);
    EXPECT_EQ(checklistSelect::countlargepiza, 0);
}

TEST_F(ChecklistTest, TapsOnOtherTagsOrNothingChangeNothing) {
    build();
    frame();
    // This box has a collider and is hit by the tap, but its tag names no pizza and no counter.
    // The next tap, in a corner of the screen, hits no box.
    tap(*plain);
    tapFrameAt({3, 3});
    // One and a half seconds, longer than the delay of the car's release, so a late effect of
    // either tap would show too.
    frames(90);
    EXPECT_EQ(checklistSelect::countsmallpiza + checklistSelect::countMediumpiza +
                  checklistSelect::countlargepiza,
              0);
    EXPECT_FALSE(car->activeSelf());
    EXPECT_FALSE(canvas->activeSelf());
}

TEST_F(ChecklistTest, TheCashCounterBringsTheCarAndReleasesItASecondLater) {
    build();
    frame();
    // tapFrame is used here and not tap(), whose extra frame would blur the count towards the
    // release at about 60 frames.
    tapFrame(*cam, *counter);
    EXPECT_TRUE(car->activeSelf());
    EXPECT_TRUE(carCam->activeSelf());
    EXPECT_TRUE(canvas->activeSelf());
    frames(57);
    EXPECT_TRUE(car->getComponent<Rigidbody>()->isKinematic);
    // This second tap comes 58 frames after the first, just before the first release is due. The 4
    // frames that follow take the first run past its second while the new one has barely begun.
    tapFrame(*cam, *counter);  // a second run only releases it again
    frames(4);
    EXPECT_FALSE(car->getComponent<Rigidbody>()->isKinematic);
    // Put back by hand, because otherwise the second run's release could not be told from the
    // first. The 60 frames after it carry the second run past its own delay.
    car->getComponent<Rigidbody>()->isKinematic = true;
    frames(60);
    EXPECT_FALSE(car->getComponent<Rigidbody>()->isKinematic);
    EXPECT_EQ(checklist->runningRoutines(), 0u);
}

// ---- the cash pick-up ---------------------------------------------------------------------

class PickupTest : public ConstructionFixture {
  protected:
    // As with the counter, a second call stands for the next scene start: val and the stored cash
    // stay from the scene before, and it is up to the component's start to clear val.
    CollisionDetection& build() {
        open(6, "pickup");
        host = &dialogHost();
        controls = &object("controls");
        cube = &object("playerCube");
        player = &object("player");
        Object& cash = object("cash");
        auto& cd = player->addComponent<CollisionDetection>();
        cd.controls = controls->ref();
        cd.playerCube = cube->ref();
        cd.tmCash = cash.refTo(&cash.addComponent<TextMesh>());
        pickup = &cd;
        return cd;
    }
    Object& thing(const std::string& name, const std::string& tag = "Untagged") {
        Object& o = box(name, 0, tag);
        // Things stand 10 m apart from z = 50 on, far from the player at the origin, so contacts
        // come only from touch().
        o.transform().setPosition({0, 0, 50.0f + static_cast<float>(things_++) * 10});
        return o;
    }
    // Hands the player a contact directly, without a CharacterController or any movement, so a
    // test decides exactly how many contacts there are.
    void touch(Object& o) {
        ControllerColliderHit hit;
        hit.collider = o.getComponent<Collider>();
        hit.object = &o;
        player->dispatchControllerColliderHit(hit);
    }
    // Success is the dialog host's first child and failure its second; the tests depend on that
    // order.
    bool successShown() { return host->transform().child(0)->object().activeSelf(); }
    bool failureShown() { return host->transform().child(1)->object().activeSelf(); }
    int cash() { return prefs().getInt(PrefKeys::myCash); }

    Object *host = nullptr, *controls = nullptr, *cube = nullptr, *player = nullptr;
    CollisionDetection* pickup = nullptr;
    int things_ = 0;
};

TEST_F(PickupTest, TheDestinationPaysOncePerScene) {
    prefs().setInt(PrefKeys::myCash, 250);
    build();
    Object& destination = thing("destination");
    frame();
    EXPECT_FALSE(cube->activeSelf());
    EXPECT_FALSE(CollisionDetection::val);

    touch(destination);
    EXPECT_EQ(cash(), 350);
    EXPECT_EQ(pickup->tmCash->text, "350");
    EXPECT_TRUE(CollisionDetection::val);
    EXPECT_EQ(time().timeScale, 0);
    EXPECT_TRUE(successShown());
    EXPECT_FALSE(failureShown());
    EXPECT_FALSE(controls->activeSelf());
    EXPECT_EQ(count("destination"), 2);  // the contact and the destination

    touch(destination);
    touch(destination);
    EXPECT_EQ(cash(), 350);
    // Three contacts at two lines each: later contacts are still logged, but they pay nothing.
    EXPECT_EQ(count("destination"), 6);

    // The next scene start pays again.
    time().timeScale = 1;
    build();
    Object& again = thing("destination");
    frame();
    touch(again);
    // 350 kept from the first scene plus 100. Had val stayed set, the cash would still be 350.
    EXPECT_EQ(cash(), 450);
}

// Name and tag are separate inputs, and success and failure are separate outcomes, since one
// contact can bring about both.
struct ContactCase {
    const char* name;
    const char* tag;
    bool success, failure, paid;
};

class PickupContactTest : public PickupTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(PickupContactTest, NameAndTagDecide) {
    const ContactCase& c = GetParam();
    prefs().setInt(PrefKeys::myCash, 10);
    build();
    Object& o = thing(c.name, c.tag);
    frame();
    touch(o);
    EXPECT_TRUE(logged(c.name));
    EXPECT_EQ(successShown(), c.success);
    EXPECT_EQ(failureShown(), c.failure);
    EXPECT_EQ(cash(), c.paid ? 110 : 10);
    // Either ending hides the controls and stops game time; a contact that is neither must leave
    // both as they were.
    const bool ended = c.success || c.failure;
    EXPECT_EQ(controls->activeSelf(), !ended);
    EXPECT_EQ(time().timeScale, ended ? 0 : 1);
}

// The third case has the destination's name and the "fail" tag: both panels show and the reward is
// still paid. The fourth shows that the name is case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Contacts, PickupContactTest,
    ::testing::Values(ContactCase{"destination", "Untagged", true, false, true},
                      ContactCase{"wall", "fail", false, true, false},
                      ContactCase{"destination", "fail", true, true, true},
                      ContactCase{"Destination", "Untagged", false, false, false},
                      ContactCase{"road", "Untagged", false, false, false}));

TEST_F(PickupTest, TheRewardSaturatesAtTheTopOfTheCashRange) {
    // Only 30 below the top, so adding the reward of 100 would overflow an int by 70; the sum is
    // held at INT_MAX in both the preference and the text.
    prefs().setInt(PrefKeys::myCash, INT_MAX - 30);
    build();
    Object& destination = thing("destination");
    frame();
    touch(destination);
    EXPECT_EQ(cash(), INT_MAX);
    EXPECT_EQ(pickup->tmCash->text, std::to_string(INT_MAX));
}

TEST_F(PickupTest, AWalkIntoTheDestinationPays) {
    prefs().setInt(PrefKeys::myCash, 0);
    build();
    auto& cc = player->addComponent<CharacterController>();
    cc.height = 2;
    cc.radius = 0.5f;
    Object& destination = object("destination");
    destination.transform().setPosition({0, 1, 3});
    destination.addComponent<BoxCollider>().size = {4, 4, 1};
    player->transform().setPosition({0, 1, 0});
    frame();
    // The box's near face is at z = 2.5 and the capsule's radius is 0.5, so contact comes near z =
    // 2, after about 20 steps of 0.1. The limit of 60 ends the loop if no contact is made.
    for (int i = 0; i < 60 && !CollisionDetection::val; ++i) {
        cc.Move({0, 0, 0.1f});
        frame();
    }
    EXPECT_EQ(cash(), 100);
    EXPECT_TRUE(successShown());
}

TEST_F(PickupTest, WithoutADialogHostTheEndingIsReported) {
    build();
    // With its tag gone, the host can no longer be found by the lookup for "MainCamera", though it
    // is still active in the scene.
    host->tag = "Untagged";
    Object& wall = thing("wall", "fail");
    frame();
    touch(wall);
    EXPECT_TRUE(
        logged("scene: pickup: player: CollisionDetection finds no active object tagged "
               "\"MainCamera\" (the dialog host)"));
    // The ending takes effect even without a dialog to show: the controls go and time stops.
    EXPECT_FALSE(controls->activeSelf());
    EXPECT_EQ(time().timeScale, 0);
}

}  // namespace
}  // namespace construction_test
