// Loading and unloading a vehicle's deck.
#include "host/physics/Deck.h"

#include <algorithm>

#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/physics/Rigidbody.h"

namespace host {

// Loads items by parenting them to the deck with their own body switched off, and keeps in loads_
// what is needed to undo that. Unloading restores the former parent and, if the body was enabled
// before, switches it on at the velocity the nearest enabled body above the deck has at the item's
// position.
static Rigidbody* carrierOf(const Object& deck) {
    for (const Transform* t = &deck.transform(); t; t = t->parent())
        if (auto* rb = t->object().getComponent<Rigidbody>(); rb && rb->isActiveAndEnabled())
            return rb;
    return nullptr;
}

bool Deck::carries(const Object& item) const {
    return std::any_of(loads_.begin(), loads_.end(),
                       [&](const Load& l) { return l.item.get() == &item; });
}

bool Deck::attach(Object& item) {
    if (carries(item)) return false;
    // Parenting an ancestor beneath the deck would close a loop in the hierarchy.
    if (transform().isChildOf(item.transform())) {
        hostLog("physics", object().path() + ": Deck cannot carry '" + item.path() +
                               "', which holds the deck itself");
        return false;
    }
    Load load;
    load.item = item.ref();
    // An item with no parent leaves this empty, and detach() then puts it back at the top level.
    if (Transform* p = item.transform().parent()) load.formerParent = p->object().ref();
    if (auto* rb = item.getComponent<Rigidbody>()) {
        // Recorded before the switch-off, so that a body already disabled stays disabled after
        // unloading.
        load.bodyWasEnabled = rb->enabled();
        rb->setEnabled(false);
    }
    item.transform().setParent(&transform(), true);
    loads_.push_back(std::move(load));
    return true;
}

bool Deck::detach(Object& item) {
    auto it = std::find_if(loads_.begin(), loads_.end(),
                           [&](const Load& l) { return l.item.get() == &item; });
    if (it == loads_.end()) return false;
    Load load = std::move(*it);
    loads_.erase(it);
    Vector3 speed;
    if (Rigidbody* carrier = carrierOf(object()))
        speed = carrier->getPointVelocity(item.transform().position());
    Object* parent = load.formerParent.get();
    item.transform().setParent(parent ? &parent->transform() : nullptr, true);
    if (auto* rb = item.getComponent<Rigidbody>(); rb && load.bodyWasEnabled) {
        rb->setEnabled(true);
        rb->setVelocity(speed);
    }
    return true;
}

// attach() turns away items already carried, so a second activation does not load them twice.
void Deck::onActivated() {
    for (const Ref<Object>& r : cargo)
        if (Object* o = r.get()) attach(*o);
}

void Deck::bind(Binder<Deck>& b) {
    b.field("cargo", &Deck::cargo);
}

HOST_REGISTER_COMPONENT(Deck, "Deck");

}  // namespace host
