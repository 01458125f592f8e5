// The objects a scene file will create, flattened in creation order (parents before their
// children, as written), with template copies expanded and overrides applied, and the index
// from object path to object that references are resolved through.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "host/scene/SceneSchema.h"

namespace host::scenefile {

// More objects than this means runaway template nesting, not a level.
constexpr std::size_t kMaxObjects = 100000;

struct PlannedField {
    const FieldSpec* spec = nullptr;
    int scope = -1;  // the copy root that "./" paths start from; -1 outside templates
};

struct PlannedComponent {
    const ComponentType* type = nullptr;
    bool enabled = true;
    std::vector<PlannedField> fields;
};

struct PlannedObject {
    std::string name;
    std::string tag;
    bool active = true;
    Vector3 position{}, rotation{}, scale{1, 1, 1};
    int parent = -1;
    std::vector<PlannedComponent> components;
    std::string path;
};

struct ScenePlan {
    std::vector<PlannedObject> objects;
    std::unordered_map<std::string, int> byPath;

    // The object a field value's path names: "a/b" from the top of the scene, "./a/b" (or
    // ".") from the root of the template copy `scope`. -1 when there is none.
    int resolve(const std::string& path, int scope) const;
};

void planScene(const SceneDocument& doc, ScenePlan& plan, ProblemList& problems);

}  // namespace host::scenefile
