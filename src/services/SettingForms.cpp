// Form checks of the service settings.
#include "services/SettingForms.h"

#include <algorithm>
#include <cctype>

namespace SettingForms {

namespace {

// Judges the service settings by shape alone, so a well-formed but wrong identifier still passes.
// The two ad identifier checks share publisherAndNumber() and differ only in the separator.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A publisher part, the separator, and exactly ten digits.
bool publisherAndNumber(std::string_view text, char separator) {
    const auto at = text.rfind(separator);
    // "pub/1234567890" has its separator at 3 and ten digits after it, so it passes; "/1234567890"
    // fails because the publisher part is empty.
    if (at == std::string_view::npos || at == 0) return false;
    std::string_view number = text.substr(at + 1);
    return number.size() == 10 && std::all_of(number.begin(), number.end(), isDigit);
}

}  // namespace

bool anyText(std::string_view) {
    return true;
}

bool adUnitId(std::string_view text) {
    return publisherAndNumber(text, '/');
}

bool appId(std::string_view text) {
    return publisherAndNumber(text, '~');
}

bool packageName(std::string_view text) {
    if (text.empty() || text.front() == '.' || text.back() == '.') return false;
    // At least one dot and no empty part: "com.example" passes, "game" and "com..game" do not.
    if (text.find('.') == std::string_view::npos || text.find("..") != std::string_view::npos)
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        // isalnum() is undefined for negative values, which a plain char can hold, hence the cast.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_';
    });
}

bool webAddress(std::string_view text) {
    // A scheme with nothing after it is refused by the size test.
    for (std::string_view scheme : {"https://", "http://"})
        if (text.substr(0, scheme.size()) == scheme && text.size() > scheme.size()) return true;
    return false;
}

bool mailAddress(std::string_view text) {
    const auto at = text.find('@');
    // Exactly one '@' with text on both sides: in "a@b" it is at 1 and 2 < 3 holds, while in "a@"
    // 2 < 2 fails.
    return at != std::string_view::npos && at > 0 && at + 1 < text.size() &&
           text.find('@', at + 1) == std::string_view::npos;
}

}  // namespace SettingForms
