// Whole-file reads and crash-safe replacement of small files, for the preferences store.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace host::atomic_file {

enum class ReadResult { ok, missing, failed };

// Reads at most `limit` bytes; a longer file comes back cut at the limit.
ReadResult readAll(const std::string& path, std::string& out, std::string& error,
                   std::size_t limit);

// Replaces `path` with `data` so that a crash at any moment leaves either the old or the new
// file: writes PATH.tmp in the same folder, syncs it, renames it over PATH, syncs the folder.
// Creates missing folders. Returns an empty string on success, else what went wrong.
std::string replace(const std::string& path, std::string_view data);

// Failure injection for tests: called before each step of replace(); a nonzero errno makes that
// step fail as the system call would (a failing write stores half the data first, as a full
// disk does). Empty by default and after a process reset.
enum class Step { create, write, sync, rename };
using FaultHook = std::function<int(Step)>;
void setFaultHook(FaultHook hook);

}  // namespace host::atomic_file
