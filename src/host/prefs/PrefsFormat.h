// The text format of the preferences file, kept apart from the store so that it can be read and
// checked on its own. A file looks like this:
//
//     haulage-prefs 1
//     LevelOpen=4 #d58ec287
//     a\=b\tc=-1 #48e25442
//     myCash=500 #ecca52dc
//     end 3 #2983a958
//
// Entries are sorted by key bytes. Each line after the header ends in " #" and the CRC-32 (the
// zlib one, lowercase hex) of the text before it, so a damaged or half-written line is found
// without trusting the rest of the file; every line that passes its check is kept. The end line
// gives the number of entries, so a file cut short or missing a whole line is found too. In
// keys, '\' '=' and control bytes are escaped (\\ \= \n \r \t \xHH); other bytes, UTF-8
// included, are written as they are. A file edited elsewhere reads the same: a byte-order mark
// before the header, CRLF line ends and spaces or tabs at the end of a line are ignored.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace host::prefs_format {

using Entries = std::map<std::string, int, std::less<>>;

inline constexpr std::string_view kHeader = "haulage-prefs 1";

std::uint32_t crc32(std::string_view bytes);

std::string encode(const Entries& entries);

struct Decoded {
    Entries entries;      // every entry whose line passed its check
    std::string problem;  // the first damage found; empty for a clean file
    // The header names a later format version: the file was written by a newer game, which
    // an older one must not rewrite. Lines that pass their check are still read.
    bool laterFormat = false;
};

// Never fails: damage is described in `problem` and the valid lines are kept.
Decoded decode(std::string_view text);

}  // namespace host::prefs_format
