// Position, rotation and scale of a scene object, relative to its parent.
#pragma once

#include <cstddef>
#include <vector>

#include "host/core/Math.h"

namespace host {

class Object;

enum class Space { Self, World };

class Transform {
  public:
    explicit Transform(Object& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return owner_; }

    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(Quaternion q);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vector3 degrees) { setLocalRotation(Quaternion::euler(degrees)); }
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 s);

    Vector3 position() const {
        return stale_ & kStalePosition ? workOutPosition() : worldPosition_;
    }
    void setPosition(Vector3 world);
    Quaternion rotation() const {
        return stale_ & kStaleRotation ? workOutRotation() : worldRotation_;
    }
    void setRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 degrees) { setRotation(Quaternion::euler(degrees)); }
    Vector3 lossyScale() const { return stale_ & kStaleScale ? workOutScale() : worldScale_; }

    // Local axes in world space.
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 transformPoint(Vector3 local) const;
    Vector3 inverseTransformPoint(Vector3 world) const;
    Vector3 transformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 inverseTransformDirection(Vector3 world) const { return rotation().inverse() * world; }

    void translate(Vector3 delta, Space space = Space::Self);
    void rotate(Vector3 eulerDegrees, Space space = Space::Self);
    void rotate(Vector3 axis, float degrees, Space space = Space::Self);
    // By a turn worked out once (a spinner's every frame).
    void rotate(Quaternion turn, Space space = Space::Self);
    void rotateAround(Vector3 point, Vector3 axis, float degrees);
    void lookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());

    Transform* parent() const { return parent_; }
    // Keeps the world pose when worldPositionStays, else keeps the local values.
    void setParent(Transform* parent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    Transform* child(std::size_t index) const {
        return index < children_.size() ? children_[index] : nullptr;
    }
    const std::vector<Transform*>& children() const { return children_; }
    std::size_t siblingIndex() const;
    void setAsLastSibling();
    bool isChildOf(const Transform& ancestor) const;

    // Bumped whenever this transform or any ancestor moves; lets physics see teleports.
    unsigned version() const { return stale_ & kStaleVersion ? workOutVersion() : chainVersion_; }
    // The same, counting only this transform and its ancestors below `ancestor`: unchanged
    // while this one keeps its pose relative to `ancestor` (0 when this is `ancestor`).
    unsigned versionBelow(const Transform& ancestor) const;
    // Bumped whenever this transform or any below it moves: a root whose count holds has
    // nothing in its subtree moved, so physics need not look at its scenery one by one.
    unsigned treeVersion() const { return treeVersion_; }
    // Bumped whenever any transform moves; lets physics skip a sync when nothing did.
    static unsigned long long changeCount();
    // Bumped whenever any transform changes parent.
    static unsigned long long parentChangeCount();

  private:
    friend class Scene;
    // A local change: bumps the version and marks the world values `staleBits` depend on.
    void touch(unsigned staleBits);
    void detachChild(Transform* child);
    // Marks cached world values (kStale* bits) stale here and in every descendant.
    void invalidateWorld(unsigned staleBits);
    // Keeps `plain_` true while the local rotation is none and the local scale one.
    void notePlain();
    // A NaN or infinite pose was stored: says so once for this object, with its path, since
    // everything that moves with it or reads it goes wrong from here on.
    void reportNonFinite(const char* what, const float* values, int count);
    // A world value worked out again: fresh here, no longer stale in all of the parent's subtree.
    void markFresh(unsigned bit) const;
    // The world values read while stale (the readers above are inline: most reads find them
    // fresh).
    Vector3 workOutPosition() const;
    Quaternion workOutRotation() const;
    Vector3 workOutScale() const;
    unsigned workOutVersion() const;

    // What every frame's checks read comes first, together.
    Object& owner_;
    Transform* parent_ = nullptr;
    unsigned version_ = 0;
    unsigned treeVersion_ = 0;
    // World position, rotation and scale, computed on demand and kept until this transform or
    // an ancestor changes. A value is only computed once the parent's is, so a stale value
    // has only stale ones below it and marking stops where it finds one.
    static constexpr unsigned kStalePosition = 1, kStaleRotation = 2, kStaleScale = 4,
                              kStaleVersion = 8, kStaleAll = 15;
    mutable unsigned stale_ = kStaleAll;
    // Bits stale in every descendant: marking need not walk down for them. Cleared for a bit
    // when a child works that value out again.
    mutable unsigned staleBelow_ = kStaleAll;
    mutable unsigned chainVersion_ = 0;  // version()
    mutable Vector3 worldPosition_{};
    mutable Quaternion worldRotation_{};
    mutable Vector3 worldScale_{1, 1, 1};
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    // No local rotation or scale: points pass to and from the parent by the offset alone
    // (group objects, and most top-level ones, are so).
    bool plain_ = true;
    bool nonFiniteReported_ = false;
    std::vector<Transform*> children_;
};

}  // namespace host
