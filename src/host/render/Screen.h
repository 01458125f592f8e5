// The size of the screen in pixels, as the front end reports it through the input snapshot.
#pragma once

#include "host/input/Input.h"

namespace host {

struct Screen {
    static int width() { return input().screenWidth(); }
    static int height() { return input().screenHeight(); }
};

}  // namespace host
