// Transform arithmetic and the parent/child hierarchy.
#include "host/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"

namespace host {

// Keeps the local pose as the source of truth and works out world values on demand. A local setter
// stores its value, then touch() bumps the counters and marks cached world values stale down the
// tree; a later read asks the parent first, caches the result and marks it fresh. World setters
// convert into the parent's space and go through the local ones. setParent relinks the child and
// root lists before it restores the world pose. These two counters are shared by all transforms of
// the process.
static unsigned long long transformChanges = 0;
static unsigned long long parentChanges = 0;

// Stale marks go down to the descendants, while treeVersion_ is bumped here and in each ancestor
// up to the root.
void Transform::touch(unsigned staleBits) {
    invalidateWorld(staleBits | kStaleVersion);
    ++version_;
    for (Transform* t = this; t; t = t->parent_) ++t->treeVersion_;
    ++transformChanges;
}

unsigned long long Transform::changeCount() {
    return transformChanges;
}
unsigned long long Transform::parentChangeCount() {
    return parentChanges;
}

// The sum of version_ along the chain: a root at 3 with this child at 2 gives 5, so a move of
// either one changes the result.
unsigned Transform::workOutVersion() const {
    chainVersion_ = parent_ ? parent_->version() + version_ : version_;
    markFresh(kStaleVersion);
    return chainVersion_;
}

// If `ancestor` is not in the chain, the walk ends at the root and counts everything.
unsigned Transform::versionBelow(const Transform& ancestor) const {
    unsigned v = 0;
    for (const Transform* t = this; t && t != &ancestor; t = t->parent_) v += t->version_;
    return v;
}

// The flag is never reset, so a bad rotation after a bad position stays silent. The value itself
// has already been stored.
void Transform::reportNonFinite(const char* what, const float* values, int count) {
    if (nonFiniteReported_) return;
    nonFiniteReported_ = true;
    std::string text;
    for (int i = 0; i < count; ++i) {
        char number[32];
        std::snprintf(number, sizeof number, "%s%g", i ? ", " : "", values[i]);
        text += number;
    }
    hostLog("transform", owner_.path() + ": " + what + " is not finite (" + text + ")");
}

void Transform::setLocalPosition(Vector3 p) {
    localPosition_ = p;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) [[unlikely]] {
        const float v[] = {p.x, p.y, p.z};
        reportNonFinite("position", v, 3);
    }
    touch(kStalePosition);
}

void Transform::setLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    const Quaternion& r = localRotation_;
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.z) || !std::isfinite(r.w))
        [[unlikely]] {
        const float v[] = {r.x, r.y, r.z, r.w};
        reportNonFinite("rotation", v, 4);
    }
    notePlain();
    // Its own world position does not depend on its rotation, but those of its descendants do, and
    // they are marked with the same bits.
    touch(kStaleRotation | kStalePosition);
}

void Transform::setLocalScale(Vector3 s) {
    localScale_ = s;
    notePlain();
    touch(kStaleScale | kStalePosition);
}

void Transform::notePlain() {
    const Quaternion& q = localRotation_;
    plain_ = q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1 && localScale_ == Vector3{1, 1, 1};
}

void Transform::invalidateWorld(unsigned staleBits) {
    // Bits already stale here are stale below as well, so only new ones go on: a move passes 1 | 8
    // = 9, and with 8 already set just 1 is left.
    staleBits &= ~stale_;
    if (staleBits == 0) return;
    stale_ |= staleBits;
    if ((staleBelow_ & staleBits) == staleBits) return;
    for (Transform* c : children_) c->invalidateWorld(staleBits);
    staleBelow_ |= staleBits;
}

// Clearing the direct parent's bit is enough only because each workOut function has the parent's
// value fresh first, which cleared the bit one level further up in its turn.
void Transform::markFresh(unsigned bit) const {
    stale_ &= ~bit;
    if (parent_) parent_->staleBelow_ &= ~bit;
}

Vector3 Transform::workOutPosition() const {
    if (parent_) {
        parent_->position();  // so that a move of the parent reaches this one's cache
        worldPosition_ = parent_->transformPoint(localPosition_);
    } else {
        worldPosition_ = localPosition_;
    }
    markFresh(kStalePosition);
    return worldPosition_;
}

void Transform::setPosition(Vector3 world) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(world) : world);
}

Quaternion Transform::workOutRotation() const {
    worldRotation_ = parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
    markFresh(kStaleRotation);
    return worldRotation_;
}

void Transform::setRotation(Quaternion world) {
    setLocalRotation(parent_ ? parent_->rotation().inverse() * world : world);
}

Vector3 Transform::workOutScale() const {
    worldScale_ = parent_ ? scale(parent_->lossyScale(), localScale_) : localScale_;
    markFresh(kStaleScale);
    return worldScale_;
}

Vector3 Transform::transformPoint(Vector3 local) const {
    Vector3 p = plain_ ? local + localPosition_
                       : localRotation_ * scale(localScale_, local) + localPosition_;
    return parent_ ? parent_->transformPoint(p) : p;
}

// A divisor of about zero gives 0 instead of infinity: 6 over a scale of 2 is 3, 6 over a scale of
// 0 is 0.
static Vector3 safeDivide(Vector3 v, Vector3 s) {
    auto d = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}

// Undoes transformPoint from the root downwards: at each level the offset comes off first, then
// the rotation, then the scale.
Vector3 Transform::inverseTransformPoint(Vector3 world) const {
    Vector3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    if (plain_) return p - localPosition_;
    return safeDivide(localRotation_.inverse() * (p - localPosition_), localScale_);
}

void Transform::translate(Vector3 delta, Space space) {
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(Vector3 eulerDegrees, Space space) {
    Quaternion q = Quaternion::euler(eulerDegrees);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::rotate(Vector3 axis, float degrees, Space space) {
    rotate(Quaternion::angleAxis(degrees, axis), space);
}

void Transform::rotate(Quaternion turn, Space space) {
    if (space == Space::Self)
        setLocalRotation(localRotation_ * turn);
    else
        setRotation(turn * rotation());
}

void Transform::rotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::angleAxis(degrees, axis);
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 dir = worldTarget - position();
    // The length is squared, so a target closer than 1e-6 units gives no usable direction and the
    // rotation stays.
    if (dir.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::lookRotation(dir, worldUp));
}

// A transform counts as a child of itself, which is how setParent also refuses to make one its own
// parent.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::detachChild(Transform* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->isChildOf(*this)) return;  // would make a cycle
    // The world pose and the active state depend on the old parent, so they are read before the
    // link is cut.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    bool wasActive = owner_.activeInHierarchy();

    if (parent_)
        parent_->detachChild(this);
    else
        owner_.scene().removeRoot(owner_);
    parent_ = parent;
    ++parentChanges;
    // Must come before the new parent lists this child: its staleBelow_ bits claim that every
    // descendant is stale, and a fresh value here would break that.
    invalidateWorld(kStaleAll);
    if (parent_)
        parent_->children_.push_back(this);
    else
        owner_.scene().addRoot(owner_);

    if (worldPositionStays) {
        // World scale 6 under a parent of scale 2 becomes local 3. The field is written directly,
        // so notePlain() has to follow.
        localScale_ = parent_ ? safeDivide(worldScale, parent_->lossyScale()) : worldScale;
        notePlain();
        setRotation(worldRot);
        setPosition(worldPos);
    }
    // Needed also when the local values are kept, since the world pose may have changed with the
    // parent.
    touch(kStaleAll);
    owner_.propagateActive(wasActive);
}

std::size_t Transform::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : std::vector<Transform*>();
    if (parent_) {
        auto it = std::find(list.begin(), list.end(), this);
        return static_cast<std::size_t>(it - list.begin());
    }
    const auto& roots = owner_.scene().roots();
    auto it = std::find(roots.begin(), roots.end(), &owner_);
    return static_cast<std::size_t>(it - roots.begin());
}

// Only the order among siblings changes, not the pose, so no version is bumped.
void Transform::setAsLastSibling() {
    if (parent_) {
        parent_->detachChild(this);
        parent_->children_.push_back(this);
    } else {
        owner_.scene().removeRoot(owner_);
        owner_.scene().addRoot(owner_);
    }
}

}  // namespace host
