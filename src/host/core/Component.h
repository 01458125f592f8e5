// Base of everything attached to a scene object: colliders, renderers, behaviours.
#pragma once

#include <string>

namespace host {

class Object;
class Transform;
class Scene;

class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& object() const { return *object_; }
    Transform& transform() const { return *transform_; }
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    // Enabled, on an object that is active in hierarchy.
    bool isActiveAndEnabled() const { return live_; }

    // The name this component's type is registered under (scene files use it).
    const std::string& typeName() const;

protected:
    // Once, the first time the object is active in hierarchy with this component on it.
    virtual void onAwake() {}
    // The component starts or stops taking part in the scene: its object became active or
    // inactive in hierarchy, or its enabled flag changed while the object is active.
    virtual void onActivated() {}
    virtual void onDeactivated() {}
    // Once, before the component is deleted with its object.
    virtual void onDetached() {}

private:
    friend class Object;
    friend class Scene;
    void setLive(bool value);
    Object* object_ = nullptr;
    Transform* transform_ = nullptr;  // the object's: behaviours ask for it all the time
    bool enabled_ = true;
    bool awake_ = false;
    bool live_ = false;  // onActivated delivered, onDeactivated not yet
};

}  // namespace host
