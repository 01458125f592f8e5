// Reading a whole input file with bounds: only a regular file is read, and only up to a size
// limit, so that a device, a FIFO or a folder named by mistake is refused at once instead of
// hanging the game or filling its memory.
#pragma once

#include <cstddef>
#include <string>

namespace host {

enum class InputFileStatus { ok, missing, notRegular, tooLarge, failed };

struct InputFile {
    InputFileStatus status = InputFileStatus::failed;
    std::string text;   // the whole file when ok
    std::string error;  // why it was not read, for a message ("not a regular file", ...)
    bool ok() const { return status == InputFileStatus::ok; }
};

// A missing file (or a path through a plain file) is `missing`; a file of more than `limit`
// bytes is `tooLarge` and none of it is kept.
InputFile readInputFile(const std::string& path, std::size_t limit);

}  // namespace host
