// The tap test the construction scenes share: on the frame mouse button 0 (or a finger) goes
// down, the first collider on the ray from a camera through the pointer, at any distance.
#pragma once

namespace host {
class Camera;
class Collider;
}  // namespace host

namespace construction {

// The collider hit by this frame's tap through `camera`, or null when there is no tap, no
// camera or nothing on the ray.
host::Collider* tappedCollider(const host::Camera* camera);

}  // namespace construction
