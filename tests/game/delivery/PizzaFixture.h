// A pizza-delivery scene built in code: the boy's controller object with the story, every
// object the story switches (named after its field), a dialog host with its walking camera and
// the boy's walker, a car with a rigid body, a second pizza boy on a path, and the doors.
#pragma once

#include "support/DialogHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/CharterScript.h"
#include "delivery/CartoonBoyWorking.h"
#include "delivery/JoystickWalkers.h"
#include "flow/GameDialogs.h"
#include "host/anim/Animation.h"
#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"
#include "host/physics/CharacterController.h"
#include "host/physics/Collider.h"
#include "host/physics/Physics.h"
#include "host/physics/Rigidbody.h"
#include "host/render/Camera.h"
#include "host/ui/Image.h"
#include "support/FrameStepper.h"

namespace pizza_test {

using namespace host;

// One frame at 60 per second, the same rate before() and after() use to turn seconds into frames.
inline constexpr float kFrame = 1.0f / 60.0f;

// Clips every character of these scenes may be asked for.
inline std::vector<AnimationClipInfo> characterClips() {
    std::vector<AnimationClipInfo> clips;
    for (const char* n : {"idle", "walk", "run", "pizzawalk", "pizzaidle", "idlebaba"})
        clips.push_back({n, 1.0f, true, "", {}});
    return clips;
}

// Base for the delivery tests. SetUp builds no scene, so open() has to come before scene(),
// object() or any helper based on them, which would otherwise dereference a null pointer.
class DeliveryFixture : public ::testing::Test {
  protected:
    void SetUp() override { resetProcessState(); }

    Scene& open(int index) {
        // Opening again destroys the previous scene, after the new one has been constructed.
        // References and pointers into the old scene are invalid from then on.
        scene_ = std::make_unique<Scene>("pizza", index);
        return *scene_;
    }
    Scene& scene() { return *scene_; }

    Object& object(const std::string& name, bool active = true, Object* parent = nullptr) {
        // The object is created first and switched afterwards, so components added by the caller
        // to an inactive object arrive when it is already off.
        Object& o = scene().createObject(name, parent);
        o.setActive(active);
        return o;
    }
    Object& animated(const std::string& name, bool active = true) {
        Object& o = object(name, active);
        o.addComponent<Animation>().clips = characterClips();
        return o;
    }
    // A dialog host with a camera on (the walking camera) and its result panels hidden.
    Object& dialogHost(const std::string& name) {
        return testing_support::makeDialogHost(scene(), {name, true, true, true});
    }
    static bool successShown(Object& host) { return testing_support::successShown(host); }

    // A driving button: an object with its image widget hidden.
    Ref<Object> button(const std::string& name) {
        Object& b = object(name);
        // Hidden at the start, so shown() turning true means that the code under test enabled the
        // image.
        b.addComponent<Image>().setEnabled(false);
        return b.ref();
    }
    // Needs an object made by button(), or another with an Image: the component is dereferenced
    // without a check.
    static bool shown(const Ref<Object>& b) { return b->getComponent<Image>()->enabled(); }

    void frames(int n) { testing_support::stepFrames(scene(), n); }
    // Frames until just before / just after `seconds` of game time from now (one frame slack
    // either side, so float sums cannot tip a boundary).
    static int before(float seconds) { return static_cast<int>(std::floor(seconds * 60)) - 1; }
    // For 1 s, before() gives 59 and after() gives 61. A test that has already run before(1)
    // frames therefore needs two more, not 61, to get past the boundary.
    static int after(float seconds) { return static_cast<int>(std::ceil(seconds * 60)) + 1; }

    std::unique_ptr<Scene> scene_;
};

// The story scene as the designer starts it: the boy on foot, the joystick and the counter's
// pointer on, everything else of the story off.
class PizzaStoryFixture : public DeliveryFixture {
  protected:
    using Field = Ref<Object> CartoonBoyWorking::*;

    // Tests call this themselves with the scene index they need, before they use any member below.
    // It opens the scene, binds the story's references and ends with one frame, so tests start
    // after the first update.
    void build(int index) {
        open(index);
        host = &dialogHost("Main Camera");
        walker = &host->addComponent<JoystickEvent>();

        Object& ctl = object("boyController");
        // touch() reports this controller in its hits, so it has to be on the same object as the
        // story.
        ctl.addComponent<CharacterController>();
        story = &ctl.addComponent<CartoonBoyWorking>();
        Object& boyObj = object("boy", true, &ctl);
        boyObj.addComponent<Animation>().clips = characterClips();
        story->boy = boyObj.ref();
        // The walker and the story point at the same child object, so boyClip() shows the result
        // of whichever of them last chose a clip.
        walker->person = boyObj.ref();
        story->maincamera = host->ref();

        story->race = button("race");
        story->brake = button("brake");
        story->handbrake = button("handbrake");
        story->left = button("left");
        story->right = button("right");

        Object& carObj = object("car");
        carObj.transform().setPosition({10, 0, 0});
        carObj.addComponent<BoxCollider>().size = {2, 1, 4};
        auto& rb = carObj.addComponent<Rigidbody>();
        // The car starts kinematic and without gravity, so it stays put while parked;
        // carPhysical() turns true once the body is no longer kinematic.
        rb.isKinematic = true;
        rb.useGravity = false;
        story->car = carObj.ref();

        Object& path = object("pizzaboyPath");
        object("wp0", true, &path).transform().setPosition({0, 0, 50});
        object("wp1", true, &path).transform().setPosition({50, 0, 50});
        Object& pb = animated("pizzaboy");
        auto& cs = pb.addComponent<CharterScript>();
        cs.speed = 1;
        cs.pathsGiven = path.ref();
        // Off until the story sends the pizza boy away; pizzaBoyWalking() reads exactly this flag.
        cs.setEnabled(false);
        story->pizzaboy = pb.ref();

        // Creates the objects that need no more than a name and a start state. Three of them are
        // touched by the boy, so they also get a collider and a scene name that differs from the
        // field's name.
        for (auto [field, name, active] : plainFields()) {
            Object& o = object(name, active);
            if (field == &CartoonBoyWorking::pizzacounter) {
                o.name = "Pizza Counter";
                o.addComponent<BoxCollider>();
            }
            if (field == &CartoonBoyWorking::drivecar) {
                o.name = "DriveCar";
                o.addComponent<BoxCollider>();
            }
            if (field == &CartoonBoyWorking::drivecar2) {
                o.name = "DriveCar (1)";
                o.addComponent<BoxCollider>();
            }
            // Runs for renamed objects too, so each field in the table ends up bound. The
            // reference is to the object itself, so the new name does not affect it.
            story->*field = o.ref();
        }
        // The doors belong to no story field, so tests reach them through these two pointers.
        door1 = &door("Destination (1)");
        door3 = &door("Destination (3)");
        frames(1);  // Start: the carrying flag is cleared
    }

    // One row of the start state: the story field to bind, the name for its object, and whether it
    // starts switched on.
    struct Plain {
        Field field;
        const char* name;
        bool active;
    };
    static std::vector<Plain> plainFields() {
        using C = CartoonBoyWorking;
        // The initial picture the tests compare against: 7 of the 20 objects start on, among them
        // destination2 and destination4, while destination and destination3 start off. Changing a
        // flag here changes what a later on() check proves.
        return {{&C::pizzabox, "pizzabox", true},
                {&C::pizzaboxfake, "pizzaboxfake", false},
                {&C::pizzacounter, "pizzacounter", true},
                {&C::drivecar, "drivecar", false},
                {&C::drivecar2, "drivecar2", false},
                {&C::destination, "destination", false},
                {&C::destination2, "destination2", true},
                {&C::destination3, "destination3", false},
                {&C::destination4, "destination4", true},
                {&C::joystick, "joystick", true},
                {&C::carcamera, "carcamera", false},
                {&C::outofcarbtn, "outofcarbtn", false},
                {&C::arrow_counter, "arrow_counter", true},
                {&C::arrow_car, "arrow_car", false},
                {&C::arrow_destination, "arrow_destination", false},
                {&C::arrow_destination2, "arrow_destination2", false},
                {&C::arrow_of_car, "arrow_of_car", false},
                {&C::arrow_of_car2, "arrow_of_car2", false},
                {&C::lifes, "lifes", false},
                {&C::customer, "customer", true}};
    }

    Object& door(const std::string& name) {
        Object& d = object(name);
        d.addComponent<BoxCollider>();
        return d;
    }

    // The boy's controller reports touching `o`.
    void touch(Object& o) {
        // Fills in the controller, the collider and the object, as a real contact would. An object
        // without a collider gives a null collider, which is why the counter, the car doors and
        // the destinations get a box.
        ControllerColliderHit hit;
        hit.controller = story->object().getComponent<CharacterController>();
        hit.collider = o.getComponent<Collider>();
        hit.object = &o;
        story->object().dispatchControllerColliderHit(hit);
    }
    // Shorthand for objects bound to a story field; the field must be set, as its reference is
    // followed at once.
    void touch(Field f) { touch(*(story->*f)); }

    bool on(Field f) const { return (story->*f)->activeSelf(); }
    // Not the opposite of allButtonsShown(): with two of five visible, this is true and the other
    // false. To prove that the buttons are hidden, this one must be false.
    bool anyButtonShown() const {
        for (auto f :
             {&CartoonBoyWorking::race, &CartoonBoyWorking::brake, &CartoonBoyWorking::handbrake,
              &CartoonBoyWorking::left, &CartoonBoyWorking::right})
            if (shown(story->*f)) return true;
        return false;
    }
    bool allButtonsShown() const {
        for (auto f :
             {&CartoonBoyWorking::race, &CartoonBoyWorking::brake, &CartoonBoyWorking::handbrake,
              &CartoonBoyWorking::left, &CartoonBoyWorking::right})
            if (!shown(story->*f)) return false;
        return true;
    }
    // Reads the camera component on the dialog host, which is also the story's maincamera, and not
    // the host's active state.
    bool walkingCameraOn() const { return host->getComponent<Camera>()->enabled(); }
    bool carPhysical() const { return !story->car->getComponent<Rigidbody>()->isKinematic; }
    std::string boyClip() const { return story->boy->getComponent<Animation>()->currentClip(); }
    std::string pizzaBoyClip() const {
        return story->pizzaboy->getComponent<Animation>()->currentClip();
    }
    bool pizzaBoyWalking() const {
        return story->pizzaboy->getComponent<CharterScript>()->enabled();
    }

    // Null until build() has run, then pointing into the scene the fixture owns. Opening another
    // scene without building again would leave them dangling.
    Object* host = nullptr;
    JoystickEvent* walker = nullptr;
    CartoonBoyWorking* story = nullptr;
    Object* door1 = nullptr;
    Object* door3 = nullptr;
};

}  // namespace pizza_test
