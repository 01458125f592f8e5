// The Android Java bridge as the game uses it: a class by its fully qualified name, a static
// method of it that returns an object, and methods of that object called with strings. Where
// there is no Java the calls are only recorded and the handles do nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

// An object handle returned by a static call; copyable, kept in behaviour fields.
class JavaObject {
  public:
    JavaObject() = default;  // null
    JavaObject(std::string className, std::uint64_t handle, std::uint64_t owner)
        : className_(std::move(className)), handle_(handle), owner_(owner) {}

    bool isNull() const { return handle_ == 0; }
    const std::string& className() const { return className_; }
    std::uint64_t handle() const { return handle_; }
    std::uint64_t owner() const { return owner_; }

    // Calls an instance method; the result is not used.
    void call(std::string_view method, const std::vector<std::string>& args = {}) const;

  private:
    std::string className_;
    std::uint64_t handle_ = 0;
    std::uint64_t owner_ = 0;  // serial of the back end that made it
};

class JavaClass {
  public:
    JavaClass() = default;
    explicit JavaClass(std::string className);

    const std::string& className() const { return className_; }
    // Calls a static method that returns an object (null when the call fails).
    JavaObject callStatic(std::string_view method) const;

  private:
    std::string className_;
};

}  // namespace host
