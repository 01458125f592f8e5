// The registry of component types: each type's scene name, its scene-settable fields, its
// routines startable by name and its methods callable by name (buttons, messages, scripts).
// The scene loader, UI buttons, sendMessage and the scripted runner all go through it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "host/core/Component.h"
#include "host/core/FieldCodec.h"
#include "host/core/Routine.h"

namespace host {

class Behaviour;

struct FieldBinding {
    std::string name;
    std::string kind;  // what a scene file must give, e.g. "number", "list of object paths"
    std::function<bool(Component&, const Json&, FieldContext&, std::string& error)> set;
    std::function<void(const Component&, Json& out)> write;
    std::function<void(Component& dst, const Component& src, const CloneMap&)> copy;
    // Where the field sits in a component of the bound type: fault reports find the field's
    // name from the member itself.
    std::function<const void*(const Component&)> address;

    // The field's value as scene data writes it (needs the full JSON header).
    Json get(const Component& c) const;
};

struct MethodBinding {
    std::string name;
    std::string argumentKind;  // empty for no argument
    std::function<bool(Component&, const Json& argument, std::string& error)> call;
};

struct RoutineBinding {
    std::string name;
    std::function<Routine(Component&)> make;
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldBinding> fields;
    std::vector<MethodBinding> methods;
    std::vector<RoutineBinding> routines;

    const FieldBinding* field(std::string_view n) const;
    const MethodBinding* method(std::string_view n) const;
    const RoutineBinding* routine(std::string_view n) const;
    // The bound field of `c` (a component of this type) at `member`; null when none is.
    const FieldBinding* fieldAt(const Component& c, const void* member) const;
};

class Registry {
  public:
    static Registry& instance();
    void add(ComponentType type);
    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(std::type_index type) const;
    const ComponentType* typeOf(const Component& c) const { return find(typeid(c)); }
    std::vector<const ComponentType*> all() const;

  private:
    std::vector<std::unique_ptr<ComponentType>> types_;
    std::unordered_map<std::string, const ComponentType*> byName_;
    std::unordered_map<std::type_index, const ComponentType*> byType_;
};

// Collects the bindings of one component type; a type lists them in `static void bind(Binder&)`.
template <class T>
class Binder {
  public:
    explicit Binder(ComponentType& t) : type_(t) {}

    template <class F, class C>
    Binder& field(const char* name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldBinding b;
        b.name = name;
        b.kind = FieldCodec<F>::kind();
        b.set = [member](Component& c, const Json& v, FieldContext& ctx, std::string& err) {
            return FieldCodec<F>::read(static_cast<T&>(c).*member, v, ctx, err);
        };
        b.write = [member](const Component& c, Json& out) {
            FieldCodec<F>::write(static_cast<const T&>(c).*member, out);
        };
        b.copy = [member](Component& dst, const Component& src, const CloneMap& map) {
            FieldCodec<F>::copy(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member,
                                map);
        };
        b.address = [member](const Component& c) -> const void* {
            return &(static_cast<const T&>(c).*member);
        };
        type_.fields.push_back(std::move(b));
        return *this;
    }

    template <class C>
    Binder& method(const char* name, void (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        type_.methods.push_back({name, "", [fn](Component& c, const Json&, std::string&) {
                                     (static_cast<T&>(c).*fn)();
                                     return true;
                                 }});
        return *this;
    }

    template <class C, class A>
    Binder& method(const char* name, void (C::*fn)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        using Arg = std::remove_cvref_t<A>;
        type_.methods.push_back(
            {name, FieldCodec<Arg>::kind(), [fn](Component& c, const Json& v, std::string& err) {
                 Arg a{};
                 FieldContext none;
                 if (!FieldCodec<Arg>::read(a, v, none, err)) return false;
                 (static_cast<T&>(c).*fn)(a);
                 return true;
             }});
        return *this;
    }

    template <class C>
    Binder& routine(const char* name, Routine (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        type_.routines.push_back({name, [fn](Component& c) { return (static_cast<T&>(c).*fn)(); }});
        return *this;
    }

  private:
    ComponentType& type_;
};

template <class T>
concept HasBind = requires(Binder<T>& b) {
    T::bind(b);
};

template <class T>
bool registerComponent(const char* name) {
    ComponentType t;
    t.name = name;
    t.type = typeid(T);
    t.create = [] { return std::make_unique<T>(); };
    if constexpr (HasBind<T>) {
        Binder<T> b(t);
        T::bind(b);
    }
    Registry::instance().add(std::move(t));
    return true;
}

// Process-wide state (static fields of behaviours) that survives scene loads; tests reset it
// to a fresh process with resetProcessState().
void onProcessReset(std::function<void()> reset);
void resetProcessState();

}  // namespace host

#define HOST_CONCAT_INNER(a, b) a##b
#define HOST_CONCAT(a, b) HOST_CONCAT_INNER(a, b)
// Registers a component type under its scene name, once, at start-up. The flags are numbered by
// a counter, not the line: the sources of a unity build share one translation unit.
#define HOST_REGISTER_COMPONENT(Type, Name) \
    static const bool HOST_CONCAT(registered_, __COUNTER__) = ::host::registerComponent<Type>(Name)
// Registers how to put a type's static fields back to their first-launch values.
#define HOST_PROCESS_STATE(...)                          \
    static const bool HOST_CONCAT(reset_, __COUNTER__) = \
        (::host::onProcessReset([] { __VA_ARGS__; }), true)
