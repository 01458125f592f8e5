// A JSON reader that builds the document through the SAX interface, so that every error has
// a position and duplicate keys can be caught with the pointer of their object.
#include "host/scene/JsonSource.h"

#include <algorithm>
#include <vector>

#include "host/core/InputFile.h"

namespace host {

namespace {

// A level is some tens of kilobytes; a scene file past this is not one.
constexpr std::size_t kSceneFileLimit = 32u << 20;

class DomBuilder {
  public:
    DomBuilder(Json& root, const std::string& file, ProblemList& problems)
        : root_(root), file_(file), problems_(problems) {}

    bool null() { return put(Json()); }
    bool boolean(bool v) { return put(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return put(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return put(Json(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return put(Json(v)); }
    bool string(Json::string_t& v) { return put(Json(std::move(v))); }
    bool binary(Json::binary_t&) { return put(Json()); }

    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(Json::string_t& k) {
        Json& top = *stack_.back();
        if (top.contains(k) && !problems_.full())
            problems_.add(file_, pointerAppend(pointerHere(), k),
                          "the key '" + k + "' is given twice in this object; give it once");
        key_ = std::move(k);
        return true;
    }

    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& ex) {
        // The position is the 1-based offset of the faulty character; a number too large is
        // reported at its end, so move back to its start.
        errorAt = position;
        if (ex.id == 406 && !lastToken.empty() && position >= lastToken.size())
            errorAt = position - lastToken.size() + 1;
        errorText = ex.what();
        return false;
    }

    std::size_t errorAt = 0;  // 1-based offset of the faulty character
    std::string errorText;

  private:
    // Inserts a value where the parser stands; returns where it now lives. `token` gets the
    // key or index it sits under.
    Json* insert(Json&& v, std::string* token) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Json& top = *stack_.back();
        if (top.is_object()) {
            if (token) *token = key_;
            Json& slot = top[key_];
            slot = std::move(v);
            return &slot;
        }
        if (token) *token = std::to_string(top.size());
        top.push_back(std::move(v));
        return &top.back();
    }
    bool put(Json&& v) {
        insert(std::move(v), nullptr);
        return true;
    }
    bool open(Json&& container) {
        std::string token;
        Json* at = insert(std::move(container), &token);
        stack_.push_back(at);
        tokens_.push_back(std::move(token));
        return true;
    }
    bool close() {
        stack_.pop_back();
        tokens_.pop_back();
        return true;
    }
    // Built only when needed: keeping whole pointers per level costs the square of the depth.
    std::string pointerHere() const {
        std::string p;
        for (std::size_t i = 1; i < tokens_.size(); ++i) p = pointerAppend(p, tokens_[i]);
        return p;
    }

    Json& root_;
    const std::string& file_;
    ProblemList& problems_;
    std::vector<Json*> stack_;
    std::vector<std::string> tokens_;  // per open container, the key or index it sits under
    std::string key_;
};

// "[json.exception.parse_error.101] parse error at line 3, column 4: syntax error ..." ->
// "syntax error ..."
std::string reasonOf(const std::string& what) {
    std::string r = what;
    if (!r.empty() && r.front() == '[') {
        std::size_t close = r.find("] ");
        if (close != std::string::npos) r = r.substr(close + 2);
    }
    if (r.rfind("parse error", 0) == 0) {
        std::size_t colon = r.find(": ");
        if (colon != std::string::npos) r = r.substr(colon + 2);
    }
    return r;
}

}  // namespace

namespace {

// "malformed JSON at line L, column C: reason", for the character at 0-based `offset`.
void reportMalformed(std::string_view text, std::size_t offset, const std::string& display,
                     const std::string& reason, ProblemList& problems) {
    const std::size_t start = std::min(offset, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < start; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    problems.add(display, "",
                 "malformed JSON at line " + std::to_string(line) + ", column " +
                     std::to_string(column) + ": " + reason);
}

}  // namespace

bool parseJsonText(std::string_view text, const std::string& display, Json& out,
                   ProblemList& problems) {
    out = Json();
    // The reader takes a NUL byte for the end of the text, and would accept whatever follows
    // it; valid JSON holds none anywhere.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        reportMalformed(text, nul, display,
                        "a NUL byte; the file must hold JSON text only, with nothing after its "
                        "value",
                        problems);
        return false;
    }
    DomBuilder builder(out, display, problems);
    bool ok = false;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& e) {  // the reader reports through parse_error; be safe
        builder.errorText = e.what();
    }
    if (ok) return true;
    reportMalformed(text, builder.errorAt > 0 ? builder.errorAt - 1 : 0, display,
                    reasonOf(builder.errorText), problems);
    out = Json();
    return false;
}

std::unique_ptr<SourceFile> readJsonFile(const std::filesystem::path& path, std::string display,
                                         ProblemList& problems) {
    auto file = std::make_unique<SourceFile>();
    file->path = path;
    file->display = std::move(display);
    const InputFile in = readInputFile(path.string(), kSceneFileLimit);
    if (!in.ok()) {
        problems.add(file->display, "",
                     "cannot read the file (" + path.string() +
                         (in.status == InputFileStatus::missing ? "" : ": " + in.error) + ")");
        return file;
    }
    file->parsed = parseJsonText(in.text, file->display, file->doc, problems);
    return file;
}

std::string displayName(const std::filesystem::path& file, const std::filesystem::path& root) {
    std::filesystem::path rel = file.lexically_normal().lexically_relative(root.lexically_normal());
    if (rel.empty() || *rel.begin() == "..") return file.lexically_normal().generic_string();
    return rel.generic_string();
}

}  // namespace host
