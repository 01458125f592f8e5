// The runtime's vectors and rotations as Bullet's and back, for the physics library's sources.
#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

#include "host/core/Math.h"

namespace host::bullet_convert {

inline btVector3 bt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 hv(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion bt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion hq(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

}  // namespace host::bullet_convert
