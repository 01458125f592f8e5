// Crash-safe replacement of small files, for the preferences store, and what may be replaced.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace host::atomic_file {

// The file that `path` names once its symbolic links are followed (relative links from the
// link's folder), so that a write lands in the file the link points to and keeps the link.
// Empty, with `error` set, for a chain of links that does not end.
std::string followLinks(const std::string& path, std::string& error);

// Why `path` must not be read or replaced as a store: a device, FIFO, socket or folder stands
// there. Empty when it is a regular file or nothing.
std::string refusalOf(const std::string& path);

// Replaces `path` with `data` so that a crash at any moment leaves either the old or the new
// file: writes PATH.tmp in the same folder, syncs it, renames it over PATH, syncs the folder.
// Creates missing folders. Only a regular file (or nothing) is replaced, and the new file keeps
// the old one's permission bits. Returns an empty string on success, else what went wrong.
std::string replace(const std::string& path, std::string_view data);

// Failure injection for tests: called before each step of replace(); a nonzero errno makes that
// step fail as the system call would (a failing write stores half the data first, as a full
// disk does). Empty by default and after a process reset.
enum class Step { create, write, sync, rename };
using FaultHook = std::function<int(Step)>;
void setFaultHook(FaultHook hook);

}  // namespace host::atomic_file
