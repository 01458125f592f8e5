// Builds a scene from its file into a scene that is held still (no Awake, no OnEnable): the
// files are read and checked, the objects created, then every field set, so that a field
// may point at any object of the file. The work can run at once or a few steps per frame.
// The caller brings the scene to life with finishBuild() only if no problem was found.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/core/Scene.h"
#include "host/scene/ScenePlan.h"
#include "host/scene/SceneProblem.h"
#include "host/scene/SceneSource.h"
#include "host/scene/SceneSchema.h"

namespace host {

class SceneBuilder {
  public:
    explicit SceneBuilder(SceneSource source);
    ~SceneBuilder();

    // Reads and checks the files and lays out the objects: the first step of every load.
    void prepare();
    bool prepared() const { return prepared_; }
    // Steps left after prepare(): one per object to create, then one per object to fill in.
    std::size_t remainingSteps() const;
    // Runs up to `steps` of them.
    void run(std::size_t steps);
    // prepare() and every step.
    void runAll();

    bool finished() const { return prepared_ && remainingSteps() == 0; }
    bool ok() const { return finished() && problems_.empty(); }
    std::vector<SceneProblem> problems() const { return problems_.items(); }
    const SceneSource& source() const { return source_; }

    // The built scene, still held (building() is true); null before it is finished.
    std::unique_ptr<Scene> takeScene();

  private:
    void createObject(std::size_t index);
    void fillObject(std::size_t index);
    void setField(Component& c, const scenefile::PlannedField& f);

    SceneSource source_;
    ProblemList problems_;
    scenefile::SceneDocument doc_;
    scenefile::ScenePlan plan_;
    std::unique_ptr<Scene> scene_;
    std::vector<Object*> created_;
    std::vector<std::vector<Component*>> components_;  // per object, per planned component
    std::size_t nextCreate_ = 0, nextFill_ = 0;
    bool prepared_ = false;
};

// Reads, checks and builds a scene file without bringing it to life, then throws it away:
// the whole check a scene gets before it loads, for tools and tests.
std::vector<SceneProblem> checkSceneFile(const std::filesystem::path& file,
                                         const std::filesystem::path& displayRoot);

}  // namespace host
