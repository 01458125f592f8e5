// A half-line from an origin along a direction: what ray casts and cameras exchange.
#pragma once

#include "host/core/Math.h"

namespace host {

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length when made by the runtime

    Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
    Vector3 getPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace host
