// The settings file of the build: one JSON object of texts. Problems are reported with the
// "services" tag; nothing here stops the game.
#include "services/ServiceSettings.h"

#include <cstdlib>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/core/InputFile.h"
#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/scene/SceneManager.h"
#include "services/AdNetwork.h"
#include "services/AdNetworkID_Android.h"
#include "services/SettingForms.h"

namespace ServiceSettings {

namespace {

// Fills the static setting fields from one JSON file, driven by a table whose rows pair a key with
// the field it fills, a form check and the wording reported when that check fails. ensureLoaded()
// finds the file with locate() and passes it to load(), which empties the fields, parses the text
// and hands the object to readObject(). The loaded flag is set on failure too, so a bad file is
// not read again by later service calls until reset() clears the flag.
struct Setting {
    const char* key;
    std::string* value;
    bool (*wellFormed)(std::string_view);
    const char* form;
};

// The list is built at the first call, so it does not depend on the order in which source files
// are initialised. Clearing, reading and the unknown-key check walk this same list, so a new
// setting needs one row here. The anyText rows have an empty form because that check never fails
// and the wording is never printed.
const std::vector<Setting>& settings() {
    static const std::vector<Setting> list = {
        {"AD_MOB_ID", &AdNetworkID_Android::AD_MOB_ID, SettingForms::adUnitId,
         "a publisher number, '/', a ten-digit unit number"},
        {"AD_MOB_INTERSTITIAL_ID", &AdNetworkID_Android::AD_MOB_INTERSTITIAL_ID,
         SettingForms::adUnitId, "a publisher number, '/', a ten-digit unit number"},
        {"appId", &AdNetworkID_Android::appId, SettingForms::appId,
         "a publisher number, '~', a ten-digit number"},
        {"PACKAGE_NAME", &AdNetworkID_Android::PACKAGE_NAME, SettingForms::packageName,
         "a reverse-domain name such as com.example.game"},
        {"MORE_APPS_URL", &AdNetworkID_Android::MORE_APPS_URL, SettingForms::webAddress,
         "an http or https address"},
        {"EMAIL_VERSION", &AdNetworkID_Android::EMAIL_VERSION, SettingForms::anyText, ""},
        {"EMAIL_SUBJECT", &AdNetwork::EMAIL_SUBJECT, SettingForms::anyText, ""},
        {"EMAIL_ID", &AdNetwork::EMAIL_ID, SettingForms::mailAddress, "a mail address"},
        {"STORE_URL", &AdNetwork::STORE_URL, SettingForms::webAddress, "an http or https address"},
    };
    return list;
}

bool loaded = false;

void report(const std::string& text) {
    host::hostLog("services", text);
}

void clearAll() {
    for (const Setting& s : settings()) s.value->clear();
}

// Expects an object and fields that are already cleared: a missing or rejected key writes nothing,
// so an old value would otherwise survive. Each setting is judged alone, and one bad entry does
// not stop the rest.
void readObject(const std::string& name, const nlohmann::json& root) {
    for (const Setting& s : settings()) {
        auto it = root.find(s.key);
        if (it == root.end()) {
            report(name + ": /" + s.key + ": missing; it stays empty");
            continue;
        }
        // get<std::string>() throws on any other JSON type, such as the number 5, and load()
        // catches only parse errors.
        if (!it->is_string()) {
            report(name + ": /" + s.key + ": expected a text; it stays empty");
            continue;
        }
        const std::string value = it->get<std::string>();
        if (!s.wellFormed(value)) {
            report(name + ": /" + s.key + ": \"" + value + "\" is not " + s.form +
                   "; it stays empty");
            continue;
        }
        *s.value = value;
    }
    // The second pass goes from the file to the table and so catches misspelt keys: "PACKAGE_NAM"
    // is reported here as unknown, after the first pass reported "PACKAGE_NAME" as missing.
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.key().rfind("//", 0) == 0) continue;  // a comment
        bool known = false;
        for (const Setting& s : settings()) known = known || it.key() == s.key;
        if (!known) report(name + ": /" + it.key() + ": unknown setting; ignored");
    }
}

}  // namespace

bool load(const std::filesystem::path& file) {
    loaded = true;
    // Clearing before the read means that a failed reload leaves empty settings, not those of the
    // previous file.
    clearAll();
    const std::string name = file.string();
    const host::InputFile in = host::readInputFile(name, kFileLimit);
    if (!in.ok()) {
        report(name + ": cannot be read (" + in.error +
               "); the ad, store and mail settings are empty");
        return false;
    }
    // The reader would stop at a NUL byte and take the text before it for the whole file.
    if (in.text.find('\0') != std::string::npos) {
        report(name +
               ": /: malformed JSON (a NUL byte in the text); the ad, store and mail "
               "settings are empty");
        return false;
    }
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(in.text);
    } catch (const nlohmann::json::parse_error& e) {
        report(name + ": /: malformed JSON (" + e.what() +
               "); the ad, store and mail settings are empty");
        return false;
    }
    // Valid JSON may also be an array or a single value, on which the key() calls in readObject()
    // would throw.
    if (!root.is_object()) {
        report(name +
               ": /: expected an object of settings; the ad, store and mail settings "
               "are empty");
        return false;
    }
    readObject(name, root);
    return true;
}

std::filesystem::path locate() {
    std::error_code ec;
    // The path from the environment is returned without checking that it exists, so a wrong one is
    // reported by load() under its own name and no other candidate is tried. An empty variable
    // counts as unset.
    if (const char* env = std::getenv("HAULAGE_SETTINGS"); env && *env) return env;
    const std::filesystem::path& ladderDir = host::scenes().ladder().directory();
    // Without the empty() test, an empty ladder directory would turn this into a lookup in the
    // working directory. The error_code overload returns false on a file system error where the
    // other would throw.
    if (!ladderDir.empty() && std::filesystem::is_regular_file(ladderDir / "settings.json", ec))
        return ladderDir / "settings.json";
    std::filesystem::path source =
        std::filesystem::path(HAULAGE_SOURCE_DIR) / "scenes" / "settings.json";
    if (std::filesystem::is_regular_file(source, ec)) return source;
    return {};
}

void ensureLoaded() {
    if (loaded) return;
    std::filesystem::path file = locate();
    if (file.empty()) {
        // load() is not reached on this path, so the flag and the clearing are handled here;
        // without the flag every service call would search and report again.
        loaded = true;
        clearAll();
        report(
            "no settings.json (set HAULAGE_SETTINGS, or put one next to the scene ladder); "
            "the ad, store and mail settings are empty");
        return;
    }
    load(file);
}

void reset() {
    loaded = false;
    clearAll();
}

}  // namespace ServiceSettings

HOST_PROCESS_STATE(ServiceSettings::reset());
