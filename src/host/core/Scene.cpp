// Scene ownership of objects, the per-frame passes over behaviours, and deferred destruction.
#include "host/core/Scene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

#include "host/core/Behaviour.h"
#include "host/core/Registry.h"

namespace host {

namespace {
// Component lists' versions count over the whole process, so no two scenes ever share one.
std::uint64_t componentListChanges = 0;
}  // namespace

Scene::Scene(std::string name, int buildIndex)
    : name_(std::move(name)), buildIndex_(buildIndex), componentsVersion_(++componentListChanges) {}

Scene::~Scene() {
    // Tear down without hooks reaching into half-destroyed neighbours: behaviours see
    // OnDisable and OnDestroy, in creation order, while every object still exists.
    inTeardown_ = true;
    // Marked before any hook runs, so searches by path or tag made from a hook find nothing and
    // destroy() returns at once.
    for (auto& o : objects_) o->destroyed_ = true;
    noteLiveChange();
    for (Component* c : components_) {
        if (c->live_) {
            c->setLive(false);
            c->onDeactivated();
        }
    }
    // A second pass, so every live component has been deactivated before the first one is
    // detached.
    for (Component* c : components_)
        if (c->awake_) c->onDetached();
    // Systems go in reverse phase order, the UI first and physics last.
    systemOrder_.clear();
    // Systems are released after the last hook but before the components and objects.
    for (auto slot = systems_.rbegin(); slot != systems_.rend(); ++slot) slot->system.reset();
    systemLookups_.clear();
    components_.clear();
    roots_.clear();
    objects_.clear();
}

// Links the object both ways with its parent, or lists it as a root. The reference stays valid
// when objects_ grows, because each object has its own allocation.
Object& Scene::createObject(std::string name, Object* parent) {
    auto o = std::make_shared<Object>(*this, std::move(name));
    Object& ref = *o;
    objects_.push_back(std::move(o));
    if (parent) {
        ref.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&ref.transform_);
    } else {
        roots_.push_back(&ref);
    }
    return ref;
}

// A null parent means the roots. Destroyed objects stay linked until endFrame(), so they are
// skipped here; inactive ones are still found. Among siblings with the same name the first wins.
Object* Scene::findChild(const Object* parent, std::string_view name) const {
    if (!parent) {
        for (Object* r : roots_)
            if (!r->destroyed_ && r->name == name) return r;
        return nullptr;
    }
    for (Transform* t : parent->transform_.children())
        if (!t->object().destroyed_ && t->object().name == name) return &t->object();
    return nullptr;
}

// Walks one name per step: "a/b" finds "a" among the roots, then "b" among its children. Empty
// parts are looked up as empty names, so "/a" and "a/" do not mean "a", and an empty path asks for
// a root with an empty name.
Object* Scene::find(std::string_view path) const {
    const Object* at = nullptr;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string_view part = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        Object* next = findChild(at, part);
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return const_cast<Object*>(at);
}

// Searches in creation order and, unlike find(), passes over objects inactive in the hierarchy.
Object* Scene::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<Object*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

// A snapshot that callers can walk while objects are being created. It includes destroyed objects
// not yet freed.
std::vector<Object*> Scene::allObjects() const {
    std::vector<Object*> out;
    out.reserve(objects_.size());
    for (auto& o : objects_) out.push_back(o.get());
    return out;
}

// Copies objects and local transforms depth first, so `order` lists each parent before its
// children. Components wait until the whole tree exists, because their fields may refer to any
// object in it.
static void cloneInto(Scene& scene, Object& src, Object* parent, CloneMap& map,
                      std::vector<std::pair<Object*, Object*>>& order) {
    Object& copy = scene.createObject(src.name, parent);
    copy.tag = src.tag;
    copy.transform().setLocalPosition(src.transform().localPosition());
    copy.transform().setLocalRotation(src.transform().localRotation());
    copy.transform().setLocalScale(src.transform().localScale());
    map[&src] = &copy;
    order.emplace_back(&src, &copy);
    for (Transform* c : src.transform().children())
        cloneInto(scene, c->object(), &copy, map, order);
}

Object& Scene::instantiate(Object& source, Vector3 position, Quaternion rotation, Object* parent) {
    // Build the copy silently, then bring it to life as a whole, as a loaded scene is.
    bool wasBuilding = building_;
    building_ = true;
    CloneMap map;
    std::vector<std::pair<Object*, Object*>> order;
    cloneInto(*this, source, parent, map, order);
    // All components are made before any field is copied: a field may refer to a component on a
    // later object, and `map` can resolve it only once its copy is attached.
    for (auto& [src, copy] : order) {
        for (auto& c : src->components()) {
            const ComponentType* t = Registry::instance().typeOf(*c);
            if (!t) continue;
            auto made = t->create();
            made->enabled_ = c->enabled_;
            copy->attach(std::move(made));
        }
    }
    for (auto& [src, copy] : order) {
        for (std::size_t i = 0; i < src->components().size(); ++i) {
            const ComponentType* t = Registry::instance().typeOf(*src->components()[i]);
            if (!t) continue;
            for (const FieldBinding& f : t->fields)
                f.copy(*copy->components()[i], *src->components()[i], map);
        }
        copy->activeSelf_ = src->activeSelf_;
    }
    // cloneInto() records the source before its children, so the first pair is the root of the
    // copy.
    Object& root = *order.front().second;
    root.transform().setPosition(position);
    root.transform().setRotation(rotation);
    building_ = wasBuilding;
    // When called during an outer build, activation is left to that build, such as finishBuild().
    // Otherwise hooks run now, with fields copied and the root placed.
    if (!building_) {
        for (auto& [src, copy] : order)
            if (copy->activeInHierarchy()) copy->activateComponents();
    }
    return root;
}

// Marks the whole subtree at once but frees nothing: pointers to it stay valid until endFrame().
// The early return keeps an object from being queued twice, for instance when a child was
// destroyed before its parent.
void Scene::destroy(Object& object) {
    if (object.destroyed_) return;
    object.destroyed_ = true;
    noteLiveChange();
    pendingDestroy_.push_back(&object);
    for (Transform* c : object.transform().children()) destroy(c->object());
}

// The flag drops first, so that an instantiate() called from a hook activates its own copy. The
// loop walks a snapshot because such calls grow objects_.
void Scene::finishBuild() {
    building_ = false;
    for (auto& o : allObjects())
        if (!o->destroyed_ && o->activeInHierarchy()) o->activateComponents();
}

// The cast is done once here, so the per-frame passes can walk behaviours_ without testing types.
void Scene::registerComponent(Component& c) {
    components_.push_back(&c);
    componentsVersion_ = ++componentListChanges;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) behaviours_.push_back(b);
}

// Erasing keeps the remaining order, which the passes follow. For a component that is not a
// behaviour the second erase removes nothing.
void Scene::unregisterComponent(Component& c) {
    components_.erase(std::remove(components_.begin(), components_.end(), &c), components_.end());
    componentsVersion_ = ++componentListChanges;
    behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), &c), behaviours_.end());
}

void Scene::removeRoot(Object& o) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &o), roots_.end());
}

void Scene::addRoot(Object& o) {
    roots_.push_back(&o);
}

// The lists are reused while three stamps match: live changes, the component list version and
// hooksLost_. Anything that affects who belongs in a list must move one of them, or the passes run
// on stale lists.
void Scene::refreshLiveLists() {
    if (liveListAt_ == liveChanges_ && liveListComponents_ == componentsVersion_ &&
        liveListHooks_ == hooksLost_)
        return;
    liveList_.clear();
    updateList_.clear();
    lateUpdateList_.clear();
    guiList_.clear();
    anyUnstarted_ = false;
    for (Behaviour* b : behaviours_) {
        if (!b->live_ || b->object_->destroyed_) continue;
        liveList_.push_back(b);
        // Lets update() skip the Start pass in frames where nothing is waiting.
        anyUnstarted_ = anyUnstarted_ || !b->started_;
        if (b->hasUpdate_) updateList_.push_back(b);
        if (b->hasLateUpdate_) lateUpdateList_.push_back(b);
        if (b->hasOnGui_) guiList_.push_back(b);
    }
    liveListAt_ = liveChanges_;
    liveListComponents_ = componentsVersion_;
    liveListHooks_ = hooksLost_;
}

// Each phase holds one system. Placing the same type again replaces the earlier one; a different
// type in a taken phase, or a phase outside the table, aborts the process. The phase is read
// before the pointer is moved.
void Scene::placeSystem(const std::type_info& type, std::unique_ptr<SceneSystem> system) {
    const SystemPhase phase = system->phase();
    const auto at = static_cast<std::size_t>(phase);
    if (at >= kSystemPhases) {
        std::fprintf(stderr, "scene: %s: system %s asks for phase %zu; the frame has %zu\n",
                     name_.c_str(), type.name(), at, kSystemPhases);
        std::abort();
    }
    SystemSlot& slot = systems_[at];
    if (slot.system && *slot.type != type) {
        std::fprintf(stderr, "scene: %s: systems %s and %s both ask for the %s phase\n",
                     name_.c_str(), slot.type->name(), type.name(), systemPhaseName(phase));
        std::abort();
    }
    // The assignment destroys any earlier system in the slot, so the lookups and the order are
    // refreshed straight after.
    slot = {&type, std::move(system)};
    systemLookups_.clear();
    rebuildSystemOrder();
}

// systems_ is indexed by phase, so walking it gives phase order; empty slots are left out.
void Scene::rebuildSystemOrder() {
    systemOrder_.clear();
    for (const SystemSlot& slot : systems_)
        if (slot.system) systemOrder_.push_back(slot.system.get());
}

void Scene::simulate(float scaledDelta) {
    // A copy (into a kept buffer, so no allocation per frame): events delivered here may bring
    // to life a component that adds a system.
    systemPass_ = systemOrder_;
    // A system added during this loop is first run by the next pass that copies systemOrder_,
    // which may be present() in the same frame.
    for (SceneSystem* s : systemPass_) s->simulate(scaledDelta);
}

void Scene::update() {
    // Everything live at the start of the pass starts first, then updates; what comes to life
    // during the pass waits for the next frame.
    refreshLiveLists();
    // Copied before any Start runs, so a behaviour that a Start brings to life is not updated in
    // this pass.
    hookPass_ = updateList_;
    if (anyUnstarted_) {
        behaviourPass_ = liveList_;
        bool waiting = false;
        for (Behaviour* b : behaviourPass_) {
            if (b->started_) continue;
            // An earlier Start may have disabled or destroyed this one. It stays unstarted, and
            // `waiting` makes the next update() look again.
            if (!b->isActiveAndEnabled() || b->object().destroyed_) {
                waiting = true;
                continue;
            }
            // Set before the call, so Start is not entered twice if it leads back here.
            b->started_ = true;
            b->Start();
        }
        anyUnstarted_ = waiting;
    }
    for (Behaviour* b : hookPass_) {
        // Checked again for each behaviour, because the hooks before it may have disabled or
        // destroyed it.
        if (!b->hasUpdate_ || !b->started_ || !b->isActiveAndEnabled() || b->object().destroyed_)
            continue;
        b->Update();
        // The flag can drop during the call itself. Counting that makes the next
        // refreshLiveLists() leave the behaviour out of the list.
        if (!b->hasUpdate_) ++hooksLost_;
    }
}

void Scene::stepRoutines() {
    // The owner list is rebuilt after a routine start or a component list change. An owner whose
    // routines have all ended may linger in it, so emptiness is tested again below.
    if (ownersAt_ != routineStarts_ || ownersComponents_ != componentsVersion_) {
        routineOwners_.clear();
        for (Behaviour* b : behaviours_)
            if (!b->routines_.empty()) routineOwners_.push_back(b);
        ownersAt_ = routineStarts_;
        ownersComponents_ = componentsVersion_;
    }
    auto& list = behaviourPass_;
    list.clear();
    // Tests the object but not the behaviour's enabled state, so routines of a disabled behaviour
    // keep running while its object is active.
    for (Behaviour* b : routineOwners_)
        if (!b->routines_.empty() && !b->object_->destroyed_ && b->object_->activeInHierarchy())
            list.push_back(b);
    // Walks the filtered copy, and checks again because one behaviour's routines may destroy or
    // deactivate another's object.
    for (Behaviour* b : list)
        if (!b->object().destroyed_ && b->object().activeInHierarchy()) b->stepRoutines();
}

// Refreshes again to pick up behaviours that came to life since update(). Those not yet started
// are skipped, so Start comes before their first LateUpdate.
void Scene::lateUpdate() {
    refreshLiveLists();
    hookPass_ = lateUpdateList_;
    for (Behaviour* b : hookPass_) {
        if (!b->hasLateUpdate_ || !b->started_ || !b->isActiveAndEnabled() ||
            b->object().destroyed_)
            continue;
        b->LateUpdate();
        if (!b->hasLateUpdate_) ++hooksLost_;
    }
}

void Scene::present() {
    systemPass_ = systemOrder_;
    for (SceneSystem* s : systemPass_) s->present();
}

// Does not test started_, so OnGUI may run before Start. beforeEach may be empty; it runs just
// before each OnGUI that is really called, not for skipped behaviours.
void Scene::onGui(const std::function<void()>& beforeEach) {
    refreshLiveLists();
    hookPass_ = guiList_;
    for (Behaviour* b : hookPass_) {
        if (!b->hasOnGui_ || !b->isActiveAndEnabled() || b->object().destroyed_) continue;
        if (beforeEach) beforeEach();
        b->OnGUI();
        if (!b->hasOnGui_) ++hooksLost_;
    }
}

void Scene::endFrame() {
    // Hooks may destroy more objects. Those land in the emptied pendingDestroy_ and form the next
    // batch, so the loop ends when a round adds none.
    while (!pendingDestroy_.empty()) {
        std::vector<Object*> batch;
        batch.swap(pendingDestroy_);
        // Hooks first, while every doomed object still exists; then unlink and free.
        for (Object* o : batch) {
            for (auto& c : o->components_) {
                if (c->live_) {
                    c->setLive(false);
                    c->onDeactivated();
                }
            }
        }
        // Separate from the loop above, so the whole batch is deactivated before any of it is
        // detached.
        for (Object* o : batch)
            for (auto& c : o->components_)
                if (c->awake_) c->onDetached();
        for (Object* o : batch) {
            Transform& t = o->transform_;
            // Only a surviving parent needs its child list mended; a doomed parent goes with its
            // children. Reading the parent is possible because nothing in the batch is freed until
            // the erase below.
            if (t.parent_ && !t.parent_->object().destroyed_) t.parent_->detachChild(&t);
            if (!t.parent_) removeRoot(*o);
            // The scene's lists hold raw pointers, so components leave them before their object is
            // released.
            for (auto& c : o->components_) unregisterComponent(*c);
        }
        // The set allows a single sweep over objects_ for the whole batch, and the survivors keep
        // their creation order.
        std::unordered_set<const Object*> gone(batch.begin(), batch.end());
        objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                      [&](const std::shared_ptr<Object>& o) {
                                          return gone.count(o.get()) > 0;
                                      }),
                       objects_.end());
    }
}

}  // namespace host
