// Where the game's resources (textures, sounds, fonts) are found: generated ones in the build
// tree, authored ones in the source tree, or a folder named by HAULAGE_ASSETS.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

// The roots searched, in order: $HAULAGE_ASSETS, <build>/assets, <source>/assets.
std::vector<std::string> resourceRoots();
// The full path of `relative` (e.g. "audio/click.wav") under the first root that has it;
// empty when none does.
std::string findResource(std::string_view relative);

}  // namespace host
