// Bullet's raycast vehicle behind host types, with wheel rays that see neither their own
// chassis, nor triggers, nor characters, and cross boxes exactly.
#include "host/physics/PhysicsVehicle.h"

#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <vector>

#include "host/physics/BulletConvert.h"
#include "host/physics/PhysicsQueries.h"

namespace host {

using namespace bullet_convert;

namespace {

// Remembers what each wheel's ray hit; Bullet casts the wheels in order once a step.
struct WheelRaycaster : btVehicleRaycaster {
    btDynamicsWorld* world = nullptr;
    const btCollisionObject* chassis = nullptr;
    std::vector<int> hits;
    std::size_t next = 0;

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        QueryHit hit;
        bool found = physics_query::castRay(world, hv(from), hv(to), false, hit, chassis, false);
        if (next < hits.size()) hits[next] = found ? hit.colliderId : 0;
        ++next;
        if (!found) return nullptr;
        result.m_hitPointInWorld = bt(hit.point);
        result.m_hitNormalInWorld = bt(hit.normal);
        result.m_distFraction = hit.fraction;
        return hit.object;
    }
};

}  // namespace

struct RaycastVehicle::Impl {
    btDynamicsWorld* world;
    WheelRaycaster raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
};

RaycastVehicle::RaycastVehicle(void* world, void* chassis, int wheels)
    : impl_(std::make_unique<Impl>()) {
    auto* body = static_cast<btRigidBody*>(chassis);
    impl_->world = static_cast<btDynamicsWorld*>(world);
    impl_->raycaster.world = impl_->world;
    impl_->raycaster.chassis = body;
    impl_->raycaster.hits.assign(std::size_t(wheels), 0);
    btRaycastVehicle::btVehicleTuning tuning;
    impl_->vehicle = std::make_unique<btRaycastVehicle>(tuning, body, &impl_->raycaster);
    impl_->vehicle->setCoordinateSystem(0, 1, 2);
    for (int i = 0; i < wheels; ++i) {
        btWheelInfo& info =
            impl_->vehicle->addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                     0.3f, 0.5f, tuning, false);
        // Keeps a loaded truck from rolling over in a turn at the game's speeds.
        info.m_rollInfluence = 0.1f;
    }
}

RaycastVehicle::~RaycastVehicle() = default;

int RaycastVehicle::wheelCount() const {
    return impl_->vehicle->getNumWheels();
}

void RaycastVehicle::setup(int wheel, const WheelSetup& s) {
    btRaycastVehicle& v = *impl_->vehicle;
    btWheelInfo& info = v.getWheelInfo(wheel);
    info.m_chassisConnectionPointCS = bt(s.connection);
    info.m_wheelDirectionCS = bt(s.direction);
    info.m_wheelAxleCS = bt(s.axle);
    info.m_suspensionRestLength1 = s.restLength;
    info.m_maxSuspensionTravelCm = s.restLength * 100;
    info.m_wheelsRadius = s.radius;
    info.m_suspensionStiffness = s.stiffness;
    info.m_wheelsDampingCompression = s.damping;
    info.m_wheelsDampingRelaxation = s.damping;
    info.m_frictionSlip = s.friction;
    info.m_maxSuspensionForce = s.maxForce;
    v.applyEngineForce(s.engineForce, wheel);
    v.setBrake(s.brakeImpulse, wheel);
    v.setSteeringValue(s.steer, wheel);
}

// Wheel forces go in before the step integrates, as any other force does; run as one of
// Bullet's actions they would land after it and the body's velocity would read one
// suspension impulse high.
void RaycastVehicle::update(float dt) {
    impl_->raycaster.next = 0;
    impl_->vehicle->updateVehicle(dt);
}

WheelState RaycastVehicle::state(int wheel) const {
    const btWheelInfo& info = impl_->vehicle->getWheelInfo(wheel);
    WheelState s;
    s.contact = info.m_raycastInfo.m_isInContact;
    s.point = hv(info.m_raycastInfo.m_contactPointWS);
    s.normal = hv(info.m_raycastInfo.m_contactNormalWS);
    s.suspensionLength = info.m_raycastInfo.m_suspensionLength;
    s.suspensionForce = info.m_wheelsSuspensionForce;
    s.deltaRotation = info.m_deltaRotation;
    s.rotation = info.m_rotation;
    const auto& hits = impl_->raycaster.hits;
    s.colliderId = std::size_t(wheel) < hits.size() ? hits[std::size_t(wheel)] : 0;
    return s;
}

}  // namespace host
