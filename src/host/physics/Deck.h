// A vehicle's loading deck. A raycast vehicle's wheels push against the fixed world, so a car
// standing on a moving truck would be left behind; cargo on a deck rides with it instead.
// An item is parented to the deck object (keeping its world pose) and, if it has a Rigidbody,
// that body is switched off, so the item's colliders become part of the vehicle's body (their
// mass is not added) and its own wheels rest. Unloading puts the item back under its former
// parent and lets its body go at the deck's speed.
//
// Scene data: put a Deck on the truck (or a child of it) and list the items in "cargo"; they
// are loaded when the deck comes to life. A look-alike car with no Rigidbody that is a child
// of the truck needs no deck: its colliders already belong to the truck's body.
#pragma once

#include <vector>

#include "host/core/Component.h"
#include "host/core/Object.h"
#include "host/core/Ref.h"

namespace host {

template <class T>
class Binder;

class Deck : public Component {
  public:
    std::vector<Ref<Object>> cargo;

    // False when the item is already on a deck, or is this deck or one of its ancestors.
    bool attach(Object& item);
    bool detach(Object& item);
    bool carries(const Object& item) const;

    static void bind(Binder<Deck>& b);

  protected:
    void onActivated() override;

  private:
    struct Load {
        Ref<Object> item;
        Ref<Object> formerParent;
        bool bodyWasEnabled = false;
    };
    std::vector<Load> loads_;
};

}  // namespace host
