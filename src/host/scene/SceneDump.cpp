// Writing scene state back out through the same field bindings that scene files are read with.
#include "host/scene/SceneDump.h"

#include "host/core/Registry.h"
#include "host/core/Scene.h"

namespace host {

namespace {

// Turns live state into JSON by recursion: dumpScene() starts at the roots, dumpObject() writes
// one object and descends into its children, and dumpComponent() asks the bindings of the
// registered type for the field values. Destroyed objects are left out at both levels, and their
// subtrees with them.
Json vec(Vector3 v) {
    return Json::array({v.x, v.y, v.z});
}

Json dumpComponent(const Component& c) {
    Json out = Json::object();
    const ComponentType* t = Registry::instance().typeOf(c);
    // A component whose type is not registered still appears, under the name it gives itself and
    // with an empty "fields" object.
    out["type"] = t ? t->name : c.typeName();
    out["enabled"] = c.enabled();
    Json fields = Json::object();
    if (t)
        for (const FieldBinding& f : t->fields) fields[f.name] = f.get(c);
    out["fields"] = std::move(fields);
    return out;
}

}  // namespace

Json dumpObject(const Object& o) {
    Json out = Json::object();
    out["name"] = o.name;
    out["tag"] = o.tag;
    out["active"] = o.activeSelf();
    out["position"] = vec(o.transform().localPosition());
    out["rotation"] = vec(o.transform().localEulerAngles());
    out["scale"] = vec(o.transform().localScale());
    Json components = Json::array();
    for (const auto& c : o.components()) components.push_back(dumpComponent(*c));
    out["components"] = std::move(components);
    Json children = Json::array();
    // dumpObject() does not test its own argument for destruction, so the test belongs before each
    // call, here and in dumpScene().
    for (const Transform* t : o.transform().children())
        if (!t->object().destroyed()) children.push_back(dumpObject(t->object()));
    out["children"] = std::move(children);
    return out;
}

Json dumpScene(const Scene& scene) {
    Json out = Json::object();
    out["scene"] = scene.name();
    out["index"] = scene.buildIndex();
    out["file"] = scene.sourceFile();
    Json objects = Json::array();
    for (const Object* o : scene.roots())
        if (!o->destroyed()) objects.push_back(dumpObject(*o));
    out["objects"] = std::move(objects);
    return out;
}

}  // namespace host
