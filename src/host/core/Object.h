// A scene object: name, tag, active flag, transform and components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "host/core/Component.h"
#include "host/core/Ref.h"
#include "host/core/Transform.h"
#include "host/core/TypeLookups.h"

namespace host {

class Scene;
class Behaviour;
class Collider;
struct Collision;
struct ControllerColliderHit;

class Object : public std::enable_shared_from_this<Object> {
public:
    Object(Scene& scene, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;
    std::string tag = "Untagged";

    Scene& scene() const { return scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool value);
    bool destroyed() const { return destroyed_; }
    // "controllers/pause" for an object "pause" under the top-level "controllers".
    std::string path() const;

    // Asked every frame for the same few types: each answer, found or not, is kept until a
    // component is added (components stay for the object's life).
    template <class T>
    T* getComponent() const {
        return lookups_.get<T>([this]() -> T* {
            for (auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
            return nullptr;
        });
    }
    // The last component that is a T (the same as getComponent's when there is one), kept alike.
    template <class T>
    T* lastComponent() const {
        return lookups_.template getKeyed<LastOf<T>, T>([this]() -> T* {
            for (auto it = components_.rbegin(); it != components_.rend(); ++it)
                if (auto* t = dynamic_cast<T*>(it->get())) return t;
            return nullptr;
        });
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // First component of this object or any descendant, in depth-first order.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (auto* t = getComponent<T>()) return t;
        for (Transform* c : transform_.children()) {
            Object& o = c->object();
            if (!includeInactive && !o.activeSelf()) continue;
            if (auto* t = o.template getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    Component* getComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Attaches a component and, if the object is active, brings it to life at once.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    Component& attach(std::unique_ptr<Component> c);

    Ref<Object> ref() { return Ref<Object>(weak_from_this()); }
    template <class T>
    Ref<T> refTo(T* component) {
        return component ? Ref<T>(std::shared_ptr<T>(shared_from_this(), component))
                         : Ref<T>();
    }

    // Calls the method registered under `method` on every behaviour of this object that has
    // one; returns how many received it.
    int sendMessage(std::string_view method);
    int sendMessage(std::string_view method, const nlohmann::json& argument);

    // Physics and character-controller events, delivered to the enabled behaviours.
    void dispatchTriggerEnter(Collider& other);
    void dispatchCollisionEnter(const Collision& collision);
    void dispatchControllerColliderHit(const ControllerColliderHit& hit);

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    void propagateActive(bool wasActive);
    void activateComponents();
    void deactivateComponents();

    Scene& scene_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    template <class T>
    struct LastOf {};  // the key lastComponent<T> keeps its answer under
    TypeLookups<Component> lookups_;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool awakened_ = false;
};

using ObjectRef = Ref<Object>;

}  // namespace host
