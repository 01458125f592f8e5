// The game in a browser page: the browser owns the frame loop and calls the game once a display
// refresh; the page's saves live in browser storage and are committed after each write; the
// browser's back button plays the phone's back key. Only the browser build has these.
#pragma once

#ifdef __EMSCRIPTEN__

#include <functional>

namespace app {

// Hands the frame loop to the browser: `frame` runs once a display refresh until it returns an
// exit status, then `done` gets the status and the page is told the game ended.
void runInBrowser(std::function<int()> frame, std::function<void(int)> done);

// Commits the saves folder to the browser's storage (one transaction: a reload during it keeps
// the old file or the new one).
void commitSaves();

// The render scale the page suggests: a phone's screen of 3 device pixels per page pixel has
// no need of the world drawn at 3x; the world is drawn at about 1.5 device pixels a page pixel.
float browserRenderScale();

}  // namespace app

#endif
