// A call that scene data binds to a widget event (a button's click, a drag): a method of a
// behaviour, found by object path, component type name and method name, with an optional
// argument such as a level number. In scene data:
//   {"object": "LevelSelection", "component": "LevelSelection", "method": "button",
//    "argument": 3}
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/FieldCodec.h"
#include "host/core/Object.h"
#include "host/core/Ref.h"

namespace host {

class Component;

struct UiCall {
    Ref<Object> target;
    std::string targetPath;  // as scene data wrote it, for messages once the object is gone
    std::string component;   // registered type name
    std::string method;
    // The argument's value, shared by the copies a template spawns; null when the method
    // takes none.
    std::shared_ptr<const Json> argument;

    // Calls the method on the target's component (enabled or not, as long as the object
    // exists). False with a message when the target or its component is gone or the argument
    // does not fit.
    bool invoke(std::string& error) const;
    // The argument when it is an integer (a level number); false otherwise.
    bool integerArgument(int& out) const;
    // "LevelSelection: LevelSelection.button(3)"
    std::string describe() const;
};

// Checks, once the scene is built, that each call's object carries the component; reports each
// problem as "<file>: <widget path>: <field>/<i>: ..." and returns how many there were.
int checkUiCalls(const std::vector<UiCall>& calls, const Component& widget, std::string_view field);
// Makes every call in order; a failed call is reported with the widget and the field and does
// not stop the others.
void invokeUiCalls(const std::vector<UiCall>& calls, const Component& widget,
                   std::string_view field);

template <>
struct FieldCodec<UiCall> {
    static std::string kind() {
        return "call {\"object\": path, \"component\": type, \"method\": name, \"argument\": "
               "value (if the method takes one)}";
    }
    static bool read(UiCall& out, const Json& v, FieldContext& ctx, std::string& err);
    static void write(const UiCall& c, Json& out);
    static void copy(UiCall& dst, const UiCall& src, const CloneMap& map);
};

}  // namespace host
