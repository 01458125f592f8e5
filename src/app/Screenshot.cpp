// The PNG encoded in memory, then written beside the path and renamed over it.
#include "app/Screenshot.h"

#include <filesystem>

#include "host/prefs/AtomicFile.h"
#include "host/render/Image.h"

namespace app {

// Encodes the pixels, makes sure the target folder exists, and hands the bytes over in one call.
// Each failure leaves a message in error.
bool writeScreenshot(const std::string& path, const std::uint8_t* rgba, int w, int h,
                     std::string& error) {
    const std::vector<std::uint8_t> png = host::encodePng(rgba, w, h);
    if (png.empty()) {
        error = "no image to write (" + std::to_string(w) + " x " + std::to_string(h) + ")";
        return false;
    }
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare name such as "shot.png" has an empty parent path, which is no directory; "." stands
    // for the current one.
    if (folder.empty()) folder = ".";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        error = "no folder " + folder.string();
        return false;
    }
    // An empty message means success.
    error = host::atomic_file::replace(
        path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    return error.empty();
}

}  // namespace app
