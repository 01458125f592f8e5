// A small driving world for the vehicle tests: flat ground, four-wheeled cars on real wheel
// colliders, sets of the five on-screen buttons on a canvas, and frames fed with scripted input.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/core/Log.h"
#include "host/core/Scene.h"
#include "host/input/Input.h"
#include "host/physics/Physics.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "packages/vehicle/FollowCamera.h"
#include "packages/vehicle/VehicleButtons.h"
#include "packages/vehicle/VehicleDrive.h"

namespace vehicle_test {

struct Car {
    host::Object* object = nullptr;
    vehicle::VehicleDrive* drive = nullptr;
    host::Rigidbody* body = nullptr;
    host::WheelCollider* wheels[4] = {};  // front left, front right, rear left, rear right

    host::Vector3 position() const { return object->transform().position(); }
    // Degrees, turning from +z towards +x.
    float heading() const;
};

class VehicleWorld {
  public:
    VehicleWorld();
    host::Scene scene;
    host::Object* canvas = nullptr;

    // A set of five buttons in one row, 80 x 80 pixels each, from x0 along the bottom of the
    // screen: race, brake, handbrake, left, right.
    vehicle::VehicleButtons& buttons(const std::string& name, float x0);
    // The centre of a button of a set, in screen pixels.
    static host::Vector2 centre(float x0, vehicle::Control c);
    // A car standing at `at`, facing +z, driven by `set`.
    Car car(const std::string& name, host::Vector3 at, vehicle::VehicleButtons* set);

    void build() { scene.finishBuild(); }
    // One game frame; `feed` writes this frame's input.
    void frame(const std::function<void(host::Input&)>& feed = {});
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void press(int finger, host::Vector2 at);
    void lift(int finger, host::Vector2 at);
    void key(const char* name, bool down);
};

// Hides or shows a button the way missions do: through its image widget.
void showButton(vehicle::VehicleButtons& set, vehicle::Control c, bool shown);

class VehicleTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace vehicle_test
