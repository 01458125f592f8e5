// What the transport missions do to the scene objects their fields point to: switch objects on
// and off, show and hide on-screen driving buttons by their image widget, freeze rigid bodies,
// find the dialog host. A field the scene left empty, or an object without the component a
// step needs, is reported once (file, object path, field) and the step is skipped.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/core/Routine.h"
#include "host/core/SceneFault.h"

class GameDialogs;

namespace transport {

// One object field of the behaviour (its name for reports comes from the registry); null: the
// behaviour has no such field.
using FieldSlot = host::Ref<host::Object>*;

class SceneSwitches {
  public:
    explicit SceneSwitches(const host::Component& owner) : owner_(&owner) {}

    // The object that `field`, a bound field of the owner, points to; null (reported under the
    // field's name) when the scene left it empty.
    host::Object* get(const host::Ref<host::Object>& field);
    void setActive(const host::Ref<host::Object>& field, bool active);
    // A driving button is shown or hidden by its image widget; the button object stays active.
    void showButton(const host::Ref<host::Object>& field, bool shown);
    void showButtons(std::span<const FieldSlot> buttons, bool shown);
    // The rigid body on `o` (the object a field or role names), made kinematic or released.
    void setKinematic(host::Object* o, std::string_view role, bool kinematic);

    // The active object tagged "MainCamera", or null (reported).
    host::Object* taggedDialogHost();
    // The dialogs on a dialog host, or null (reported under `role`).
    GameDialogs* dialogsOn(host::Object* host, std::string_view role);

    // "scene: <file>: <owner path>: <Type>.<field> <message>", once per field.
    void fieldFault(std::string_view field, std::string_view message);
    void notSet(std::string_view field) { fieldFault(field, "is not set"); }
    // The same for a bound field of the owner, named by the member itself.
    template <host::FieldMember F>
    void fieldFault(const F& field, std::string_view message) {
        fieldFault(nameOf(&field), message);
    }
    template <host::FieldMember F>
    void notSet(const F& field) {
        fieldFault(nameOf(&field), "is not set");
    }
    // The scene name of the owner's bound field `member`.
    const std::string& nameOf(const void* member) const;
    // "scene: <file>: <owner path>: <Type>: <message>", once per message.
    void ownerFault(std::string_view message);
    // "scene: <file>: <object path>: <message> (<Type> on '<owner path>')", once per pair.
    void objectFault(const host::Object& o, std::string_view message);

  private:
    bool firstTime(std::string key);

    const host::Component* owner_;
    std::vector<std::string> reported_;
};

// Starts a result sequence (one that ends in a dialog) on the dialog host's GameDialogs, so
// that a hand-over deactivating the vehicle cannot cancel the level's ending; on `self` when
// there is no live dialog host to carry it.
bool startOnDialogHost(host::Behaviour& self, host::Object* dialogHost, host::Routine routine);

}  // namespace transport
