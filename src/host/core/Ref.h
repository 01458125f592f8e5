// Weak references to scene objects and components: they read as null once the object is gone.
#pragma once

#include <memory>

namespace host {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(std::weak_ptr<T> p) : ptr_(std::move(p)), raw_(ptr_.lock().get()) {}
    template <class U>
    Ref(const Ref<U>& o) : ptr_(o.weak()), raw_(o.get()) {}

    // The scene keeps the object alive until the end of the frame it is destroyed in, so the
    // raw pointer stays valid for the rest of the caller's frame. While the owner lives the
    // pointer kept is the one it was made from; asking whether it lives takes no lock.
    T* get() const { return ptr_.expired() ? nullptr : raw_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    const std::weak_ptr<T>& weak() const { return ptr_; }
    void reset() {
        ptr_.reset();
        raw_ = nullptr;
    }

private:
    std::weak_ptr<T> ptr_;
    T* raw_ = nullptr;
};

}  // namespace host
