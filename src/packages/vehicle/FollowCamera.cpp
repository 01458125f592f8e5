// The chase camera's easing behind its target.
#include "packages/vehicle/FollowCamera.h"

#include <cmath>

#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/core/SceneFault.h"
#include "host/core/Time.h"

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
        .field("clearance", &FollowCamera::clearance)
        .field("nearest", &FollowCamera::nearest)
        .field("pullOutDamping", &FollowCamera::pullOutDamping)
        .field("view", &FollowCamera::view)
        .field("aboveHeight", &FollowCamera::aboveHeight)
        .field("aboveBack", &FollowCamera::aboveBack)
        .field("insideHeight", &FollowCamera::insideHeight)
        .field("insideForward", &FollowCamera::insideForward)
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
    const host::Transform& t = target->transform();
    switch (view) {
        case CameraView::Above:
            return t.position() - heading * aboveBack + host::Vector3::up() * aboveHeight;
        case CameraView::Inside:
            return t.position() + t.forward() * insideForward + t.up() * insideHeight;
        case CameraView::Follow:
            break;
    }
    return t.position() - heading * (distance + speed * distancePerSpeed) +
           host::Vector3::up() * height;
}

host::Vector3 FollowCamera::aimPoint() const {
    return target->transform().position() + host::Vector3::up() * lookHeight;
}

bool FollowCamera::ownCollider(const host::RaycastHit& hit) const {
    if (targetBody && hit.rigidbody() == targetBody.get()) return true;
    const host::Object* o = hit.object();
    return o && (o == target.get() || o->transform().isChildOf(target->transform()));
}

float FollowCamera::clearLength(host::Vector3 from, host::Vector3 to) const {
    const host::Vector3 line = to - from;
    const float length = line.magnitude();
    if (!target || length < 1e-4f) return length;
    const host::Vector3 dir = line / length;
    // The vehicle's own parts are stepped through; a handful is plenty for any vehicle. Rays
    // that see bodies too, not scenery alone: a parked car or the load on a truck hides the
    // vehicle as a wall does.
    float travelled = 0;
    for (int i = 0; i < 8 && travelled < length; ++i) {
        host::RaycastHit hit;
        if (!host::Physics::raycast(scene(), from + dir * travelled, dir, hit, length - travelled,
                                    host::QueryTriggers::Ignore))
            return length;
        if (!ownCollider(hit)) return travelled + hit.distance;
        travelled += hit.distance + 0.01f;
    }
    return length;
}

host::Vector3 FollowCamera::lowered(host::Vector3 place, float share) const {
    const host::Vector3 at = aimPoint();
    if (place.y > at.y) place.y -= (place.y - at.y) * share;
    return place;
}

void FollowCamera::keepInSight(float dt, bool instantly) {
    const host::Vector3 at = aimPoint();
    const host::Vector3 free = transform().position();
    const float ease = instantly ? 1 : 1 - std::exp(-std::max(pullOutDamping, 0.0f) * dt);

    // First it drops towards the aim point's height (behind a car under a deck, the way out
    // is level); the least drop that gives a clear view is taken at once, a smaller one gently.
    float needed = 1;
    float tested = -1, testedClear = 0;  // the last drop looked along, and how clear it was
    for (float share : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        const host::Vector3 p = lowered(free, share);
        tested = share;
        testedClear = clearLength(at, p);
        if (testedClear >= host::distance(at, p) - 1e-3f) {
            needed = share;
            break;
        }
    }
    drop_ = needed >= drop_ ? needed : drop_ + (needed - drop_) * ease;
    const host::Vector3 place = lowered(free, drop_);

    // Then, if still hidden, in along the line to just short of what is in the way. Settled
    // on a drop it has just looked along (nearly every frame), that look's answer holds.
    const float wanted = host::distance(at, place);
    if (wanted < 1e-4f) return;
    const float clear = drop_ == tested ? testedClear : clearLength(at, place);
    const float allowed = clear < wanted ? std::max(clear - clearance, nearest) : wanted;
    // In at once, so the vehicle is never hidden; out gently, so the view does not jump.
    if (instantly || reach_ < 0 || allowed <= reach_)
        reach_ = allowed;
    else
        reach_ += (allowed - reach_) * ease;
    transform().setPosition(reach_ < wanted ? at + (place - at) * (reach_ / wanted) : place);
    if (clear >= wanted && reach_ > wanted - 0.01f) reach_ = -1;
}

void FollowCamera::aim() {
    // From the driver's seat the view looks ahead along the vehicle.
    const host::Vector3 at = view == CameraView::Inside
                                 ? transform().position() + target->transform().forward() * 20
                                 : aimPoint();
    if (host::distance(at, transform().position()) > 1e-4f) transform().lookAt(at);
}

void FollowCamera::shake(float metres, float seconds) {
    if (!(seconds > 0) || !(metres > 0)) return;
    shakeLeft_ = shakeLength_ = seconds;
    shakeMetres_ = metres;
}

void FollowCamera::shakeFollowersOf(const host::Object& vehicle, float metres, float seconds) {
    for (host::Object* o : vehicle.scene().allObjects())
        for (FollowCamera* cam : o->getComponents<FollowCamera>())
            if (cam->isActiveAndEnabled() && cam->target.get() == &vehicle)
                cam->shake(metres, seconds);
}

void FollowCamera::snap() {
    if (!target) return;
    yaw_ = targetYaw();
    free_ = wantedPosition();
    transform().setPosition(free_);
    if (view != CameraView::Inside) keepInSight(0, true);
    aim();
    shown_ = transform().position();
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
    // The eased place is kept apart from the pulled-in one, so easing continues from where the
    // camera would be with nothing in the way.
    if (host::distance(transform().position(), shown_) > 1e-4f) free_ = transform().position();
    // Inside, the camera is part of the vehicle: no easing, nothing can come between.
    free_ =
        view == CameraView::Inside ? wantedPosition() : host::lerp(free_, wantedPosition(), move);
    transform().setPosition(free_);
    if (view != CameraView::Inside) keepInSight(dt, false);
    aim();
    if (shakeLeft_ > 0) {
        // Two unrelated wobbles across and up the view, fading out, after the aim so the view
        // itself jolts; the easing goes on from the steady place next frame.
        const float t = shakeLength_ - shakeLeft_;
        const float a = shakeMetres_ * shakeLeft_ / shakeLength_;
        transform().setPosition(transform().position() +
                                transform().right() * (a * std::sin(t * 71)) +
                                host::Vector3::up() * (a * std::sin(t * 53 + 1)));
        shakeLeft_ -= dt;
    }
    shown_ = transform().position();
}

}  // namespace vehicle

namespace vehicle {

HOST_REGISTER_COMPONENT(CameraViewButton, "CameraViewButton");

void CameraViewButton::bind(host::Binder<CameraViewButton>& b) {
    b.field("view", &CameraViewButton::view)
        .field("label", &CameraViewButton::label)
        .method("next", &CameraViewButton::next);
}

void CameraViewButton::Start() {
    for (host::Object* o : scene().allObjects())
        for (FollowCamera* cam : o->getComponents<FollowCamera>())
            cameras_.push_back(o->refTo(cam));
}

// Every frame, so a camera that a hand-over switches on takes the chosen view too.
void CameraViewButton::Update() {
    for (const host::Ref<FollowCamera>& cam : cameras_)
        if (cam && cam->view != view) {
            cam->view = view;
            if (cam->isActiveAndEnabled()) cam->snap();
        }
    if (label) label->text = std::string("View: ") + host::FieldCodec<CameraView>::name(view);
}

void CameraViewButton::next() {
    view = view == CameraView::Follow  ? CameraView::Above
           : view == CameraView::Above ? CameraView::Inside
                                       : CameraView::Follow;
}

}  // namespace vehicle
