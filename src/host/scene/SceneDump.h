// The whole state of a scene as JSON, in the shape of a scene file: objects with their
// transforms, active flags and components (enabled flag and every bound field). The order is
// deterministic, so two runs of the same scene give the same text.
#pragma once

#include <nlohmann/json.hpp>

namespace host {

class Scene;
class Object;
using Json = nlohmann::json;

Json dumpScene(const Scene& scene);
Json dumpObject(const Object& object);

}  // namespace host
