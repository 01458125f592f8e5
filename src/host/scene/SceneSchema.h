// A scene file as read and checked, before anything is built: objects, their components and
// field values (still JSON), template declarations and placements.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/core/Math.h"
#include "host/core/Registry.h"
#include "host/scene/JsonSource.h"

namespace host::scenefile {

// One field value, kept as JSON until the object it may point at exists.
struct FieldSpec {
    const FieldBinding* binding = nullptr;
    const Json* value = nullptr;
    const SourceFile* file = nullptr;
    std::string pointer;
};

struct ComponentSpec {
    const ComponentType* type = nullptr;
    bool enabled = true;
    std::vector<FieldSpec> fields;
};

// A change a placement makes to one component of its copy.
struct OverrideSpec {
    std::vector<std::string> path;  // below the copy's root; empty for the root itself
    std::string pathText;           // as written, for messages
    const ComponentType* type = nullptr;
    std::optional<bool> enabled;
    std::vector<FieldSpec> fields;
    const SourceFile* file = nullptr;
    std::string pointer;
};

struct NodeSpec {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    Vector3 position{};
    Vector3 rotation{};  // Euler degrees
    Vector3 scale{1, 1, 1};
    std::vector<ComponentSpec> components;
    std::vector<NodeSpec> children;

    // A placement copies this template root (its components and children), taking the name,
    // tag, active flag and transform above, then applies the overrides.
    const NodeSpec* placed = nullptr;
    std::string templateName;
    std::vector<OverrideSpec> overrides;

    const SourceFile* file = nullptr;  // where it is written
    std::string pointer;
};

struct TemplateDef {
    std::string name;
    const Json* json = nullptr;
    const SourceFile* file = nullptr;
    std::string pointer;
    enum class State { Unread, Reading, Read } state = State::Unread;
    std::unique_ptr<NodeSpec> root;  // null when the declaration is unusable
};

struct SceneDocument {
    std::vector<std::unique_ptr<SourceFile>> files;  // the scene file first
    std::unordered_map<std::string, std::unique_ptr<TemplateDef>> templates;
    std::vector<NodeSpec> roots;
};

}  // namespace host::scenefile
