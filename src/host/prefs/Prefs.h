// The persistent preferences: 32-bit integers under string keys, kept in one small file and
// written (atomically) only at the end of a frame that changed one. Headless runs keep them in
// memory only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/prefs/PrefsFormat.h"

namespace host {

class Prefs {
  public:
    int getInt(std::string_view key, int defaultValue = 0) const;
    // Storing the value a key already holds is no change: it does not cause a write.
    void setInt(std::string_view key, int value);
    bool hasKey(std::string_view key) const;

    // Changed since the last write (or the file read was damaged and needs rewriting).
    bool dirty() const { return dirty_; }
    // Writes the file if dirty; called by the frame loop at the end of each frame. A failed
    // write is reported once and retried at the next flush. A store whose file is held (see
    // useFile) settles its changes in memory.
    void flush();
    // Files written so far; a front end whose storage needs its own commit (the browser's)
    // watches it.
    std::uint64_t writes() const { return writes_; }

    // Replaces the contents with what `path` holds (missing file: empty) and makes later
    // flushes go there; a symbolic link is followed now, and its target is what is written.
    // Unflushed changes are dropped. An empty path means useMemory().
    //
    // A device, FIFO, socket or folder at the path is refused: the store is then an empty
    // in-memory one and the reason is returned (not logged: the caller says it once, in its
    // own terms). Otherwise returns an empty string. A file that cannot be read, or that a later
    // version of the game wrote, is reported and held: what it gave is kept in memory for the
    // run and the file is never written over.
    std::string useFile(std::string path);
    // An empty store that never touches the disk.
    void useMemory();
    // The file in use; empty for an in-memory store.
    const std::string& file() const { return path_; }
    // The file is kept as it is whatever changes (unreadable, or written by a later version).
    bool held() const { return held_; }
    // Empties the store in memory; the file is left as it is until the next change is flushed.
    void clear() { values_.clear(); }

    // $XDG_DATA_HOME/haulage/prefs.txt, else $HOME/.local/share/haulage/prefs.txt; empty when
    // neither is set.
    static std::string defaultPath();

  private:
    prefs_format::Entries values_;
    std::string path_;
    bool dirty_ = false;
    bool held_ = false;
    bool writeFailing_ = false;  // the failure has been reported; quiet until a write succeeds
    std::uint64_t writes_ = 0;
};

// The process's store.
Prefs& prefs();

}  // namespace host
