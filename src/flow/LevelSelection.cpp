// The level list's unlock, click sound, back key and level buttons.
#include "flow/LevelSelection.h"

#include <algorithm>
#include <string>

#include "common/PrefKeys.h"
#include "host/audio/AudioSource.h"
#include "host/core/Log.h"
#include "host/input/Input.h"
#include "host/prefs/Prefs.h"
#include "host/scene/SceneManager.h"
#include "host/ui/Button.h"
#include "services/ExitDialog.h"

// Runs the level list on top of the progress kept in the prefs, which GameDialogs raises after a
// win. Awake corrects and reads that progress, Start clears the chosen level and checks how the
// buttons are wired, and Update unlocks buttons and handles the back key and the click sound. A
// press reaches button, which records the level in the static lnumber and shows the loading
// object; it does not load the scene itself.
HOST_REGISTER_COMPONENT(LevelSelection, "LevelSelection");
HOST_PROCESS_STATE(LevelSelection::lnumber = 0);

void LevelSelection::bind(host::Binder<LevelSelection>& b) {
    b.field("levels", &LevelSelection::levels)
        .field("levelOpen", &LevelSelection::levelOpen)
        .field("loading", &LevelSelection::loading)
        .field("backBtn", &LevelSelection::backBtn)
        .field("bsound", &LevelSelection::bsound)
        .field("lockicon", &LevelSelection::lockicon)
        .field("check", &LevelSelection::check);
    b.method("button", &LevelSelection::button).method("backbuttton", &LevelSelection::backbuttton);
}

namespace {

std::string levelScene(int level) {
    return "level" + std::to_string(level);
}

}  // namespace

void LevelSelection::Awake() {
    host::Prefs& prefs = host::prefs();
    host::debugLog(std::to_string(prefs.getInt(PrefKeys::levelOpen())));
    // A stored 0 means no progress yet, and level 1 has to be open for the player to begin.
    if (prefs.getInt(PrefKeys::levelOpen()) == 0) prefs.setInt(PrefKeys::levelOpen(), 1);
    // Winning level 15, at scene index 17, makes GameDialogs store 16, which is brought back to 15
    // here.
    if (prefs.getInt(PrefKeys::levelOpen()) == 16) prefs.setInt(PrefKeys::levelOpen(), 15);
    // This is a copy taken once; a later change to the prefs is not seen until the next Awake.
    levelOpen = prefs.getInt(PrefKeys::levelOpen());

    // Too few buttons is only reported; unlock limits itself to the buttons present.
    if (levels.size() < static_cast<std::size_t>(kLevelCount))
        faults_.report(*this, "levels",
                       "holds " + std::to_string(levels.size()) +
                           " level buttons; the level list needs " + std::to_string(kLevelCount));
}

void LevelSelection::Start() {
    lnumber = 0;
    ExitDialog::create(exitClass, exitClassObject);
    checkLevelButtons();
}

void LevelSelection::Update() {
    host::Input& in = host::input();
    // Acts when the key is released, on Android only, and goes two places back in the ladder.
    if (in.getKeyUp("escape") && in.platform() == host::Platform::Android)
        host::scenes().loadScene(host::scenes().currentIndex() - 2);

    unlock();

    host::Ray ray;
    check = flow_menu::pointerHit(*this, faults_, ray, hit);
    if (check && in.getMouseButtonDown()) playClick();
}

void LevelSelection::unlock() {
    // Progress beyond the buttons that exist unlocks them all.
    const int open = std::min(levelOpen, static_cast<int>(levels.size()));
    // With levelOpen 3 this visits entries 0 to 2, the first three buttons. It runs every frame,
    // so faults_ is what keeps one bad entry from filling the log.
    for (int j = 0; j < open; ++j) {
        const std::string field = "levels/" + std::to_string(j);
        host::Object* level = levels[static_cast<std::size_t>(j)].get();
        if (!level) {
            faults_.report(*this, field, "is not set");
            continue;
        }
        if (auto* b = level->getComponent<host::Button>())
            b->setEnabled(true);
        else
            faults_.report(*this, field, "names '" + level->path() + "', which has no Button");
        // The lock icon is found by position, so any other object placed first under the button
        // would be hidden in its place.
        host::Transform* icon = level->transform().child(0);
        if (!icon) {
            faults_.report(*this, field,
                           "names '" + level->path() + "', which has no lock icon (first child)");
            continue;
        }
        // The field is overwritten on each pass and ends up holding the icon of the last level
        // unlocked.
        lockicon = icon->object().ref();
        lockicon->setActive(false);
    }
}

// The click needs both an AudioSource on this object and a sound in bsound; if either is missing,
// the fault is reported and nothing plays.
void LevelSelection::playClick() {
    auto* source = object().getComponent<host::AudioSource>();
    if (!source)
        return faults_.report(*this, "bsound", "cannot play: this object has no AudioSource");
    if (!bsound) return faults_.report(*this, bsound, "is not set");
    source->playOneShot(bsound);
}

void LevelSelection::button(int lnum) {
    const std::string name = levelScene(lnum);
    // The check comes before any change, so a number without a scene leaves lnumber as it was.
    if (host::scenes().ladder().indexOf(name) < 0) {
        faults_.report(
            *this, "button(" + std::to_string(lnum) + ")",
            "names no scene '" + name + "' in the ladder; the loading screen stays hidden");
        return;
    }
    // Set before the loading object is activated, so the choice is already in place when that
    // object comes up.
    lnumber = lnum;
    if (loading)
        loading->setActive(true);
    else
        faults_.report(*this, "loading", "is not set");
}

void LevelSelection::backbuttton() {
    host::scenes().loadScene(0);
}

// Checks the wiring of the buttons when the list starts, rather than at a click. It only reports:
// a wrongly wired button keeps its call.
void LevelSelection::checkLevelButtons() {
    const host::SceneLadder& ladder = host::scenes().ladder();
    for (const host::Ref<host::Object>& level : levels) {
        auto* b = level ? level->getComponent<host::Button>() : nullptr;
        if (!b) continue;  // reported by the unlock
        for (std::size_t i = 0; i < b->onClick.size(); ++i) {
            const host::UiCall& call = b->onClick[i];
            // A button may carry other calls as well; those are not judged here.
            if (call.component != "LevelSelection" || call.method != "button") continue;
            int lnum = 0;
            if (!call.integerArgument(lnum)) continue;  // the call itself reports it
            const std::string name = levelScene(lnum);
            const std::string what = "calls LevelSelection.button(" + std::to_string(lnum) + "), ";
            const std::string field = "onClick/" + std::to_string(i);
            const int index = ladder.indexOf(name);
            if (index < 0)
                faults_.report(*b, field, what + "but the ladder has no scene '" + name + "'");
            else if (index != lnum + 2)
                faults_.report(*b, field,
                               what + "but scene '" + name + "' sits at index " +
                                   std::to_string(index) + "; level k belongs at index k + 2");
        }
    }
}
