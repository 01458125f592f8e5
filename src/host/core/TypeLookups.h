// Answers to "which of these is a T?", kept by the address of T's type information, for
// lookups asked every frame of the same few types. Whoever owns the answers clears them when
// what they were found among changes.
#pragma once

#include <typeinfo>
#include <vector>

namespace host {

template <class Base>
class TypeLookups {
  public:
    // The kept answer for T, or `find()`'s (a T*, possibly null), kept from now on.
    template <class T, class Find>
    T* get(Find find) const {
        return getKeyed<T, T>(find);
    }
    // The same, kept under `Key`'s type: a second answer about T has a key of its own.
    template <class Key, class T, class Find>
    T* getKeyed(Find find) const {
        const std::type_info* type = &typeid(Key);
        for (const Entry& e : entries_)
            if (e.type == type) return static_cast<T*>(e.found);
        T* found = find();
        entries_.push_back({type, found});
        return found;
    }
    void clear() { entries_.clear(); }

  private:
    struct Entry {
        const std::type_info* type;
        Base* found;
    };
    mutable std::vector<Entry> entries_;
};

}  // namespace host
