// A scene: owns its objects, runs their behaviours' hooks in frame order, defers destruction
// to the end of the frame, and carries the per-scene systems (physics, animation, sound, UI),
// one to each phase of host/core/SystemPhase.h.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "host/core/Math.h"
#include "host/core/Object.h"
#include "host/core/SystemPhase.h"
#include "host/core/TypeLookups.h"

namespace host {

class Behaviour;

// A per-scene service with a part in the frame (physics steps and their events, animation,
// sound, the UI's pointers).
class SceneSystem {
  public:
    virtual ~SceneSystem() = default;
    // Its place among the scene's systems, a place of its own.
    virtual SystemPhase phase() const = 0;
    // Simulation for `scaledDelta` seconds of game time, before Update.
    virtual void simulate(float /*scaledDelta*/) {}
    // After LateUpdate, before the GUI pass.
    virtual void present() {}
};

class Scene {
  public:
    Scene(std::string name = "scene", int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    void setBuildIndex(int index) { buildIndex_ = index; }
    // The file the scene was loaded from (empty for scenes built in code); used in messages.
    const std::string& sourceFile() const { return sourceFile_; }
    void setSourceFile(std::string f) { sourceFile_ = std::move(f); }

    // New objects are active; their lifecycle hooks run at once unless the scene is still
    // being built (see beginBuild/finishBuild).
    Object& createObject(std::string name, Object* parent = nullptr);
    // A deep copy of `source` (from this scene), with references inside it pointing into the
    // copy, placed at a world position and rotation.
    Object& instantiate(Object& source, Vector3 position, Quaternion rotation,
                        Object* parent = nullptr);
    // Marks the object and its children; they go away at the end of the frame.
    void destroy(Object& object);

    // Any object at a path "a/b/c" from a top-level object, active or not.
    Object* find(std::string_view path) const;
    Object* findWithTag(std::string_view tag) const;  // first active object with the tag
    std::vector<Object*> findAllWithTag(std::string_view tag) const;  // all active ones
    const std::vector<Object*>& roots() const { return roots_; }
    // Every object in creation order (destroyed ones included until the end of the frame).
    std::vector<Object*> allObjects() const;

    // While building, hooks are held back; finishBuild wakes every active object in order.
    void beginBuild() { building_ = true; }
    void finishBuild();
    bool building() const { return building_; }

    // Frame phases, in the order the frame loop calls them.
    void simulate(float scaledDelta);
    void update();
    void stepRoutines();
    void lateUpdate();
    void present();
    // `beforeEach` runs before every behaviour's OnGUI (the GUI state reset).
    void onGui(const std::function<void()>& beforeEach = {});
    void endFrame();

    // Buttons and queries ask for their system every frame: kept answers spare hashing the
    // type's name.
    template <class S>
    S* system() const {
        return systemLookups_.get<S>([this]() -> S* {
            for (const SystemSlot& slot : systems_)
                if (slot.type && *slot.type == typeid(S)) return static_cast<S*>(slot.system.get());
            return nullptr;
        });
    }
    // Adds a system in its phase, or replaces the one of the same type. A second type asking
    // for a phase that is taken is refused: the process stops and says which two collided (a
    // fault in the runtime's own code, which no scene file can cause).
    template <class S>
    S& addSystem(std::unique_ptr<S> s) {
        S& ref = *s;
        placeSystem(typeid(S), std::move(s));
        return ref;
    }

    // Components in attach order; the frame loop walks stable copies of this list.
    const std::vector<Component*>& componentsInOrder() const { return components_; }
    // Changes whenever a component joins or leaves that list, for systems that keep their share
    // of it rather than search it every frame. Never the same for two scenes of one process, so
    // with the scene's address it names one state of one scene.
    std::uint64_t componentsVersion() const { return componentsVersion_; }

  private:
    friend class Object;
    friend class Transform;
    friend class Component;
    friend class Behaviour;
    void registerComponent(Component& c);
    void unregisterComponent(Component& c);
    void removeRoot(Object& o);
    void addRoot(Object& o);
    // Gathers the live behaviours and those of them that still have each hook again, after a
    // change of life or of the component list, or once a hook turned out to be empty.
    void refreshLiveLists();
    // A component came to life or stopped, or an object was destroyed.
    void noteLiveChange() { ++liveChanges_; }
    void noteRoutineStarted() { ++routineStarts_; }
    void placeSystem(const std::type_info& type, std::unique_ptr<SceneSystem> system);
    void rebuildSystemOrder();
    Object* findChild(const Object* parent, std::string_view name) const;

    std::string name_;
    int buildIndex_;
    std::string sourceFile_;
    std::vector<std::shared_ptr<Object>> objects_;
    std::vector<Object*> roots_;
    std::vector<Component*> components_;
    std::uint64_t componentsVersion_ = 0;
    std::vector<Behaviour*> behaviours_;
    // Stable copies for the passes, in kept buffers so a steady frame does not allocate: a pass
    // may outlive changes to the lists it walks.
    std::vector<Behaviour*> behaviourPass_, hookPass_;
    // The live behaviours in attach order, and the share of them with an Update, a LateUpdate
    // or an OnGUI of their own, so a frame walks only behaviours that have work in each pass.
    std::vector<Behaviour*> liveList_, updateList_, lateUpdateList_, guiList_;
    bool anyUnstarted_ = false;  // some live behaviour has not started yet
    std::uint64_t liveChanges_ = 0, hooksLost_ = 0;
    std::uint64_t liveListAt_ = ~0ull, liveListComponents_ = ~0ull, liveListHooks_ = ~0ull;
    // The behaviours that may hold routines: gathered again after a routine started anywhere.
    std::vector<Behaviour*> routineOwners_;
    std::uint64_t routineStarts_ = 0;
    std::uint64_t ownersAt_ = ~0ull, ownersComponents_ = ~0ull;
    std::vector<Object*> pendingDestroy_;
    struct SystemSlot {
        const std::type_info* type = nullptr;
        std::unique_ptr<SceneSystem> system;
    };
    std::array<SystemSlot, kSystemPhases> systems_;  // by phase
    TypeLookups<SceneSystem> systemLookups_;
    std::vector<SceneSystem*> systemOrder_;  // the systems held, in phase order
    std::vector<SceneSystem*> systemPass_;
    bool building_ = false;
    bool inTeardown_ = false;
};

}  // namespace host
