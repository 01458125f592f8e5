// Expansion of a read scene into the flat list of objects to create.
#include "host/scene/ScenePlan.h"

#include "host/scene/SceneReader.h"

namespace host::scenefile {

namespace {

// Walks the document's trees depth first and appends one planned object per node, so a parent's
// index is lower than its children's. A placement becomes a fresh copy of its template's tree,
// whose root values and fields are then patched. Paths are built last, once renaming is over, and
// ScenePlan::resolve looks references up in that index.
class Planner {
  public:
    Planner(ScenePlan& plan, ProblemList& problems) : plan_(plan), problems_(problems) {}

    void run(const SceneDocument& doc) {
        for (const NodeSpec& n : doc.roots) expand(n, -1, -1, 0);
        indexPaths();
    }

  private:
    // Differs from -1, which means outside a template: it makes expand() use the new object's own
    // index as the scope of that object and its descendants.
    static constexpr int kNewScope = -2;

    void problem(const NodeSpec& n, std::string message) {
        problems_.add(n.file ? n.file->display : std::string(), n.pointer, std::move(message));
    }

    bool roomFor(const NodeSpec& n, int depth) {
        if (depth > kMaxDepth) {
            problem(n, "objects are nested deeper than " + std::to_string(kMaxDepth) +
                           " levels (counting template copies)");
            return false;
        }
        if (plan_.objects.size() >= kMaxObjects) {
            // Siblings are still tried after the limit is hit and each fails here, so the flag
            // keeps the report to one.
            if (!overflowReported_)
                problem(n, "the scene grows past " + std::to_string(kMaxObjects) +
                               " objects; check templates that place other templates");
            overflowReported_ = true;
            return false;
        }
        return true;
    }

    int expand(const NodeSpec& n, int parent, int scope, int depth) {
        if (!roomFor(n, depth)) return -1;
        // The caller's scope is not passed on, because a placed copy starts a scope of its own.
        if (n.placed) return expandPlacement(n, parent, depth);
        int index = static_cast<int>(plan_.objects.size());
        plan_.objects.emplace_back();
        PlannedObject& o = plan_.objects.back();
        o.name = n.name;
        o.tag = n.tag;
        o.active = n.active;
        o.position = n.position;
        o.rotation = n.rotation;
        o.scale = n.scale;
        o.parent = parent;
        if (scope == kNewScope) scope = index;
        o.components.reserve(n.components.size());
        for (const ComponentSpec& c : n.components) {
            PlannedComponent pc{c.type, c.enabled, {}};
            pc.fields.reserve(c.fields.size());
            // The plan points into the document's field specs, so the document must outlive the
            // plan.
            for (const FieldSpec& f : c.fields) pc.fields.push_back({&f, scope});
            o.components.push_back(std::move(pc));
        }
        // The recursion grows plan_.objects and may move its elements, so `o` must not be used
        // from here on; the index stays valid.
        for (const NodeSpec& child : n.children) expand(child, index, scope, depth + 1);
        return index;
    }

    int expandPlacement(const NodeSpec& p, int parent, int depth) {
        int root = expand(*p.placed, parent, kNewScope, depth);
        if (root < 0) return -1;
        PlannedObject& o = plan_.objects[root];
        // The reader filled the placement with the template root's values before reading its own
        // keys, so copying the lot loses nothing. With nested placements the inner one is applied
        // first and the outer one wins.
        o.name = p.name;
        o.tag = p.tag;
        o.active = p.active;
        o.position = p.position;
        o.rotation = p.rotation;
        o.scale = p.scale;
        for (const OverrideSpec& ov : p.overrides) applyOverride(ov, root);
        return root;
    }

    void applyOverride(const OverrideSpec& ov, int root) {
        // The copy occupies [root, end) in creation order.
        const int end = static_cast<int>(plan_.objects.size());
        int at = root;
        for (const std::string& s : ov.path) {
            int next = -1;
            // Children come after their parent, so the search starts at at + 1; the parent test
            // skips deeper objects of the same name.
            for (int i = at + 1; i < end && next < 0; ++i)
                if (plan_.objects[i].parent == at && plan_.objects[i].name == s) next = i;
            if (next < 0) return;  // only when the copy was cut short; reported already
            at = next;
        }
        for (PlannedComponent& c : plan_.objects[at].components) {
            if (c.type != ov.type) continue;
            if (ov.enabled) c.enabled = *ov.enabled;
            for (const FieldSpec& f : ov.fields) {
                // A "./" path in an override's value starts from the root of this copy.
                PlannedField replacement{&f, root};
                bool replaced = false;
                for (PlannedField& existing : c.fields) {
                    if (existing.spec->binding == f.binding) {
                        existing = replacement;
                        replaced = true;
                    }
                }
                if (!replaced) c.fields.push_back(replacement);
            }
            return;  // the first component of the type
        }
    }

    void indexPaths() {
        plan_.byPath.reserve(plan_.objects.size());
        for (std::size_t i = 0; i < plan_.objects.size(); ++i) {
            PlannedObject& o = plan_.objects[i];
            // The parent comes earlier in the list, so its path is already complete.
            o.path = o.parent < 0 ? o.name : plan_.objects[o.parent].path + "/" + o.name;
            plan_.byPath.emplace(o.path, static_cast<int>(i));
        }
    }

    ScenePlan& plan_;
    ProblemList& problems_;
    bool overflowReported_ = false;
};

}  // namespace

int ScenePlan::resolve(const std::string& path, int scope) const {
    const std::string* key = &path;
    std::string full;
    if (path == "." || path.rfind("./", 0) == 0) {
        if (scope < 0 || scope >= static_cast<int>(objects.size())) return -1;
        if (path == ".") return scope;
        // With scope path "yard/door", "./lock" gives "yard/door" + "/lock".
        full = objects[scope].path + path.substr(1);
        key = &full;
    }
    auto it = byPath.find(*key);
    return it == byPath.end() ? -1 : it->second;
}

void planScene(const SceneDocument& doc, ScenePlan& plan, ProblemList& problems) {
    Planner(plan, problems).run(doc);
}

}  // namespace host::scenefile
