// What each of the physics library's collision objects stands for in the scene (its user
// pointer points at one of these). Shared by the physics backend's source files.
#pragma once

namespace host {

namespace physics_detail {

struct BodyRec;  // the backend's record of a Rigidbody

enum class Kind { Static, Trigger, Body, Controller };

struct Handle {
    Kind kind = Kind::Static;
    int colliderId = 0;       // standalone objects: their collider
    BodyRec* body = nullptr;  // Body: the body; Trigger: the body it rides with, if any
};

}  // namespace physics_detail

}  // namespace host
