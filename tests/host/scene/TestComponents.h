// Component types that exist only for the scene tests: one field of every kind, and hooks
// that write what they saw into a shared list.
#pragma once

#include <string>
#include <vector>

#include "host/core/Behaviour.h"
#include "host/core/Registry.h"

namespace scene_test {

// "path.Hook" lines in the order the hooks ran.
std::vector<std::string>& hooks();

struct Marker : host::Behaviour {
    std::string id;
    static void bind(host::Binder<Marker>& b) { b.field("id", &Marker::id); }
};

struct Probe : host::Behaviour {
    int count = 0;
    float speed = 1;
    bool flag = false;
    std::string label = "unset";
    host::Vector3 offset{};
    host::Vector2 size{};
    host::Color tint{};
    host::Ref<host::Object> target;
    host::Ref<Marker> marker;
    std::vector<host::Ref<host::Object>> waypoints;
    std::vector<int> table;

    // What Awake found: the label of the target's Probe, if it has one.
    std::string labelSeenByAwake;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void bind(host::Binder<Probe>& b) {
        b.field("count", &Probe::count)
            .field("speed", &Probe::speed)
            .field("flag", &Probe::flag)
            .field("label", &Probe::label)
            .field("offset", &Probe::offset)
            .field("size", &Probe::size)
            .field("tint", &Probe::tint)
            .field("target", &Probe::target)
            .field("marker", &Probe::marker)
            .field("waypoints", &Probe::waypoints)
            .field("table", &Probe::table);
    }
};

// Requests a scene load from its Awake, as a menu that moves straight on would.
struct Loader : host::Behaviour {
    int load = -1;
    void Awake() override;
    static void bind(host::Binder<Loader>& b) { b.field("load", &Loader::load); }
};

}  // namespace scene_test
