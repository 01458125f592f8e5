// Registration and hooks of the scene tests' own component types.
#include "TestComponents.h"

#include "host/scene/SceneManager.h"

namespace scene_test {

// Keeps one list for the whole process, to which each Probe hook adds its object's path and hook
// name, such as "menu.Start".
std::vector<std::string>& hooks() {
    static std::vector<std::string> list;
    return list;
}

namespace {
void note(const host::Behaviour& b, const char* hook) {
    hooks().push_back(b.object().path() + "." + hook);
}
}  // namespace

void Probe::Awake() {
    note(*this, "Awake");
    // Reads the target's label during Awake, which shows whether fields and references were
    // already filled in by then.
    if (target)
        if (auto* p = target->getComponent<Probe>()) labelSeenByAwake = p->label;
}
void Probe::OnEnable() {
    note(*this, "OnEnable");
}
void Probe::Start() {
    note(*this, "Start");
}
void Probe::OnDisable() {
    note(*this, "OnDisable");
}
void Probe::OnDestroy() {
    note(*this, "OnDestroy");
}

void Loader::Awake() {
    // Negative means no request, which is also the default.
    if (load >= 0) host::scenes().loadScene(load);
}

HOST_REGISTER_COMPONENT(Loader, "Loader");
HOST_REGISTER_COMPONENT(Marker, "Marker");
HOST_REGISTER_COMPONENT(Probe, "Probe");

}  // namespace scene_test
