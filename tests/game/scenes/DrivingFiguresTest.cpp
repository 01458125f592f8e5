// The driving figures of the car levels' vehicles, measured on open ground with the levels' own
// vehicle objects (tests/fixtures/driving, written by the level generator): how fast the car
// and the carrier start, stop and turn, how the handbrake swings the back out, how far the body
// leans, and that a loaded carrier is slower than an empty one. bench/README.md lists them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/engine/Runtime.h"
#include "host/input/Input.h"
#include "host/physics/Rigidbody.h"
#include "host/scene/SceneManager.h"
#include "packages/vehicle/VehicleDrive.h"

namespace {

using vehicle::DriveInput;
using vehicle::VehicleDrive;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kG = 9.81f;
constexpr float kKmh = 1 / 3.6f;  // metres per second in a km/h

float degrees(float radians) {
    return radians * 180.0f / 3.14159265f;
}

// One vehicle of the proving ground, driven by hand each frame.
class Proving {
  public:
    // `scene` 0 has the empty carrier, 1 the carrier with two cars' weight.
    Proving(const char* path, int scene) {
        host::resetProcessState();
        host::Log::instance().setSink([](std::uint64_t, const std::string&) {});
        const auto ladder =
            std::filesystem::path(HAULAGE_TEST_FIXTURES) / "driving" / "ladder.json";
        auto problems = host::scenes().loadLadder(ladder);
        if (!problems.empty()) throw std::runtime_error(problems.front().text());
        host::scenes().loadScene(scene);
        auto r = host::scenes().applyPendingLoad();
        if (!r.loaded) throw std::runtime_error("the proving ground does not load");
        object_ = host::scenes().current()->find(path);
        if (!object_) throw std::runtime_error(std::string("no ") + path);
        drive_ = object_->getComponent<VehicleDrive>();
        body_ = object_->getComponent<host::Rigidbody>();
        drive_->setEnabled(false);              // its buttons are not there; the test is the driver
        for (int i = 0; i < 60; ++i) step({});  // settle on the springs
    }
    ~Proving() { host::Log::instance().setSink({}); }

    void step(const DriveInput& in) {
        host::input().beginFrame();
        drive_->updateEngine(in, kDt);
        runtime_.frame(kDt);
        time_ += kDt;
    }
    float speed() const { return drive_->forwardSpeed(); }
    host::Vector3 position() const { return object_->transform().position(); }
    float yawRate() const { return body_->angularVelocity().y; }
    float yaw() const { return object_->transform().eulerAngles().y; }
    // Lean to the side, degrees, either way.
    float roll() const {
        const host::Vector3 up = object_->transform().rotation() * host::Vector3::up();
        const host::Vector3 right = object_->transform().right();
        return std::abs(degrees(std::asin(std::clamp(
            host::dot(up, {right.x, 0, right.z}) / std::max(1e-6f, std::hypot(right.x, right.z)),
            -1.0f, 1.0f))));
    }
    float time() const { return time_; }
    VehicleDrive& drive() { return *drive_; }

    // Races from where it stands until `kmh`; the seconds it took (or 99 when it never got there).
    float raceTo(float kmh, float limit = 30) {
        const float start = time_;
        while (speed() < kmh * kKmh) {
            if (time_ - start > limit) return 99;
            step({.race = true});
        }
        return time_ - start;
    }
    // Holds about `kmh` with the wheels at `steer` for a while.
    void cruise(float kmh, float steer, float seconds) {
        const float until = time_ + seconds;
        while (time_ < until) step({.race = speed() < kmh * kKmh, .steer = steer});
    }
    // Metres from the first frame of braking to a stand.
    float brakeFrom(float kmh) {
        raceTo(kmh);
        const host::Vector3 from = position();
        while (speed() > 0.3f) step({.brake = true});
        return (position() - from).magnitude();
    }

  private:
    host::Runtime runtime_;
    host::Object* object_ = nullptr;
    VehicleDrive* drive_ = nullptr;
    host::Rigidbody* body_ = nullptr;
    float time_ = 0;
};

struct Figures {
    float zeroTo40 = 0, zeroToTop = 0;     // seconds
    float brakeDistance = 0, brakeG = 0;   // from the top speed, metres and g
    float turnSlow = 0, turnFast = 0;      // radius at full lock at 15 and 35 km/h, metres
    float roll = 0;                        // degrees of lean in the turn at 35 km/h
    float plainYaw = 0, handbrakeYaw = 0;  // degrees turned in a second at full lock from 40 km/h
    float plainSpeed = 0, handbrakeSpeed = 0;  // km/h at the end of that second
};

Figures measure(const char* path, float top, int scene = 0) {
    Figures f{};
    {
        Proving p(path, scene);
        f.zeroTo40 = p.raceTo(40);
    }
    {
        Proving p(path, scene);
        f.zeroToTop = p.raceTo(top);
    }
    {
        Proving p(path, scene);
        f.brakeDistance = p.brakeFrom(top);
        const float v = top * kKmh;
        f.brakeG = v * v / (2 * f.brakeDistance * kG);
    }
    // Turning radius: speed over yaw rate, full lock held at a steady speed.
    {
        Proving p(path, scene);
        p.raceTo(15);
        p.cruise(15, 1, 4);
        f.turnSlow = std::abs(p.speed() / p.yawRate());
    }
    {
        Proving p(path, scene);
        p.raceTo(35);
        p.cruise(35, 1, 4);
        f.turnFast = std::abs(p.speed() / p.yawRate());
        f.roll = p.roll();
    }
    // A second from 40 km/h at full lock, with and without the handbrake: how far it swings.
    for (bool handbrake : {false, true}) {
        Proving p(path, scene);
        p.raceTo(40);
        float turned = 0;
        for (int i = 0; i < 60; ++i) {
            p.step({.handbrake = handbrake, .steer = 1});
            turned += degrees(p.yawRate()) * kDt;
        }
        (handbrake ? f.handbrakeYaw : f.plainYaw) = std::abs(turned);
        (handbrake ? f.handbrakeSpeed : f.plainSpeed) = p.speed() / kKmh;
    }
    std::printf(
        "%s (scene %d): 0-40 km/h %.2f s, 0-%.0f %.2f s, brakes from %.0f in %.1f m (%.2f g), "
        "radius at 15 km/h %.1f m, at 35 %.1f m, roll %.1f deg, turns %.0f deg in 1 s from 40, "
        "%.0f with the handbrake, ending at %.0f km/h (%.0f without)\n",
        path, scene, f.zeroTo40, top, f.zeroToTop, top, f.brakeDistance, f.brakeG, f.turnSlow,
        f.turnFast, f.roll, f.plainYaw, f.handbrakeYaw, f.handbrakeSpeed, f.plainSpeed);
    return f;
}

TEST(DrivingFigures, TheCarStartsStopsAndTurnsLikeASmallCar) {
    const Figures f = measure("car", 50);
    EXPECT_GT(f.zeroTo40, 2.5f);
    EXPECT_LT(f.zeroTo40, 4.0f);
    EXPECT_GT(f.zeroToTop, 3.0f);  // 0-50 km/h
    EXPECT_LT(f.zeroToTop, 5.0f);
    EXPECT_GT(f.brakeG, 0.8f);  // from 50 km/h: 9.8 to 12.3 m
    EXPECT_LT(f.brakeG, 1.0f);
    EXPECT_GT(f.turnSlow, 4.5f);
    EXPECT_LT(f.turnSlow, 6.5f);
    EXPECT_GT(f.turnFast, f.turnSlow * 1.5f);  // the tyres give before full lock at speed
    EXPECT_LT(f.turnFast, 16.0f);
    EXPECT_GT(f.roll, 0.2f);
    EXPECT_LT(f.roll, 5.0f);
    // The handbrake locks the rear wheels: they brake, their grip goes and the back comes round.
    EXPECT_LT(f.handbrakeSpeed, f.plainSpeed - 5);
    EXPECT_GT(f.handbrakeYaw, f.plainYaw * 1.5f);
}

TEST(DrivingFigures, TheCarrierIsHeavierSlowerToStartAndStopAndSlowerStillLoaded) {
    const Figures car = measure("car", 50);
    const Figures empty = measure("truck", 40);
    const Figures loaded = measure("truck", 40, 1);
    EXPECT_GT(empty.zeroTo40, 4.5f);
    EXPECT_LT(empty.zeroTo40, 7.0f);
    EXPECT_GT(empty.zeroTo40, car.zeroTo40 * 1.5f);
    EXPECT_GT(empty.brakeG, 0.5f);  // from 40 km/h: 9 to 12.6 m
    EXPECT_LT(empty.brakeG, 0.7f);
    EXPECT_GT(empty.turnSlow, 13.0f);
    EXPECT_LT(empty.turnSlow, 18.0f);
    EXPECT_GE(empty.turnFast, empty.turnSlow);
    EXPECT_LT(empty.turnFast, 20.0f);
    EXPECT_LT(empty.roll, 5.0f);
    // Two cars on the decks: slower away and longer to stop, with the same engine and brakes.
    EXPECT_GT(loaded.zeroTo40, empty.zeroTo40 * 1.2f);
    EXPECT_LT(loaded.zeroTo40, 10.0f);
    EXPECT_LT(loaded.brakeG, empty.brakeG * 0.9f);
    EXPECT_GT(loaded.brakeG, 0.35f);
    // Its handbrake is a parking brake on the rear axles: it slows the carrier without locking
    // them, and a long heavy carrier does not swing round.
    EXPECT_LT(empty.handbrakeSpeed, empty.plainSpeed - 5);
    EXPECT_LT(empty.handbrakeYaw, empty.plainYaw * 1.2f);
}

}  // namespace
