// Checks of the forms the service settings take, so that a build with a mistyped identifier
// says so at start-up.
#pragma once

#include <string_view>

namespace SettingForms {

bool anyText(std::string_view);
bool adUnitId(std::string_view text);  // "<publisher>/<ten digits>"
bool appId(std::string_view text);     // "<publisher>~<ten digits>"
bool packageName(std::string_view text);
bool webAddress(std::string_view text);
bool mailAddress(std::string_view text);

}  // namespace SettingForms
