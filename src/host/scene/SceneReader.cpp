// The structural check of scene and template files. Every problem is reported and reading
// goes on, so that one run lists them all; unusable parts are left out of the document.
#include "host/scene/SceneReader.h"
#include "host/scene/PhysicalRanges.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace host::scenefile {

namespace fs = std::filesystem;

namespace {

// Transform values beyond this lose too much float precision to be meant.
constexpr double kMaxCoordinate = 1e6;

// Lets keys such as "// note" through the unknown-key checks. It is not consulted where keys are
// names: in template, field and override maps such a key is treated as a name.
bool isComment(const std::string& key) {
    return key.rfind("//", 0) == 0;
}

// Counts the insertions, deletions and substitutions that turn one text into the other, keeping a
// single row of the usual table. After round i, row[j] is the distance between the first i
// characters of a and the first j of b. "sped" and "speed" are 1 apart.
std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diag = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t up = row[j];
            // At this point row[j] still belongs to the previous round, row[j - 1] to this one,
            // and diag holds the previous round's value one column to the left. Saving `up` before
            // the overwrite is what makes diag right for the next column.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] != b[j - 1])});
            diag = up;
        }
    }
    return row[b.size()];
}

// " (did you mean 'speed'?)" when a known name is a near miss of the wrong one.
std::string suggestion(std::string_view wrong, const std::vector<std::string>& names) {
    // The distance costs the product of both lengths for each known name, so very long keys are
    // not compared.
    if (wrong.size() > 64) return "";
    const std::string* best = nullptr;
    std::size_t bestDistance = 0;
    for (const std::string& n : names) {
        std::size_t d = editDistance(wrong, n);
        if (!best || d < bestDistance) best = &n, bestDistance = d;
    }
    // About one wrong character in three is tolerated, and at least one: "sped" (4) allows 1,
    // "possition" (9) allows 3. On a tie the earlier name in the list is offered.
    std::size_t allowed = std::max<std::size_t>(1, wrong.size() / 3);
    if (!best || bestDistance > allowed) return "";
    return " (did you mean '" + *best + "'?)";
}

std::vector<std::string> typeNames() {
    std::vector<std::string> out;
    for (const ComponentType* t : Registry::instance().all()) out.push_back(t->name);
    return out;
}

std::vector<std::string> fieldNames(const ComponentType& t) {
    std::vector<std::string> out;
    for (const FieldBinding& f : t.fields) out.push_back(f.name);
    return out;
}

// Follows placements down to the object that really holds components and children, since a
// placement has none of its own. The chain ends because `placed` is set only to the root of a
// template that has been read completely, which rules out cycles.
const NodeSpec& plain(const NodeSpec& n) {
    const NodeSpec* p = &n;
    while (p->placed) p = p->placed;
    return *p;
}

// "." -> {}, "./a/b" -> {"a", "b"}; false for anything else.
bool splitRelative(const std::string& path, std::vector<std::string>& out) {
    if (path == ".") return true;
    if (path.rfind("./", 0) != 0) return false;
    std::size_t start = 2;
    while (true) {
        std::size_t slash = path.find('/', start);
        // In "./a/b" the first round takes "a" from position 2 and moves to 4; the second finds no
        // slash and takes the rest, "b".
        std::string part = path.substr(start, slash == std::string::npos ? slash : slash - start);
        // Refuses "./", "./a/" and "./a//b", as no object can have an empty name. Segments found
        // earlier stay in `out`, so callers must ignore it on false.
        if (part.empty()) return false;
        out.push_back(std::move(part));
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

// Turns parsed JSON into the document's node trees in two steps: template names from the scene and
// its template files are declared first, then objects are read, and a template's body is read when
// a placement first asks for it. Placements therefore work whatever the order of declaration.
// Functions report a problem where they find it and leave the bad part out, and their return
// values tell the caller whether to keep the result. The specs point into the source files' JSON
// and into template roots, so both must stay in the document as long as the specs are used.
class Reader {
  public:
    Reader(SceneDocument& doc, ProblemList& problems, fs::path displayRoot)
        : doc_(doc), problems_(problems), displayRoot_(std::move(displayRoot)) {}

    void readTop(const SourceFile& f) {
        // The scene's own path is recorded too, so a template file list that names it does not
        // load it a second time.
        loaded_.insert(f.path.lexically_normal().generic_string());
        if (!f.parsed) return;
        if (!f.doc.is_object()) {
            problem(f, "", "a scene file holds a JSON object with an \"objects\" list");
            return;
        }
        for (const auto& item : f.doc.items()) {
            const std::string& k = item.key();
            if (k != "objects" && k != "templates" && k != "templateFiles" && !isComment(k))
                problem(f, pointerAppend("", k),
                        "unknown key '" + k +
                            "' (a scene file has objects, templates and "
                            "templateFiles)");
        }
        // The order matters: placements look templates up by name, so every declaration must be in
        // before the objects are read. When a name is used twice, the one from a template file is
        // declared first and wins over the scene's own.
        if (auto it = f.doc.find("templateFiles"); it != f.doc.end())
            readTemplateFiles(f, *it, "/templateFiles");
        if (auto it = f.doc.find("templates"); it != f.doc.end())
            declareTemplates(f, *it, "/templates");
        if (auto it = f.doc.find("objects"); it != f.doc.end())
            readChildren(*it, f, "/objects", 0, doc_.roots);
        else
            problem(f, "", "a scene file needs an \"objects\" list");
        // Templates nobody places are still checked, so a broken one is found early.
        for (TemplateDef* t : declared_)
            if (t->state == TemplateDef::State::Unread) readTemplate(*t, 0);
    }

  private:
    void problem(const SourceFile& f, std::string pointer, std::string message) {
        problems_.add(f.display, std::move(pointer), std::move(message));
    }

    // ---- template files and declarations ----------------------------------------------

    void readTemplateFiles(const SourceFile& from, const Json& list, const std::string& ptr) {
        if (!list.is_array()) {
            problem(from, ptr, "expected a list of template file names");
            return;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string ip = pointerAppend(ptr, i);
            if (!list[i].is_string() || list[i].get_ref<const std::string&>().empty()) {
                problem(from, ip, "expected the name of a template file, relative to this file");
                continue;
            }
            const std::string& name = list[i].get_ref<const std::string&>();
            // Names are relative to the file that lists them, which for nested lists need not be
            // the scene's folder. Normalising makes "a/../b.json" and "b.json" count as one file.
            fs::path p = (from.path.parent_path() / name).lexically_normal();
            // The path is recorded before the file is opened, so two template files that list each
            // other do not recurse forever, and a missing file is reported once however often it
            // is listed.
            if (!loaded_.insert(p.generic_string()).second) continue;  // read once
            // With an error code the check does not throw on a file system error; such a path is
            // reported like a missing file.
            std::error_code ec;
            if (!fs::is_regular_file(p, ec)) {
                problem(from, ip,
                        "no template file '" + name + "' (looked for " + p.string() + ")");
                continue;
            }
            // The document owns the file through a pointer, so the reference handed on stays valid
            // when nested template files make the list grow.
            doc_.files.push_back(readJsonFile(p, displayName(p, displayRoot_), problems_));
            readTemplateFile(*doc_.files.back());
        }
    }

    void readTemplateFile(const SourceFile& tf) {
        if (!tf.parsed) return;
        if (!tf.doc.is_object()) {
            problem(tf, "", "a template file holds a JSON object with a \"templates\" object");
            return;
        }
        for (const auto& item : tf.doc.items()) {
            const std::string& k = item.key();
            if (k != "templates" && k != "templateFiles" && !isComment(k))
                problem(tf, pointerAppend("", k),
                        "unknown key '" + k +
                            "' (a template file has templates and "
                            "templateFiles)");
        }
        // Files listed here are declared before this file's own templates, so on a name clash the
        // more deeply nested declaration is the one kept.
        if (auto it = tf.doc.find("templateFiles"); it != tf.doc.end())
            readTemplateFiles(tf, *it, "/templateFiles");
        if (auto it = tf.doc.find("templates"); it != tf.doc.end())
            declareTemplates(tf, *it, "/templates");
        else
            problem(tf, "", "a template file needs a \"templates\" object");
    }

    void declareTemplates(const SourceFile& f, const Json& map, const std::string& ptr) {
        if (!map.is_object()) {
            problem(f, ptr, "expected an object of templates by name");
            return;
        }
        for (const auto& item : map.items()) {
            const std::string& name = item.key();
            std::string kp = pointerAppend(ptr, name);
            if (name.empty()) {
                problem(f, kp, "a template needs a name");
                continue;
            }
            // The first declaration stays and the later one is dropped, with a message that leads
            // to the place of the first.
            if (auto it = doc_.templates.find(name); it != doc_.templates.end()) {
                problem(f, kp,
                        "template '" + name + "' is already declared at " +
                            it->second->file->display + ": " + it->second->pointer);
                continue;
            }
            auto def = std::make_unique<TemplateDef>();
            def->name = name;
            // Only the place of the body is noted here. Reading it now would fail on placements of
            // templates that are declared further on.
            def->json = &item.value();
            def->file = &f;
            def->pointer = kp;
            // Taken before the move below, which hands ownership to the map and leaves `def` null.
            // The raw pointer stays good because the definition itself does not move.
            declared_.push_back(def.get());
            doc_.templates.emplace(name, std::move(def));
        }
    }

    void readTemplate(TemplateDef& t, int depth) {
        // Must be set before descending: it is how templateRoot() notices that the body places the
        // template it belongs to.
        t.state = TemplateDef::State::Reading;
        auto root = std::make_unique<NodeSpec>();
        // The template's name serves as the default name of its root. An unusable body leaves the
        // root null but still ends as Read, so later placements neither read it again nor repeat
        // its problems.
        if (readNode(*t.json, *t.file, t.pointer, depth, t.name, *root)) t.root = std::move(root);
        t.state = TemplateDef::State::Read;
    }

    const NodeSpec* templateRoot(const std::string& name, const SourceFile& f,
                                 const std::string& ptr, int depth) {
        auto it = doc_.templates.find(name);
        if (it == doc_.templates.end()) {
            std::vector<std::string> names;
            for (const TemplateDef* t : declared_) names.push_back(t->name);
            problem(f, ptr, "unknown template '" + name + "'" + suggestion(name, names));
            return nullptr;
        }
        TemplateDef& t = *it->second;
        // If A places B and B places A, reading A starts B, and B's request for A arrives here
        // while A is still Reading. Refusing it ends the recursion and keeps the trees finite.
        if (t.state == TemplateDef::State::Reading) {
            problem(f, ptr,
                    "template '" + name + "' places itself (directly or through another template)");
            return nullptr;
        }
        // The body is read once and shared by its placements, so the depth checked is that of the
        // first one to ask. The planner checks the depth again for each copy.
        if (t.state == TemplateDef::State::Unread) readTemplate(t, depth);
        return t.root.get();  // null: the declaration's own problems are already reported
    }

    // ---- objects and placements ---------------------------------------------------------

    void readChildren(const Json& list, const SourceFile& f, const std::string& ptr, int depth,
                      std::vector<NodeSpec>& out) {
        if (!list.is_array()) {
            problem(f, ptr, "expected a list of objects");
            return;
        }
        // Covers one list, so the same name may be used again under another parent. Objects that
        // could not be read do not reserve a name.
        std::unordered_map<std::string, std::string> seen;  // name -> where it was first used
        out.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string ip = pointerAppend(ptr, i);
            NodeSpec n;
            if (!readNode(list[i], f, ip, depth, "", n)) continue;
            auto [it, fresh] = seen.emplace(n.name, ip);
            if (!fresh) {
                // A placement may take its name from the template and have no "name" key to point
                // at; the report then leads to the object as a whole.
                problem(f, list[i].contains("name") ? ip + "/name" : ip,
                        "another object under the same parent is named '" + n.name + "' (" +
                            it->second +
                            "); give each its own name so that paths lead to one "
                            "object");
                continue;
            }
            out.push_back(std::move(n));
        }
    }

    // False when the object cannot be built (not an object, no name, unknown template).
    bool readNode(const Json& j, const SourceFile& f, const std::string& ptr, int depth,
                  const std::string& defaultName, NodeSpec& out) {
        if (!j.is_object()) {
            problem(f, ptr, "expected an object: a scene object or a template placement");
            return false;
        }
        if (depth > kMaxDepth) {
            problem(f, ptr,
                    "objects are nested deeper than " + std::to_string(kMaxDepth) + " levels");
            return false;
        }
        out.file = &f;
        out.pointer = ptr;
        // The mere presence of the key makes this a placement, even if its value turns out to be
        // bad.
        if (j.contains("template")) return readPlacement(j, f, ptr, depth, defaultName, out);
        out.name = defaultName;
        bool named = !defaultName.empty();
        for (const auto& item : j.items()) {
            const std::string& k = item.key();
            const Json& v = item.value();
            std::string kp = pointerAppend(ptr, k);
            if (k == "name") {
                // readName() stands first so that it runs, and reports, even when a default name
                // exists. A bad name in a template's root leaves the template's name in place.
                named = readName(v, f, kp, out.name) || named;
            } else if (readCommonKey(k, v, f, kp, out)) {
            } else if (k == "components") {
                readComponents(v, f, kp, out.components);
            } else if (k == "children") {
                readChildren(v, f, kp, depth + 1, out.children);
            } else if (!isComment(k)) {
                problem(f, kp,
                        "unknown key '" + k +
                            "' (an object has name, tag, active, position, "
                            "rotation, scale, components and children)");
            }
        }
        // A name that is present but bad was reported by readName(), so this covers just the
        // missing key. The result is returned after the whole body was read, so a nameless object
        // still has its children's problems listed.
        if (!named && !j.contains("name")) problem(f, ptr, "an object needs a \"name\"");
        return named;
    }

    bool readPlacement(const Json& j, const SourceFile& f, const std::string& ptr, int depth,
                       const std::string& defaultName, NodeSpec& out) {
        const Json& tj = j.at("template");
        std::string tp = pointerAppend(ptr, "template");
        const NodeSpec* root = nullptr;
        if (!tj.is_string()) {
            problem(f, tp, "expected the name of a template");
        } else {
            out.templateName = tj.get<std::string>();
            // On failure the keys below are still read so that their problems are listed too,
            // though the placement is dropped in the end.
            root = templateRoot(out.templateName, f, tp, depth + 1);
        }
        if (root) {
            // The template root's values go in first and the keys read below replace them, so a
            // key that is absent or bad keeps the template's value. A template "RedDoor" whose
            // body places "Door" starts with the name "RedDoor", unless its body has a "name".
            out.name = root->name;
            out.tag = root->tag;
            out.active = root->active;
            out.position = root->position;
            out.rotation = root->rotation;
            out.scale = root->scale;
            // Points at the shared root and copies no tree; the planner makes the copies.
            out.placed = root;
            if (!defaultName.empty()) out.name = defaultName;  // a template named after itself
        }
        const Json* overrides = nullptr;
        std::string op;
        for (const auto& item : j.items()) {
            const std::string& k = item.key();
            const Json& v = item.value();
            std::string kp = pointerAppend(ptr, k);
            if (k == "template") {
            } else if (k == "name") {
                readName(v, f, kp, out.name);
            } else if (readCommonKey(k, v, f, kp, out)) {
            } else if (k == "overrides") {
                overrides = &v;
                op = kp;
            } else if (k == "components" || k == "children") {
                problem(f, kp,
                        "a placement takes its components and children from the template; "
                        "change field values with \"overrides\"");
            } else if (!isComment(k)) {
                problem(f, kp,
                        "unknown key '" + k +
                            "' (a placement has template, name, tag, active, "
                            "position, rotation, scale and overrides)");
            }
        }
        // Without a template there is no tree to check the paths against, so the overrides are
        // passed over and the template problem stands alone.
        if (overrides && root) readOverrides(*overrides, f, op, *root, out);
        return root != nullptr;
    }

    // tag, active and the transform, shared by objects and placements.
    bool readCommonKey(const std::string& k, const Json& v, const SourceFile& f,
                       const std::string& kp, NodeSpec& out) {
        if (k == "tag") {
            if (!v.is_string())
                problem(f, kp, "expected a text");
            else if (v.get_ref<const std::string&>().empty())
                problem(f, kp, "a tag cannot be empty (objects without a tag use \"Untagged\")");
            else
                out.tag = v.get<std::string>();
        } else if (k == "active") {
            if (!v.is_boolean())
                problem(f, kp, "expected true or false");
            else
                out.active = v.get<bool>();
        } else if (k == "position") {
            readVector(v, f, kp, false, out.position);
        } else if (k == "rotation") {
            readVector(v, f, kp, false, out.rotation);
        } else if (k == "scale") {
            readVector(v, f, kp, true, out.scale);
        } else {
            // False means that the key is not one of these. A known key with a bad value still
            // gives true, or the caller would report it a second time as unknown.
            return false;
        }
        return true;
    }

    // Leaves `out` untouched on failure, which lets callers keep a default or inherited name. The
    // refused names are those that would make a path ambiguous: an object "a/b" would have the
    // same path as a child "b" of "a".
    bool readName(const Json& v, const SourceFile& f, const std::string& ptr, std::string& out) {
        if (!v.is_string()) {
            problem(f, ptr, "expected a text");
            return false;
        }
        const std::string& s = v.get_ref<const std::string&>();
        if (s.empty()) {
            problem(f, ptr, "a name cannot be empty");
        } else if (s.find('/') != std::string::npos) {
            problem(f, ptr, "a name cannot contain '/' (paths use it between names)");
        } else if (s == "." || s == "..") {
            problem(f, ptr, "'" + s + "' cannot be a name (paths use it)");
        } else {
            out = s;
            return true;
        }
        return false;
    }

    void readVector(const Json& v, const SourceFile& f, const std::string& ptr, bool isScale,
                    Vector3& out) {
        if (!v.is_array() || v.size() != 3) {
            problem(f, ptr, "expected [x, y, z]: a list of three numbers");
            return;
        }
        // Elements that are not numbers stay unset here; `ok` keeps them from being used.
        float xyz[3];
        bool ok = true;
        for (std::size_t i = 0; i < 3; ++i) {
            std::string ip = pointerAppend(ptr, i);
            if (!v[i].is_number()) {
                problem(f, ip, "expected a number");
                ok = false;
                continue;
            }
            double d = v[i].get<double>();
            // Tested as a double, before the cast to float could round it. The limits themselves
            // pass.
            if (!std::isfinite(d) || std::fabs(d) > kMaxCoordinate) {
                problem(f, ip, "out of range: transform values lie within -1000000..1000000");
                ok = false;
            } else if (isScale && d == 0) {
                // Just exact zero is refused; negative scales pass.
                problem(f, ip, "a scale of 0 flattens the object; use a small number instead");
                ok = false;
            }
            xyz[i] = static_cast<float>(d);
        }
        // The vector is taken whole or not at all. [1, "x", 3] reports element 1 and leaves the
        // default or the template's value in all three axes.
        if (ok) out = {xyz[0], xyz[1], xyz[2]};
    }

    // ---- components, fields and overrides -----------------------------------------------

    void readComponents(const Json& v, const SourceFile& f, const std::string& ptr,
                        std::vector<ComponentSpec>& out) {
        if (!v.is_array()) {
            problem(f, ptr, "expected a list of components");
            return;
        }
        // Good components keep their written order. A type may occur more than once, in which case
        // an override goes to the first of that type.
        for (std::size_t i = 0; i < v.size(); ++i) {
            ComponentSpec c;
            if (readComponent(v[i], f, pointerAppend(ptr, i), c)) out.push_back(std::move(c));
        }
    }

    bool readComponent(const Json& j, const SourceFile& f, const std::string& ptr,
                       ComponentSpec& out) {
        if (!j.is_object()) {
            problem(f, ptr, "expected a component: {\"type\": ..., \"fields\": {...}}");
            return false;
        }
        // Set aside until the loop is over, because the fields are checked against the type and
        // may be met before it.
        const Json* fields = nullptr;
        for (const auto& item : j.items()) {
            const std::string& k = item.key();
            const Json& v = item.value();
            std::string kp = pointerAppend(ptr, k);
            if (k == "type") {
                out.type = componentType(v, f, kp);
            } else if (k == "enabled") {
                if (!v.is_boolean())
                    problem(f, kp, "expected true or false");
                else
                    out.enabled = v.get<bool>();
            } else if (k == "fields") {
                fields = &v;
            } else if (!isComment(k)) {
                problem(f, kp,
                        "unknown key '" + k + "' (a component has type, enabled and fields)");
            }
        }
        if (!j.contains("type")) problem(f, ptr, "a component needs a \"type\"");
        // Called even when the type is unknown, so that a "fields" value of the wrong shape is
        // still reported. The key needs no escaping in the pointer.
        if (fields) readFields(*fields, f, ptr + "/fields", out.type, out.fields);
        return out.type != nullptr;
    }

    // Does its own reporting, so a null result needs no further message from the caller.
    const ComponentType* componentType(const Json& v, const SourceFile& f, const std::string& kp) {
        if (!v.is_string()) {
            problem(f, kp, "expected the name of a component type");
            return nullptr;
        }
        const std::string& name = v.get_ref<const std::string&>();
        const ComponentType* t = Registry::instance().find(name);
        if (!t)
            problem(f, kp, "unknown component type '" + name + "'" + suggestion(name, typeNames()));
        return t;
    }

    void readFields(const Json& v, const SourceFile& f, const std::string& ptr,
                    const ComponentType* type, std::vector<FieldSpec>& out) {
        if (!v.is_object()) {
            problem(f, ptr, "expected an object of field values by field name");
            return;
        }
        if (!type) return;  // the unknown type is reported already
        for (const auto& item : v.items()) {
            const std::string& k = item.key();
            std::string kp = pointerAppend(ptr, k);
            const FieldBinding* b = type->field(k);
            if (!b) {
                problem(f, kp,
                        "unknown field '" + k + "' of " + type->name +
                            suggestion(k, fieldNames(*type)));
                continue;
            }
            if (RangeProblem range; !checkPhysicalRange(type->name, k, item.value(), range)) {
                // The tail from the range check extends the field's pointer, so the report can
                // lead to a place inside the value.
                problem(f, kp + range.pointerTail, range.message);
                continue;
            }
            // Keeps the address of the JSON value, not a copy.
            out.push_back({b, &item.value(), &f, kp});
        }
    }

    void readOverrides(const Json& v, const SourceFile& f, const std::string& ptr,
                       const NodeSpec& root, NodeSpec& out) {
        if (!v.is_object()) {
            problem(f, ptr,
                    "expected an object: {\"./path\": {\"ComponentType\": {\"fields\": {...}}}}");
            return;
        }
        for (const auto& item : v.items()) {
            const std::string& path = item.key();
            std::string pp = pointerAppend(ptr, path);
            std::vector<std::string> segments;
            if (!splitRelative(path, segments)) {
                problem(f, pp,
                        "an override names an object of the copy by a path starting with './' "
                        "('.' for the copy's root)");
                continue;
            }
            const NodeSpec* target = &root;
            // For "." there are no segments and the target stays the template's root.
            for (const std::string& s : segments) {
                const NodeSpec* next = nullptr;
                // A child may itself be a placement, whose children belong to another template, so
                // each step goes through plain(). For "./arm/hand" with a placed "arm", "hand" is
                // sought in arm's template. Names are compared before plain(), so "arm" is the
                // name given by the placement, the same one the planner searches for.
                for (const NodeSpec& c : plain(*target).children)
                    if (c.name == s) next = &c;
                target = next;
                if (!target) break;
            }
            if (!target) {
                problem(f, pp, "template '" + out.templateName + "' has no object '" + path + "'");
                continue;
            }
            if (!item.value().is_object()) {
                problem(f, pp, "expected an object of component types");
                continue;
            }
            for (const auto& comp : item.value().items()) {
                std::string cp = pointerAppend(pp, comp.key());
                readOverride(comp.key(), comp.value(), f, cp, path, segments, plain(*target), out);
            }
        }
    }

    void readOverride(const std::string& typeName, const Json& body, const SourceFile& f,
                      const std::string& cp, const std::string& path,
                      const std::vector<std::string>& segments, const NodeSpec& target,
                      NodeSpec& out) {
        // The key is wrapped as JSON so that the lookup and its message are shared with ordinary
        // components.
        const ComponentType* type = componentType(Json(typeName), f, cp);
        if (!type) return;
        // An override changes a component and cannot add one. The check here lets the planner take
        // for granted that the type is found on the object.
        bool has = std::any_of(target.components.begin(), target.components.end(),
                               [&](const ComponentSpec& c) { return c.type == type; });
        if (!has) {
            problem(
                f, cp,
                "object '" + path + "' of template '" + out.templateName + "' has no " + typeName);
            return;
        }
        if (!body.is_object()) {
            problem(f, cp, "expected {\"enabled\": ..., \"fields\": {...}}");
            return;
        }
        OverrideSpec o;
        // Stored already split, which is the form in which the planner walks the copy.
        o.path = segments;
        o.pathText = path;
        o.type = type;
        o.file = &f;
        o.pointer = cp;
        for (const auto& item : body.items()) {
            const std::string& k = item.key();
            std::string kp = pointerAppend(cp, k);
            if (k == "enabled") {
                if (!item.value().is_boolean())
                    problem(f, kp, "expected true or false");
                else
                    o.enabled = item.value().get<bool>();
            } else if (k == "fields") {
                readFields(item.value(), f, kp, type, o.fields);
            } else if (!isComment(k)) {
                problem(f, kp, "unknown key '" + k + "' (an override has enabled and fields)");
            }
        }
        // Kept even if some keys were bad, so the good fields still take effect. The list keeps
        // its order, and where two overrides set the same field the later one wins in the planner.
        out.overrides.push_back(std::move(o));
    }

    SceneDocument& doc_;
    ProblemList& problems_;
    fs::path displayRoot_;
    // Normalised paths in generic form, the top file included.
    std::unordered_set<std::string> loaded_;
    // In order of declaration; the definitions are owned by the document's template map. Serves
    // the name suggestions and the final pass over unread templates.
    std::vector<TemplateDef*> declared_;
};

}  // namespace

void readScene(const fs::path& file, const fs::path& displayRoot, SceneDocument& doc,
               ProblemList& problems) {
    // The document must come in empty, because files.front() is taken to be the scene itself and
    // template files are added behind it.
    doc.files.push_back(readJsonFile(file, displayName(file, displayRoot), problems));
    Reader(doc, problems, displayRoot).readTop(*doc.files.front());
}

void readSceneText(std::string_view text, const fs::path& file, const fs::path& displayRoot,
                   SceneDocument& doc, ProblemList& problems) {
    auto f = std::make_unique<SourceFile>();
    // The text comes from memory, but the path still matters: template file names are resolved
    // against its folder, and problems are shown under its display name.
    f->path = file;
    f->display = displayName(file, displayRoot);
    // The display name has to be set by now, as parse problems are reported under it. A failed
    // parse still goes on to readTop(), which stops at the `parsed` flag.
    f->parsed = parseJsonText(text, f->display, f->doc, problems);
    doc.files.push_back(std::move(f));
    Reader(doc, problems, displayRoot).readTop(*doc.files.front());
}

}  // namespace host::scenefile
