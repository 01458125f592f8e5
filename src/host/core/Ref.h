// Weak references to scene objects and components: they read as null once the object is gone.
#pragma once

#include <memory>

namespace host {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(std::weak_ptr<T> p) : ptr_(std::move(p)) {}
    template <class U>
    Ref(const Ref<U>& o) : ptr_(o.weak()) {}

    // The scene keeps the object alive until the end of the frame it is destroyed in, so the
    // raw pointer stays valid for the rest of the caller's frame.
    T* get() const { return ptr_.lock().get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    const std::weak_ptr<T>& weak() const { return ptr_; }
    void reset() { ptr_.reset(); }

private:
    std::weak_ptr<T> ptr_;
};

}  // namespace host
