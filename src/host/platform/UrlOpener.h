// Opening a web or mail address outside the game. Only http, https and mailto addresses are
// handed on, and the desktop's opener gets the address as one argument of its own: no shell
// ever reads it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

// An http or https address with a host, or a mailto address with a recipient part; no spaces
// or control characters.
bool isOpenableUrl(std::string_view url);

// The program and arguments that open `url` on a desktop: {"xdg-open", url}.
std::vector<std::string> urlOpenerCommand(std::string_view url);

// Starts argv[0] (found through PATH) with `argv`, detached from the game: not waited for,
// leaves no zombie and inherits no descriptor but stdout and stderr. False when it could not
// be started.
bool spawnDetached(const std::vector<std::string>& argv);

}  // namespace host
