// What each script line does to the running game: input, pokes and checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/Script.h"

namespace app {

struct PendingRelease {
    std::uint64_t frame;
    int touchId;
    float x, y;
};

class ScriptActions {
public:
    explicit ScriptActions(std::string scriptName) : scriptName_(std::move(scriptName)) {}

    // Input that a line scheduled for this frame (a tap's release).
    void beginFrame(std::uint64_t frame);
    // Applies one line; a failed check or a line that cannot act is recorded and printed.
    void apply(const ScriptLine& line);

    int failures() const { return failures_; }

private:
    void fail(const ScriptLine& line, const std::string& message);
    void input(const ScriptLine& line);
    void poke(const ScriptLine& line);
    void check(const ScriptLine& line);

    std::string scriptName_;
    std::vector<PendingRelease> releases_;
    int nextTapId_ = 1000;
    int failures_ = 0;
};

}  // namespace app
