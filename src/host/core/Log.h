// The developer log: one sink for every line the game and the runtime write.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class Log {
  public:
    static Log& instance();

    void write(std::string line);
    // The same for a line put together in the caller's buffer: a string is made of it only
    // where the line is kept or handed to the sink.
    void writeText(std::string_view line);
    // Lines written since the current scene started (for checks and tests).
    const std::vector<std::string>& sinceSceneStart() const { return sinceScene_; }
    bool contains(std::string_view line) const;
    void sceneStarted() { sinceScene_.clear(); }
    // Whether lines are kept for the checks above. A windowed run with no script turns this off,
    // so an hour of play does not pile up every per-frame line in memory.
    void setKeepLines(bool keep) {
        keep_ = keep;
        if (!keep) sinceScene_.clear();
    }

    // Where lines go besides the memory above; by default nowhere.
    using Sink = std::function<void(std::uint64_t frame, const std::string& line)>;
    void setSink(Sink sink) { sink_ = std::move(sink); }

  private:
    std::vector<std::string> sinceScene_;
    Sink sink_;
    bool keep_ = true;
};

// A float as the game's log lines write it: the shortest text that reads back as the same
// float ("0", "12.5", "0.6949995").
std::string floatText(float value);
// The same text written into [first, last); returns its end (`first` when it does not fit).
char* writeFloatText(char* first, char* last, float value);

// A line of the game's own developer log (the exact text the behaviour writes).
inline void debugLog(std::string line) {
    Log::instance().write(std::move(line));
}
// A runtime line, tagged with its module: "scene: level3.json: ...".
inline void hostLog(std::string_view module, std::string_view text) {
    Log::instance().write(std::string(module) + ": " + std::string(text));
}

}  // namespace host
