// The GL calls of one frame written down as the renderer made them, with the data they pointed
// at, so that the frame can be issued again by a bare loop of GL calls (the render benchmark
// compares the two). Needs the context the calls were made in to be current when replayed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host::gl {

struct Api;

class CallLog {
  public:
    CallLog();
    ~CallLog();
    CallLog(const CallLog&) = delete;
    CallLog& operator=(const CallLog&) = delete;

    // Issues every call again, in order, straight to the driver.
    void replay() const;
    std::size_t calls() const;
    // Empty when the frame can be replayed; otherwise the call that cannot be (one that makes
    // or fills GL objects, such as a texture's first upload, outside a steady frame).
    const std::string& problem() const;

    // For the renderer: `api` becomes a copy of `real` whose every call also writes itself
    // down here; `stop` ends the recording.
    void start(const Api& real, Api& api);
    void stop();

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace host::gl
