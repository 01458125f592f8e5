// Scene objects and components: activation, lookup, messages and event delivery.
#include "host/core/Object.h"

#include <nlohmann/json.hpp>

#include "host/core/Behaviour.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"

namespace host {

// ---- Component -------------------------------------------------------------------------

Scene& Component::scene() const {
    return object_->scene();
}

void Component::setLive(bool value) {
    live_ = value;
    // There is no object until attach() sets one.
    if (object_) object_->scene().noteLiveChange();
}

void Component::setEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Before attachment and while the scene is being built only the flag is stored;
    // activateComponents() reads it when it runs.
    if (!object_ || object_->scene().building() || object_->destroyed()) return;
    if (value && !live_ && object_->activeInHierarchy()) {
        // The live flag changes before the callback, so a nested setEnabled() call sees the new
        // state and does not activate the component twice.
        setLive(true);
        onActivated();
    } else if (!value && live_) {
        setLive(false);
        onDeactivated();
    }
}

const std::string& Component::typeName() const {
    // Static, because the function returns a reference to it.
    static const std::string unknown = "Component";
    const ComponentType* t = Registry::instance().typeOf(*this);
    return t ? t->name : unknown;
}

// ---- Object ----------------------------------------------------------------------------

Object::Object(Scene& scene, std::string n)
    : name(std::move(n)), scene_(scene), transform_(*this) {}

Object::~Object() = default;

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o;
         o = o->transform_.parent() ? &o->transform_.parent()->object() : nullptr)
        if (!o->activeSelf_) return false;
    return true;
}

void Object::setActive(bool value) {
    if (activeSelf_ == value) return;
    // Must be read before the flag changes, as propagateActive() compares the two states.
    bool was = activeInHierarchy();
    activeSelf_ = value;
    propagateActive(was);
}

// `wasActive` is whether this object was active in hierarchy before the change.
void Object::propagateActive(bool wasActive) {
    if (scene_.building() || destroyed_) return;
    bool now = activeInHierarchy();
    // Under an inactive parent the own flag can change without changing the effective state, so no
    // callback is due.
    if (wasActive == now) return;
    if (now) {
        activateComponents();
    } else {
        deactivateComponents();
    }
    // Children whose own flag is off were inactive before and stay so.
    auto children = transform_.children();
    for (Transform* c : children) {
        Object& child = c->object();
        // The child's own flag is on, so its earlier effective state was the same as this object's
        // and `wasActive` holds for it too.
        if (child.activeSelf_) child.propagateActive(wasActive);
    }
}

void Object::activateComponents() {
    // Index loop: Awake and OnEnable may add components or switch this object off again.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (!activeInHierarchy() || destroyed_) return;
        // The reference stays valid if a callback adds components: the vector may move its
        // pointers, but not the components they own.
        Component& c = *components_[i];
        if (!c.awake_) {
            // Set before the call, so that switching the object off and on inside onAwake() does
            // not run it a second time.
            c.awake_ = true;
            c.onAwake();
        }
        // Everything is checked again, because onAwake() may have disabled this component, already
        // made it live through setEnabled(), or switched the object off.
        if (c.enabled_ && !c.live_ && activeInHierarchy()) {
            c.setLive(true);
            c.onActivated();
        }
    }
    awakened_ = true;
}

void Object::deactivateComponents() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.live_) {
            c.setLive(false);
            c.onDeactivated();
        }
    }
    // A disabled behaviour's routines stop with its object too.
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(components_[i].get())) b->StopAllCoroutines();
}

std::string Object::path() const {
    std::string p = name;
    for (Transform* t = transform_.parent(); t; t = t->parent()) p = t->object().name + "/" + p;
    return p;
}

Component* Object::getComponent(std::string_view typeName) const {
    const ComponentType* t = Registry::instance().find(typeName);
    if (!t) return nullptr;
    for (auto& c : components_) {
        const Component& component = *c;
        // Only the exact registered type matches. Unlike the template getComponent<T>(), a derived
        // component is not found under its base's name.
        if (std::type_index(typeid(component)) == t->type) return c.get();
    }
    return nullptr;
}

Component& Object::attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    c->transform_ = &transform_;
    // Taken before the move empties `c`; the component itself keeps its address.
    Component& ref = *c;
    components_.push_back(std::move(c));
    // Kept answers, including "not found", may now be wrong. They are dropped before onAwake(),
    // which may already look up components.
    lookups_.clear();
    scene_.registerComponent(ref);
    // On an inactive object or during building the component stays dormant until
    // activateComponents() reaches it.
    if (!scene_.building() && !destroyed_ && activeInHierarchy()) {
        ref.awake_ = true;
        ref.onAwake();
        if (ref.enabled_ && !ref.live_ && activeInHierarchy()) {
            ref.setLive(true);
            ref.onActivated();
        }
    }
    return ref;
}

int Object::sendMessage(std::string_view method) {
    return sendMessage(method, Json());
}

int Object::sendMessage(std::string_view method, const Json& argument) {
    int received = 0;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(components_[i].get());
        // Tested just before each call, so a behaviour disabled by an earlier receiver is skipped.
        if (!b || !b->isActiveAndEnabled()) continue;
        const ComponentType* t = Registry::instance().typeOf(*b);
        const MethodBinding* m = t ? t->method(method) : nullptr;
        if (!m) continue;
        std::string err;
        // Only calls that report success are counted; having a method of that name is not enough.
        if (m->call(*b, argument, err)) ++received;
    }
    return received;
}

// Shared loop of the event dispatchers below. A handler may switch off or destroy the object,
// which ends delivery to the remaining behaviours, or add components; the index and the size read
// afresh on each pass cope with growth, and a live behaviour added this way receives the same
// event.
template <class Fn>
static void forEachLiveBehaviour(Object& o, Fn&& fn) {
    auto& comps = o.components();
    for (std::size_t i = 0; i < comps.size(); ++i) {
        if (!o.activeInHierarchy() || o.destroyed()) return;
        auto* b = dynamic_cast<Behaviour*>(comps[i].get());
        if (b && b->isActiveAndEnabled()) fn(*b);
    }
}

void Object::dispatchTriggerEnter(Collider& other) {
    forEachLiveBehaviour(*this, [&](Behaviour& b) { b.OnTriggerEnter(other); });
}

void Object::dispatchCollisionEnter(const Collision& collision) {
    forEachLiveBehaviour(*this, [&](Behaviour& b) { b.OnCollisionEnter(collision); });
}

void Object::dispatchControllerColliderHit(const ControllerColliderHit& hit) {
    forEachLiveBehaviour(*this, [&](Behaviour& b) { b.OnControllerColliderHit(hit); });
}

}  // namespace host
