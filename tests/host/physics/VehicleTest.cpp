// Wheel colliders on a raycast vehicle: a car and a six-wheel truck drive, brake and steer at
// the game's scale, and a truck carries a car on its deck.
#include <cmath>

#include "PhysicsFixture.h"
#include "host/physics/Deck.h"

namespace physics_test {
namespace {

class VehicleTest : public PhysicsFixture {
  protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        ground(1000);
    }

    // A chassis box with a wheel at each end of each axle (z positions, front first).
    Object& vehicle(const std::string& name, Vector3 at, float mass, Vector3 size,
                    std::vector<float> axles) {
        Object& v = scene.createObject(name);
        v.transform().setPosition(at);
        body(v, mass);
        auto& box = v.addComponent<BoxCollider>();
        box.size = size;
        box.center = {0, size.y / 2, 0};
        for (std::size_t a = 0; a < axles.size(); ++a) {
            for (float side : {-1.0f, 1.0f}) {
                Object& w =
                    scene.createObject(name + " wheel " + std::to_string(wheels(v).size()), &v);
                w.transform().setLocalPosition({side * (size.x / 2 - 0.1f), 0.1f, axles[a]});
                auto& wc = w.addComponent<WheelCollider>();
                wc.radius = 0.4f;
                wc.suspensionDistance = 0.3f;
                wc.suspensionSpring = mass * 25;  // about 10 cm of sag
                wc.suspensionDamper = mass * 3;
            }
        }
        return v;
    }
    Object& car(Vector3 at = {0, 1, 0}) {
        return vehicle("car", at, 1200, {1.8f, 0.7f, 4}, {1.4f, -1.4f});
    }
    Object& truck(Vector3 at = {0, 1, 0}) {
        return vehicle("truck", at, 8000, {2.4f, 1.0f, 9}, {3.3f, -1.8f, -3.3f});
    }
    static std::vector<WheelCollider*> wheels(Object& v) {
        std::vector<WheelCollider*> out;
        for (Transform* c : v.transform().children())
            if (auto* w = c->object().getComponent<WheelCollider>()) out.push_back(w);
        return out;
    }
    static void drive(Object& v, float motor, float brake, float steer) {
        auto ws = wheels(v);
        for (std::size_t i = 0; i < ws.size(); ++i) {
            bool front = i < 2;
            ws[i]->motorTorque = front ? 0 : motor;
            ws[i]->brakeTorque = brake;
            ws[i]->steerAngle = front ? steer : 0;
        }
    }
    static float speed(Object& v) { return v.getComponent<Rigidbody>()->velocity().magnitude(); }
    static float forwardSpeed(Object& v) {
        return dot(v.getComponent<Rigidbody>()->velocity(), v.transform().forward());
    }
};

TEST_F(VehicleTest, StandsOnItsWheels) {
    Object& c = car();
    frames(120);
    for (WheelCollider* w : wheels(c)) EXPECT_TRUE(w->isGrounded());
    EXPECT_LT(speed(c), 0.05f);
    // Chassis rides above the ground on its sprung wheels, level.
    EXPECT_GT(c.transform().position().y, 0.1f);
    EXPECT_GT(c.transform().up().y, 0.999f);
    WheelHit hit;
    ASSERT_TRUE(wheels(c)[0]->getGroundHit(hit));
    EXPECT_EQ(hit.collider->object().name, "Ground");
    EXPECT_NEAR(hit.force, 1200 * 9.81f / 4, 1200 * 9.81f / 4 * 0.2f);
}

// Wheels and wheeled bodies come and go during play: the chassis whose wheels are switched off
// sinks onto its box, a car destroyed outright takes its vehicle with it, and the car left
// keeps standing on its wheels and drives.
TEST_F(VehicleTest, WheelsSwitchedOffOrDestroyedWithTheirCarLeaveTheOtherCarDriving) {
    Object& a = car({0, 1, 0});
    Object& b = car({10, 1, 0});
    Object& c = car({-10, 1, 0});
    frames(60);
    const float standing = a.transform().position().y;
    for (WheelCollider* w : wheels(a)) w->setEnabled(false);
    scene.destroy(b);
    frames(90);
    for (WheelCollider* w : wheels(a)) EXPECT_FALSE(w->isGrounded());
    EXPECT_LT(a.transform().position().y, standing - 0.1f);  // down on its box
    for (WheelCollider* w : wheels(c)) EXPECT_TRUE(w->isGrounded());
    drive(c, 700, 0, 0);
    frames(120);
    EXPECT_GT(forwardSpeed(c), 3);
}

TEST_F(VehicleTest, CarAcceleratesUnderMotorTorqueAndBrakesToAStop) {
    Object& c = car();
    frames(30);
    drive(c, 700, 0, 0);
    frames(180);
    float v = forwardSpeed(c);
    // Two driven wheels: 2 x 700 / 0.4 = 3500 N on 1200 kg is about 2.9 m/s^2 for 3 s.
    EXPECT_GT(v, 6);
    EXPECT_LT(v, 10);
    EXPECT_NEAR(c.transform().position().x, 0, 0.1f);
    // Rolling, the wheel turns at the ground speed.
    EXPECT_NEAR(wheels(c)[0]->rpm(), v / (2 * kPi * 0.4f) * 60, 5);
    float z = c.transform().position().z;
    drive(c, 0, 1500, 0);
    frames(180);
    EXPECT_LT(speed(c), 0.1f);
    // Four brakes at 1500 / 0.4 N give about 5 m/s^2: a few metres, not tens.
    EXPECT_LT(c.transform().position().z - z, 12);
    EXPECT_GT(c.getComponent<Rigidbody>()->transform().up().y, 0.99f);
}

TEST_F(VehicleTest, ReverseTorqueDrivesBackwards) {
    Object& c = car();
    frames(30);
    drive(c, -700, 0, 0);
    frames(120);
    EXPECT_LT(forwardSpeed(c), -3);
    EXPECT_LT(wheels(c)[2]->rpm(), -50);
}

// Positive steer angles turn right (towards +x from +z), negative ones left.
struct SteerCase {
    const char* name;
    float steer;
    float side;
};

class SteeringTest : public VehicleTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteeringTest, TurnsWithTheSteerAngle) {
    Object& c = car();
    frames(30);
    drive(c, 500, 0, GetParam().steer);
    frames(240);
    Vector3 p = c.transform().position();
    Vector3 f = c.transform().forward();
    EXPECT_GT(p.x * GetParam().side, 3);
    EXPECT_GT(f.x * GetParam().side, 0.5f);  // heading well round
    EXPECT_GT(c.transform().up().y, 0.95f);  // and still upright
}

INSTANTIATE_TEST_SUITE_P(Angles, SteeringTest,
                         ::testing::Values(SteerCase{"right", 20, 1}, SteerCase{"left", -20, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleTest, SixWheelTruckDrivesAndTurns) {
    Object& t = truck();
    ASSERT_EQ(wheels(t).size(), 6u);
    frames(60);
    for (WheelCollider* w : wheels(t)) EXPECT_TRUE(w->isGrounded());
    drive(t, 4000, 0, 0);
    frames(240);
    // Four driven wheels: 16000 / 0.4 N on 8 t is 2 m/s^2.
    EXPECT_GT(forwardSpeed(t), 5);
    EXPECT_NEAR(t.transform().position().x, 0, 0.2f);
    drive(t, 2000, 0, 15);
    frames(240);
    EXPECT_GT(t.transform().forward().x, 0.5f);
    EXPECT_GT(t.transform().up().y, 0.95f);
    drive(t, 0, 6000, 0);
    frames(300);
    EXPECT_LT(speed(t), 0.1f);
}

TEST_F(VehicleTest, KinematicVehicleStopsAndDrivesOnWhenReleased) {
    Object& c = car();
    frames(30);
    drive(c, 700, 0, 0);
    frames(120);
    Rigidbody& rb = *c.getComponent<Rigidbody>();
    rb.isKinematic = true;
    Vector3 held = c.transform().position();
    frames(60);
    EXPECT_EQ(c.transform().position(), held);
    rb.isKinematic = false;
    frames(120);
    EXPECT_GT(c.transform().position().z, held.z + 3);
}

TEST_F(VehicleTest, TruckCarriesACarOnItsDeckFiftyMetres) {
    Object& t = truck();
    // The deck: a child of the truck, level with the bed's top (y = 1 above the truck's origin).
    Object& deck = scene.createObject("lower deck", &t);
    deck.transform().setLocalPosition({0, 1.0f, -1});
    Object& loaded = car({0, 3, -1});
    frames(60);  // both settle: the car rests on the bed on its own wheels
    Vector3 start = loaded.transform().position();
    // As scene data does it: the cargo list is filled before the deck comes to life.
    deck.setActive(false);
    deck.addComponent<Deck>().cargo = {loaded.ref()};
    deck.setActive(true);
    Vector3 onDeck = t.transform().inverseTransformPoint(loaded.transform().position());
    EXPECT_FALSE(loaded.getComponent<Rigidbody>()->enabled());
    drive(t, 6000, 0, 0);
    float startZ = t.transform().position().z;
    int frame = 0;
    while (t.transform().position().z - startZ < 50 && frame++ < 60 * 30) this->frame();
    drive(t, 0, 9000, 0);
    frames(240);
    EXPECT_GT(t.transform().position().z - startZ, 50);
    EXPECT_GT(loaded.transform().position().z - start.z, 50);
    Vector3 now = t.transform().inverseTransformPoint(loaded.transform().position());
    EXPECT_LT(distance(now, onDeck), 0.01f);
    // Unloaded at rest, it stands on the bed again as a car of its own.
    deck.getComponent<Deck>()->detach(loaded);
    EXPECT_TRUE(loaded.getComponent<Rigidbody>()->enabled());
    EXPECT_EQ(loaded.transform().parent(), nullptr);
    frames(60);
    Vector3 after = t.transform().inverseTransformPoint(loaded.transform().position());
    EXPECT_LT(distance(after, onDeck), 0.1f);
}

TEST_F(VehicleTest, LookAlikeParentedToTheTruckRidesWithIt) {
    Object& t = truck();
    Object& fake = box("car1fake", {0, 0, 0}, {1.8f, 1.2f, 4}, &t);
    fake.transform().setLocalPosition({0, 1.6f, -1});
    frames(60);
    drive(t, 6000, 0, 0);
    frames(300);
    EXPECT_GT(t.transform().position().z, 20);
    EXPECT_NEAR(fake.transform().localPosition().y, 1.6f, 1e-5f);
    EXPECT_EQ(fake.getComponent<BoxCollider>()->attachedRigidbody(), t.getComponent<Rigidbody>());
}

}  // namespace
}  // namespace physics_test
