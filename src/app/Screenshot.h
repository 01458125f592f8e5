// Screenshots as PNG files: whole or not at all, so that a full disk or a failed write never
// leaves half an image at the path (nor spoils an earlier screenshot there).
#pragma once

#include <cstdint>
#include <string>

namespace app {

// `rgba` holds w x h pixels, top row first. False with a message when the image cannot be
// written whole; the folder must exist.
bool writeScreenshot(const std::string& path, const std::uint8_t* rgba, int w, int h,
                     std::string& error);

}  // namespace app
