// Loading of the GL entry points through SDL, and the check that the context can run our
// shaders.
#include "host/render/gl/GlApi.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

namespace host::gl {

// Resolves each function in the list through SDL, then reads the context's version string and
// accepts OpenGL ES from 3.0 or desktop OpenGL from 3.3. The lookups have to come first, because
// GetString is itself one of the loaded pointers. On failure `error` holds the reason and `api`
// may be left partly filled.
bool loadApi(Api& api, std::string& error) {
    if (!SDL_GL_GetCurrentContext()) {
        error = "no OpenGL context is current";
        return false;
    }
#define HAULAGE_GL_LOAD(type, name)                                       \
    api.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!api.name) {                                                      \
        error = "the OpenGL driver has no gl" #name;                      \
        return false;                                                     \
    }
    HAULAGE_GL_FUNCTIONS(HAULAGE_GL_LOAD)
#undef HAULAGE_GL_LOAD
    const char* version = reinterpret_cast<const char*>(api.GetString(GL_VERSION));
    if (!version) {
        error = "the OpenGL context reports no version";
        return false;
    }
    api.es = std::strstr(version, "OpenGL ES") != nullptr;
    // Version strings: "4.5 (Core Profile) Mesa ..." or "OpenGL ES 3.2 Mesa ...".
    const char* digits = version;
    while (*digits && (*digits < '0' || *digits > '9')) ++digits;
    // With "4.5 (Core Profile)" atoi stops at the dot, giving major 4, and the text after the dot
    // gives minor 5. A string without digits gives 0 for both and is refused below.
    const int major = std::atoi(digits);
    const int minor =
        *digits && std::strchr(digits, '.') ? std::atoi(std::strchr(digits, '.') + 1) : 0;
    const bool enough = api.es ? major >= 3 : (major > 3 || (major == 3 && minor >= 3));
    if (!enough) {
        error = std::string("OpenGL ") + (api.es ? "ES 3.0" : "3.3") +
                " is needed, the context is " + version;
        return false;
    }
    return true;
}

}  // namespace host::gl
