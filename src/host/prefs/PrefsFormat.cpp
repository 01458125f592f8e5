// Writing and reading the checked, line-based preferences text.
#include "host/prefs/PrefsFormat.h"

#include <array>
#include <charconv>
#include <optional>

namespace host::prefs_format {

namespace {

// Turns a map of integer preferences into lines that each carry their own CRC, and reads such text
// back, keeping the lines that survive damage. Writing escapes a key, appends its value and seals
// the line with a check; a final line holds the entry count. Reading goes the other way:
// LineReader cuts and trims lines, checkedContent verifies the check, and parseContent tells
// entries from the end line. Both directions must change together, since an escape or digit style
// known to only one of them makes lines unreadable.
constexpr std::string_view kMagic = "haulage-prefs ";
constexpr int kVersion = 1;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kEnd = "end ";
constexpr std::size_t kCheckSize = 10;  // " #" and eight hex digits
constexpr char kHex[] = "0123456789abcdef";

// Entry i is the CRC remainder of the single byte i, worked out at compile time in eight shifts.
// The polynomial is stored bit-reversed, so bits leave at the low end: 128 shifts down to 1 in
// seven steps, and the eighth yields 0xEDB88320 itself.
constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr auto kCrcTable = makeCrcTable();

// Gives -1 for capitals too, in step with kHex, so a check or \x escape written with A to F counts
// as damage.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

void appendEscapedKey(std::string& out, std::string_view key) {
    for (char ch : key) {
        // As a signed char, a UTF-8 byte of 0x80 or more would be negative, pass the test for less
        // than 0x20 and be escaped.
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '\\':
                out += "\\\\";
                break;
            // A bare '=' would end the key early in parseContent.
            case '=':
                out += "\\=";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    out += "\\x";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xf];
                } else {
                    out += ch;
                }
        }
    }
}

void appendCheckedLine(std::string& out, std::string_view content) {
    out += content;
    out += " #";
    const std::uint32_t crc = crc32(content);
    // Highest four bits first, leading zeros included: kCheckSize relies on there being exactly
    // eight digits.
    for (int shift = 28; shift >= 0; shift -= 4) out += kHex[(crc >> shift) & 0xf];
    out += '\n';
}

// The text before the check, if the check matches it.
std::optional<std::string_view> checkedContent(std::string_view line) {
    if (line.size() < kCheckSize) return std::nullopt;
    // Counted from the end, so a key may itself contain " #". For "end 3 #2983a958", 15
    // characters, this is 5 and the content is "end 3".
    const std::size_t at = line.size() - kCheckSize;
    if (line[at] != ' ' || line[at + 1] != '#') return std::nullopt;
    std::uint32_t stored = 0;
    for (std::size_t i = at + 2; i < line.size(); ++i) {
        const int d = hexDigit(line[i]);
        if (d < 0) return std::nullopt;
        stored = (stored << 4) | static_cast<std::uint32_t>(d);
    }
    const std::string_view content = line.substr(0, at);
    if (crc32(content) != stored) return std::nullopt;
    return content;
}

template <typename T>
bool parseNumber(std::string_view text, T& out) {
    // from_chars takes no leading space or plus sign and reports a value too large for T. Text
    // such as "12a" fails on the end test after `out` has become 12, so callers must ignore `out`
    // on false.
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

enum class LineKind { entry, end, bad };

// Splits "key=value" at the first unescaped '='; a line without one is the end line.
LineKind parseContent(std::string_view content, std::string& key, int& value) {
    key.clear();
    for (std::size_t i = 0; i < content.size(); ++i) {
        const char ch = content[i];
        if (ch == '=')
            return parseNumber(content.substr(i + 1), value) ? LineKind::entry : LineKind::bad;
        if (ch != '\\') {
            key += ch;
            continue;
        }
        // Moves on to the character after the backslash; a backslash that ends the content has
        // none.
        if (++i >= content.size()) return LineKind::bad;
        switch (content[i]) {
            case '\\':
                key += '\\';
                break;
            case '=':
                key += '=';
                break;
            case 'n':
                key += '\n';
                break;
            case 'r':
                key += '\r';
                break;
            case 't':
                key += '\t';
                break;
            case 'x': {
                // i stands on the 'x', so both digits must lie at i + 1 and i + 2 inside the
                // content.
                if (i + 2 >= content.size()) return LineKind::bad;
                const int hi = hexDigit(content[i + 1]);
                const int lo = hexDigit(content[i + 2]);
                if (hi < 0 || lo < 0) return LineKind::bad;
                key += static_cast<char>(hi * 16 + lo);
                i += 2;
                break;
            }
            default:
                return LineKind::bad;
        }
    }
    // Reached only without a bare '=', so an entry whose key is "end 3" is not taken for the end
    // line: its content "end 3=7" has already returned above.
    if (content.starts_with(kEnd) && parseNumber(content.substr(kEnd.size()), value) && value >= 0)
        return LineKind::end;
    return LineKind::bad;
}

class LineReader {
  public:
    explicit LineReader(std::string_view text) : text_(text) {}
    bool next(std::string_view& line) {
        if (pos_ >= text_.size()) return false;
        const std::size_t nl = text_.find('\n', pos_);
        const std::size_t stop = nl == std::string_view::npos ? text_.size() : nl;
        line = text_.substr(pos_, stop - pos_);
        // A written line ends in a hex digit, so trimming cannot eat into its content or check.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        // Without a final newline this becomes size + 1, and the next call stops. A newline at the
        // very end yields no extra empty line.
        pos_ = stop + 1;
        ++number_;
        return true;
    }
    int number() const { return number_; }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int number_ = 0;
};

}  // namespace

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes) c = kCrcTable[(c ^ static_cast<unsigned char>(ch)) & 0xff] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string encode(const Entries& entries) {
    std::string out;
    out.reserve(32 + entries.size() * 32);
    out += kHeader;
    out += '\n';
    std::string content;
    for (const auto& [key, value] : entries) {
        content.clear();
        appendEscapedKey(content, key);
        content += '=';
        content += std::to_string(value);
        appendCheckedLine(out, content);
    }
    // Map keys are unique, so the size equals the number of entry lines just written.
    appendCheckedLine(out, std::string(kEnd) + std::to_string(entries.size()));
    return out;
}

Decoded decode(std::string_view text) {
    Decoded d;
    // Only the first problem is kept; later calls leave it alone.
    auto note = [&d](std::string problem) {
        if (d.problem.empty()) d.problem = std::move(problem);
    };
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    LineReader reader(text);
    std::string_view line;
    if (!reader.next(line)) {
        d.problem = "the file is empty";
        return d;
    }
    if (line != kHeader) {
        int version = 0;
        if (!line.starts_with(kMagic) || !parseNumber(line.substr(kMagic.size()), version)) {
            d.problem = "not a preferences file (wrong header)";
            return d;
        }
        if (version <= kVersion) {
            d.problem = "unsupported format version " + std::to_string(version);
            return d;
        }
        // Reading goes on under this format's rules. The problem set here also hides any damage
        // noted further down.
        d.laterFormat = true;
        d.problem = "written in format " + std::to_string(version) + " by a later version";
    }
    long long entryLines = 0;
    // -1 stands for no end line yet; it cannot clash with a real count, as parseContent refuses
    // negative ones.
    int endCount = -1;
    std::string key;
    int value = 0;
    while (reader.next(line)) {
        const std::string where = "line " + std::to_string(reader.number()) + ": ";
        if (endCount >= 0) {
            note(where + "text after the end line");
            break;
        }
        const auto content = checkedContent(line);
        if (!content) {
            note(where + "check does not match");
            continue;
        }
        switch (parseContent(*content, key, value)) {
            case LineKind::entry:
                // The last line for a repeated key wins. entryLines counts lines, not keys, so two
                // lines with the same key agree with "end 2" although one entry remains.
                d.entries.insert_or_assign(key, value);
                ++entryLines;
                break;
            case LineKind::end:
                endCount = value;
                break;
            case LineKind::bad:
                note(where + "not an entry");
                break;
        }
    }
    if (endCount < 0)
        note("the end line is missing (file cut short)");
    else if (endCount != entryLines)
        note("the end line counts " + std::to_string(endCount) + " entries, the file holds " +
             std::to_string(entryLines));
    return d;
}

}  // namespace host::prefs_format
