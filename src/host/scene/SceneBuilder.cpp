// Creating the planned objects and setting their fields in a held scene.
#include "host/scene/SceneBuilder.h"

#include <cctype>

#include "host/scene/SceneReader.h"

namespace host {

using namespace scenefile;

// Turns a scene source into a held scene in three stages that share plan_: prepare() reads and
// plans, then run() spends its steps on creating objects and, once the last one exists, on filling
// in their fields. created_ and components_ run parallel to plan_.objects and lead from a planned
// index to the live object. Problems from every stage gather in problems_ without stopping the
// work, so ok() has meaning only after the last step.
SceneBuilder::SceneBuilder(SceneSource source) : source_(std::move(source)) {}

SceneBuilder::~SceneBuilder() = default;

void SceneBuilder::prepare() {
    if (prepared_) return;
    prepared_ = true;
    if (source_.text)
        readSceneText(*source_.text, source_.file, source_.displayRoot, doc_, problems_);
    else
        readScene(source_.file, source_.displayRoot, doc_, problems_);
    planScene(doc_, plan_, problems_);
    scene_ = std::make_unique<Scene>(source_.sceneName, source_.buildIndex);
    scene_->setSourceFile(doc_.files.empty() ? std::string() : doc_.files.front()->display);
    scene_->beginBuild();
    // Null marks an object that is not created yet; both lists keep the plan's length from here
    // on.
    created_.assign(plan_.objects.size(), nullptr);
    components_.assign(plan_.objects.size(), {});
}

std::size_t SceneBuilder::remainingSteps() const {
    if (!prepared_) return 0;
    // Neither counter passes the object count, so the subtraction cannot wrap. With 5 objects, 3
    // of them created, it gives 10 - 3 - 0 = 7.
    return 2 * plan_.objects.size() - nextCreate_ - nextFill_;
}

void SceneBuilder::run(std::size_t steps) {
    if (!prepared_) return;
    const std::size_t n = plan_.objects.size();
    // Both loops draw on the same budget: with 5 objects, 3 of them created, run(4) creates 2 and
    // fills 2.
    for (; steps > 0 && nextCreate_ < n; --steps) createObject(nextCreate_++);
    for (; steps > 0 && nextFill_ < n; --steps) fillObject(nextFill_++);
}

void SceneBuilder::runAll() {
    prepare();
    run(remainingSteps());
}

std::unique_ptr<Scene> SceneBuilder::takeScene() {
    // Being finished says nothing about problems, so a faulty scene is handed out too. A second
    // call returns null because the pointer has moved away.
    if (!finished()) return nullptr;
    return std::move(scene_);
}

void SceneBuilder::createObject(std::size_t index) {
    const PlannedObject& p = plan_.objects[index];
    // Objects are created in plan order, so a parent must come before its children in the plan to
    // be found here.
    Object* parent = p.parent >= 0 ? created_[p.parent] : nullptr;
    Object& o = scene_->createObject(p.name, parent);
    o.tag = p.tag;
    o.transform().setLocalPosition(p.position);
    o.transform().setLocalEulerAngles(p.rotation);
    o.transform().setLocalScale(p.scale);
    o.setActive(p.active);  // the scene is held, so this only sets the flag
    created_[index] = &o;
    // Keeps the order of p.components, because fillObject() pairs the two lists by position.
    auto& list = components_[index];
    list.reserve(p.components.size());
    for (const PlannedComponent& pc : p.components) {
        Component& c = o.attach(pc.type->create());
        c.setEnabled(pc.enabled);
        list.push_back(&c);
    }
}

void SceneBuilder::fillObject(std::size_t index) {
    const PlannedObject& p = plan_.objects[index];
    for (std::size_t i = 0; i < p.components.size(); ++i)
        for (const PlannedField& f : p.components[i].fields) setField(*components_[index][i], f);
}

namespace {

// Codecs prefix the message of a part with its place ("/3: ", "/method: "); move it into the
// pointer, so the pointer leads to the part itself.
void splitItemPointer(std::string& pointer, std::string& message) {
    // Peels one place per turn: "/3: /method: bad" adds "/3/method" to the pointer and leaves
    // "bad". Text that merely starts with a slash, such as "/a b", stays as it is.
    while (message.size() > 3 && message[0] == '/') {
        std::size_t i = 1;
        while (i < message.size() && message[i] != ':' && message[i] != '/' &&
               !std::isspace(static_cast<unsigned char>(message[i])))
            ++i;
        if (i == 1 || message.compare(i, 2, ": ") != 0) return;
        pointer += message.substr(0, i);
        message.erase(0, i + 2);
    }
}

}  // namespace

void SceneBuilder::setField(Component& c, const PlannedField& f) {
    bool relativeOutside = false;
    FieldContext ctx;
    ctx.resolveObject = [&](const std::string& path) -> Object* {
        // Only noted here; the hint is added later if the setter fails.
        if ((path == "." || path.rfind("./", 0) == 0) && f.scope < 0) relativeOutside = true;
        int i = plan_.resolve(path, f.scope);
        return i >= 0 && i < static_cast<int>(created_.size()) ? created_[i] : nullptr;
    };
    std::string err;
    try {
        if (f.spec->binding->set(c, *f.spec->value, ctx, err)) return;
    } catch (const std::exception& e) {  // a reader must not take the game down
        err = std::string("cannot read this value: ") + e.what();
    }
    std::string pointer = f.spec->pointer;
    splitItemPointer(pointer, err);
    if (relativeOutside) err += " (paths starting with './' work only inside a template)";
    problems_.add(f.spec->file->display, std::move(pointer), std::move(err));
}

std::vector<SceneProblem> checkSceneFile(const std::filesystem::path& file,
                                         const std::filesystem::path& displayRoot) {
    SceneBuilder b({file, displayRoot, file.stem().string(), -1, std::nullopt});
    b.runAll();
    return b.problems();
}

}  // namespace host
