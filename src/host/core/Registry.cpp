// The component type registry and the process-state reset list.
#include "host/core/Registry.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/core/SceneFault.h"

namespace host {

// The first match wins. The result points into the vector, so it holds only while that list is not
// changed.
template <class B>
static const B* findByName(const std::vector<B>& list, std::string_view n) {
    for (const B& b : list)
        if (b.name == n) return &b;
    return nullptr;
}

const FieldBinding* ComponentType::field(std::string_view n) const {
    return findByName(fields, n);
}
const MethodBinding* ComponentType::method(std::string_view n) const {
    return findByName(methods, n);
}
const RoutineBinding* ComponentType::routine(std::string_view n) const {
    return findByName(routines, n);
}

// Matches by address, so `member` must be the start of a bound field inside `c` itself. The
// address functions cast `c` to the bound type without a check.
const FieldBinding* ComponentType::fieldAt(const Component& c, const void* member) const {
    for (const FieldBinding& f : fields)
        if (f.address(c) == member) return &f;
    return nullptr;
}

Json FieldBinding::get(const Component& c) const {
    Json out;
    write(c, out);
    return out;
}

// Returns a reference, so the fallback "?" is a static that outlives the call.
const std::string& boundFieldName(const Component& c, const void* member) {
    static const std::string unknown = "?";
    const ComponentType* t = Registry::instance().typeOf(c);
    const FieldBinding* f = t ? t->fieldAt(c, member) : nullptr;
    return f ? f->name : unknown;
}

Registry& Registry::instance() {
    static Registry r;
    return r;
}

// types_ owns each entry on the heap, so the raw pointers in both maps stay valid when the vector
// grows. A clash of either the name or the C++ type drops the new entry.
void Registry::add(ComponentType type) {
    auto owned = std::make_unique<ComponentType>(std::move(type));
    const ComponentType* t = owned.get();
    if (byName_.count(t->name) || byType_.count(t->type)) return;  // registered twice: keep first
    byName_[t->name] = t;
    byType_[t->type] = t;
    types_.push_back(std::move(owned));
}

const ComponentType* Registry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

// Matches the exact type: a class derived from a registered one is not found through its base.
const ComponentType* Registry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// Sorted by name because registration order follows static initialisation, whose order across
// source files is not fixed.
std::vector<const ComponentType*> Registry::all() const {
    std::vector<const ComponentType*> out;
    for (auto& t : types_) out.push_back(t.get());
    std::sort(out.begin(), out.end(),
              [](const ComponentType* a, const ComponentType* b) { return a->name < b->name; });
    return out;
}

std::string componentTypeName(std::type_index type) {
    const ComponentType* t = Registry::instance().find(type);
    return t ? t->name : std::string("component");
}

// A component's place in its object's list is its identity across the clone: the one at index 2
// maps to index 2 of the copied object. Null when the object was not cloned or the copy's list is
// too short.
Component* remapComponent(const Component* c, const CloneMap& map) {
    auto it = map.find(&c->object());
    if (it == map.end()) return nullptr;
    const auto& src = c->object().components();
    for (std::size_t i = 0; i < src.size(); ++i)
        if (src[i].get() == c && i < it->second->components().size())
            return it->second->components()[i].get();
    return nullptr;
}

// A function-local static, built on first use, because static initialisers in other files add to
// it before main.
static std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> list;
    return list;
}

void onProcessReset(std::function<void()> reset) {
    resets().push_back(std::move(reset));
}

// Runs in registration order. A reset must not call onProcessReset(), since growing the list would
// invalidate this loop.
void resetProcessState() {
    for (auto& r : resets()) r();
}

}  // namespace host
