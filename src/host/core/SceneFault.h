// Scene-data faults found while a scene runs (a reference left empty, an index past the end of
// a table): one log line that names the scene file, the object path, the component and the
// field, so a level designer can go straight to it. The caller skips the action; nothing
// crashes.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <type_traits>

#include "host/core/Component.h"

namespace host {

// The scene name of the bound field of `c` that `member` is: a report about `gas` names "gas",
// so that a call names the field once, by its member. "?" for a member that is not a bound
// field of c's type.
const std::string& boundFieldName(const Component& c, const void* member);

// A member of the component itself, as opposed to a field's name given as text.
template <class F>
concept FieldMember = !std::is_convertible_v<const F&, std::string_view>;

// "<file>: <object path>: <Type>.<field> <message>" (without a field: "<Type> <message>");
// the scene's name stands in for the file of a scene built in code.
std::string sceneFaultText(const Component& where, std::string_view field,
                           std::string_view message);

// Writes the fault under `module` ("scene: level3.json: ...").
void reportSceneFault(const Component& where, std::string_view field, std::string_view message,
                      std::string_view module = "scene");

// Reports each distinct fault once: a fault that recurs every frame is written the first time.
class FaultOnce {
  public:
    explicit FaultOnce(std::string module = "scene") : module_(std::move(module)) {}
    void report(const Component& where, std::string_view field, std::string_view message);
    void notSet(const Component& where, std::string_view field) {
        report(where, field, "is not set");
    }
    // The same about a bound field of `where`, given as the member: `notSet(*this, gas)`.
    template <FieldMember F>
    void report(const Component& where, const F& field, std::string_view message) {
        report(where, boundFieldName(where, &field), message);
    }
    template <FieldMember F>
    void notSet(const Component& where, const F& field) {
        report(where, boundFieldName(where, &field), "is not set");
    }

  private:
    std::string module_;
    std::set<std::string> seen_;
};

}  // namespace host
