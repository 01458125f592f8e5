// The chase camera's easing behind its target.
#include "packages/vehicle/FollowCamera.h"

#include <cmath>

#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"
#include "host/core/SceneFault.h"

namespace vehicle {

HOST_REGISTER_COMPONENT(FollowCamera, "FollowCamera");

void FollowCamera::bind(host::Binder<FollowCamera>& b) {
    b.field("target", &FollowCamera::target)
        .field("targetBody", &FollowCamera::targetBody)
        .field("distance", &FollowCamera::distance)
        .field("height", &FollowCamera::height)
        .field("lookHeight", &FollowCamera::lookHeight)
        .field("distancePerSpeed", &FollowCamera::distancePerSpeed)
        .field("positionDamping", &FollowCamera::positionDamping)
        .field("rotationDamping", &FollowCamera::rotationDamping)
        .method("follow", &FollowCamera::followPath)
        .method("snap", &FollowCamera::snap);
}

void FollowCamera::follow(host::Object& object, host::Rigidbody* body) {
    target = object.ref();
    if (!body) body = object.getComponent<host::Rigidbody>();
    targetBody = body ? body->object().refTo(body) : host::Ref<host::Rigidbody>();
}

void FollowCamera::followPath(std::string path) {
    host::Object* o = scene().find(path);
    if (!o) {
        host::reportSceneFault(*this, "follow", "no object at path '" + path + "'", "vehicle");
        return;
    }
    follow(*o);
}

float FollowCamera::targetYaw() const {
    host::Vector3 f = target->transform().forward();
    // Looking straight up or down the vehicle gives no heading: keep the one we have.
    if (f.x * f.x + f.z * f.z < 1e-6f) return yaw_;
    return std::atan2(f.x, f.z) * host::kRad2Deg;
}

host::Vector3 FollowCamera::wantedPosition() const {
    if (!target) return transform().position();
    // Ground speed: a vehicle bouncing on its springs should not push the view about.
    host::Vector3 v = targetBody ? targetBody->velocity() : host::Vector3{};
    v.y = 0;
    const float speed = v.magnitude();
    const float rad = yaw_ * host::kDeg2Rad;
    const host::Vector3 heading{std::sin(rad), 0, std::cos(rad)};
    return target->transform().position() - heading * (distance + speed * distancePerSpeed) +
           host::Vector3::up() * height;
}

void FollowCamera::aim() {
    const host::Vector3 at = target->transform().position() + host::Vector3::up() * lookHeight;
    if (host::distance(at, transform().position()) > 1e-4f) transform().lookAt(at);
}

void FollowCamera::snap() {
    if (!target) return;
    yaw_ = targetYaw();
    transform().setPosition(wantedPosition());
    aim();
    placed_ = true;
}

void FollowCamera::OnEnable() {
    snap();
}

void FollowCamera::LateUpdate() {
    if (!target || target->destroyed()) return;
    if (!placed_) return snap();
    const float dt = host::time().deltaTime;
    // Frame-rate independent easing: the same share of the gap closes each second.
    const float turn = 1 - std::exp(-std::max(rotationDamping, 0.0f) * dt);
    const float move = 1 - std::exp(-std::max(positionDamping, 0.0f) * dt);
    yaw_ += host::wrapAngle(targetYaw() - yaw_) * turn;
    transform().setPosition(host::lerp(transform().position(), wantedPosition(), move));
    aim();
}

}  // namespace vehicle
