// Field-guarded scene switches of the transport missions and their once-only reports.
#include "flow/SceneSwitches.h"

#include <algorithm>

#include "flow/GameDialogs.h"
#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/core/SceneFault.h"
#include "host/physics/Rigidbody.h"
#include "host/ui/Image.h"

namespace transport {

namespace {

// Carries out a mission's scene switches and logs what stops one. The switch methods resolve a
// field or object, check for the component they need, and either act or hand a message to one of
// three reporters. Each reporter builds a key for firstTime, which lets a given key through once
// per SceneSwitches instance, so a step repeated every frame does not flood the log. Log lines
// name the scene by its source file, or by its name when it has none.
std::string where(const host::Scene& scene) {
    return scene.sourceFile().empty() ? scene.name() : scene.sourceFile();
}

}  // namespace

// Callers prefix their keys with the kind of report (field, owner, object), so equal texts of
// different kinds do not silence each other.
bool SceneSwitches::firstTime(std::string key) {
    if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return false;
    reported_.push_back(std::move(key));
    return true;
}

// The key leaves the message out: once a field is reported as not set, a later complaint about its
// missing Image stays silent.
void SceneSwitches::fieldFault(std::string_view field, std::string_view message) {
    if (!firstTime("field:" + std::string(field))) return;
    host::hostLog("scene", where(owner_->scene()) + ": " + owner_->object().path() + ": " +
                               owner_->typeName() + "." + std::string(field) + " " +
                               std::string(message));
}

// Looks the name up by address, so `member` must point into the owner itself, not to a copy of the
// field.
const std::string& SceneSwitches::nameOf(const void* member) const {
    return host::boundFieldName(*owner_, member);
}

void SceneSwitches::ownerFault(std::string_view message) {
    if (!firstTime("owner:" + std::string(message))) return;
    host::hostLog("scene", where(owner_->scene()) + ": " + owner_->object().path() + ": " +
                               owner_->typeName() + ": " + std::string(message));
}

void SceneSwitches::objectFault(const host::Object& o, std::string_view message) {
    if (!firstTime("object:" + o.path() + "|" + std::string(message))) return;
    host::hostLog("scene", where(owner_->scene()) + ": " + o.path() + ": " + std::string(message) +
                               " (" + owner_->typeName() + " on '" + owner_->object().path() +
                               "')");
}

host::Object* SceneSwitches::get(const host::Ref<host::Object>& field) {
    host::Object* o = field.get();
    if (!o) notSet(nameOf(&field));
    return o;
}

void SceneSwitches::setActive(const host::Ref<host::Object>& field, bool active) {
    if (host::Object* o = get(field)) o->setActive(active);
}

void SceneSwitches::showButton(const host::Ref<host::Object>& field, bool shown) {
    host::Object* o = get(field);
    if (!o) return;
    auto* image = o->getComponent<host::Image>();
    if (!image) return fieldFault(field, "'" + o->path() + "' has no Image to show or hide");
    image->setEnabled(shown);
}

void SceneSwitches::showButtons(std::span<const FieldSlot> buttons, bool shown) {
    // A null slot is passed over silently; a slot whose field is empty is reported by showButton.
    for (FieldSlot b : buttons)
        if (b) showButton(*b, shown);
}

void SceneSwitches::setKinematic(host::Object* o, std::string_view role, bool kinematic) {
    if (!o) return notSet(role);
    auto* body = o->getComponent<host::Rigidbody>();
    // Freeze and release give different messages, so one object without a body can be logged once
    // for each.
    if (!body)
        return objectFault(*o,
                           "has no Rigidbody to " + std::string(kinematic ? "freeze" : "release"));
    body->isKinematic = kinematic;
}

host::Object* SceneSwitches::taggedDialogHost() {
    host::Object* o = owner_->scene().findWithTag("MainCamera");
    if (!o) ownerFault("no active object is tagged \"MainCamera\" (the dialog host)");
    return o;
}

GameDialogs* SceneSwitches::dialogsOn(host::Object* host, std::string_view role) {
    if (!host) return nullptr;  // reported by whoever looked it up
    auto* dialogs = host->getComponent<GameDialogs>();
    if (!dialogs) objectFault(*host, "has no GameDialogs (needed as " + std::string(role) + ")");
    return dialogs;
}

bool startOnDialogHost(host::Behaviour& self, host::Object* dialogHost, host::Routine routine) {
    GameDialogs* carrier = dialogHost ? dialogHost->getComponent<GameDialogs>() : nullptr;
    // A non-null carrier implies a non-null dialogHost, so testing it first guards the calls after
    // it.
    if (carrier && dialogHost->activeInHierarchy() && !dialogHost->destroyed())
        return carrier->StartCoroutine(std::move(routine));
    return self.StartCoroutine(std::move(routine));
}

}  // namespace transport
