// Reading, checking and making the method calls bound to widget events.
#include "host/ui/UiCall.h"

#include <nlohmann/json.hpp>
#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"

namespace host {

namespace {

// A quick look at the argument for the plain kinds, so that a wrong value is caught when the
// scene loads rather than at the first tap. The call itself checks again.
bool argumentFits(const std::string& kind, const Json& v) {
    // The codecs' read wants a context and an error text; both are dropped here, since read()
    // words its own message from the kind.
    FieldContext none;
    std::string ignored;
    if (kind == FieldCodec<int>::kind()) {
        int i;
        return FieldCodec<int>::read(i, v, none, ignored);
    }
    if (kind == FieldCodec<float>::kind()) {
        float f;
        return FieldCodec<float>::read(f, v, none, ignored);
    }
    if (kind == FieldCodec<bool>::kind()) return v.is_boolean();
    if (kind == FieldCodec<std::string>::kind()) return v.is_string();
    // Kinds other than these four pass unchecked, so a misfit there only shows when the call is
    // made.
    return true;
}

// The prefix of a log line, such as "menu.json: Canvas/Play: Button.onClick/0: " for the first
// call; the file part is left out when the scene names no source file.
std::string where(const Component& widget, std::string_view field, std::size_t i) {
    const std::string& file = widget.scene().sourceFile();
    return (file.empty() ? std::string() : file + ": ") + widget.object().path() + ": " +
           widget.typeName() + "." + std::string(field) + "/" + std::to_string(i) + ": ";
}

}  // namespace

bool UiCall::integerArgument(int& out) const {
    // 3 passes, while 3.0 and "3" do not; on false, out keeps its old value.
    if (!argument || !argument->is_number_integer()) return false;
    out = argument->get<int>();
    return true;
}

// The argument is printed as JSON, so a text shows in quotes; without one the brackets stay empty.
std::string UiCall::describe() const {
    std::string s = targetPath + ": " + component + "." + method + "(";
    if (argument) s += argument->dump();
    return s + ")";
}

// Only the object is held by reference; type, method and component are looked up by name on each
// call. The returns use the comma operator: the message is set, then false is returned.
bool UiCall::invoke(std::string& error) const {
    Object* o = target.get();
    if (!o || o->destroyed()) return error = "object '" + targetPath + "' is gone", false;
    const ComponentType* t = Registry::instance().find(component);
    const MethodBinding* m = t ? t->method(method) : nullptr;
    if (!m) return error = "no method " + component + "." + method, false;
    Component* c = o->getComponent(component);
    if (!c) return error = "object '" + targetPath + "' has no " + component, false;
    // A method without an argument is handed a null Json.
    return m->call(*c, argument ? *argument : Json(), error);
}

// read() makes sure that the object, the type and the method exist, but not that this object
// carries the component. Calls whose target is gone are skipped and not counted.
int checkUiCalls(const std::vector<UiCall>& calls, const Component& widget,
                 std::string_view field) {
    int problems = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const UiCall& c = calls[i];
        Object* o = c.target.get();
        if (o && !o->getComponent(c.component)) {
            hostLog("ui", where(widget, field, i) + "object '" + c.targetPath + "' has no " +
                              c.component);
            ++problems;
        }
    }
    return problems;
}

void invokeUiCalls(const std::vector<UiCall>& calls, const Component& widget,
                   std::string_view field) {
    for (std::size_t i = 0; i < calls.size(); ++i) {
        std::string error;
        if (!calls[i].invoke(error))
            hostLog("ui", where(widget, field, i) + calls[i].describe() + ": " + error);
    }
}

// Fills a local call and moves it to out only at the end, so a failed read leaves out as it was.
// Most messages open with the offending key, as in "/method: ".
bool FieldCodec<UiCall>::read(UiCall& out, const Json& v, FieldContext& ctx, std::string& err) {
    if (!v.is_object()) return err = "expected " + kind(), false;
    // Unknown keys are refused first, so a misspelt "metod" is named itself rather than reported
    // as a missing method.
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& k = it.key();
        if (k != "object" && k != "component" && k != "method" && k != "argument")
            return err = "/" + k + ": unknown key of a call", false;
    }
    // A missing key, a value that is no text and an empty text all fail alike.
    auto text = [&](const char* key, std::string& dst) {
        auto it = v.find(key);
        if (it == v.end() || !it->is_string() || it->get<std::string>().empty()) {
            err = std::string("/") + key + ": expected a text";
            return false;
        }
        dst = it->get<std::string>();
        return true;
    };
    UiCall c;
    if (!text("object", c.targetPath) || !text("component", c.component) ||
        !text("method", c.method))
        return false;
    // Without a resolver in the context, no path is found and the read fails.
    Object* o = ctx.resolveObject ? ctx.resolveObject(c.targetPath) : nullptr;
    if (!o) return err = "/object: no object at path '" + c.targetPath + "'", false;
    c.target = o->ref();
    const ComponentType* t = Registry::instance().find(c.component);
    if (!t) return err = "/component: no component type '" + c.component + "'", false;
    const MethodBinding* m = t->method(c.method);
    if (!m) {
        err = "/method: " + c.component + " has no method '" + c.method + "' to call";
        return false;
    }
    auto arg = v.find("argument");
    // An explicit null counts as no argument: fine for a method that takes none, refused for one
    // that needs a value.
    const bool given = arg != v.end() && !arg->is_null();
    if (m->argumentKind.empty() && given)
        return err = "/argument: " + c.component + "." + c.method + " takes no argument", false;
    if (!m->argumentKind.empty()) {
        if (!given) {
            err = "/argument: " + c.component + "." + c.method + " needs an argument (" +
                  m->argumentKind + ")";
            return false;
        }
        if (!argumentFits(m->argumentKind, *arg))
            return err = "/argument: expected " + m->argumentKind, false;
        c.argument = std::make_shared<const Json>(*arg);
    }
    out = std::move(c);
    return true;
}

void FieldCodec<UiCall>::write(const UiCall& c, Json& out) {
    // While the target resolves, its present path is written; the text once read serves only after
    // that.
    out = Json{{"object", c.target ? c.target->path() : c.targetPath},
               {"component", c.component},
               {"method", c.method}};
    if (c.argument) out["argument"] = *c.argument;
}

// The assignment must come first, as it also overwrites the target with the source's; the
// reference codec then sets the target again using the clone map. The argument stays shared, which
// is harmless because it is const.
void FieldCodec<UiCall>::copy(UiCall& dst, const UiCall& src, const CloneMap& map) {
    dst = src;
    FieldCodec<Ref<Object>>::copy(dst.target, src.target, map);
}

}  // namespace host
