// Mission descriptions and their typewriter. Each step waits in scaled time, so a paused or
// finished level holds the typing where it is.
#include "flow/Missions.h"

#include <array>

#include "host/core/Object.h"
#include "host/core/Scene.h"

// Picks a mission text by scene index and types it through a chain of short coroutines. Each link
// waits, plays the sound, adds one character and starts the next link; the chain ends when a link
// finds isMissionTyping already true. Both typers share that flag, the position l and the 3D text,
// so whatever one changes also affects the other.
HOST_REGISTER_COMPONENT(Missions, "Missions");

namespace {

// Level k stands at scene index k + 2; levels 1-5, 6-10 and 11-15 share these in turn.
constexpr int kFirstLevelIndex = 3;
constexpr int kLastLevelIndex = 17;
constexpr std::array<const char*, 5> kMissionTexts{
    "Drive the first car and load it on the\nlower portion of the truck. Similarly,\ndrive the "
    "second car on the truck.",
    "Drive the car and load it on the upper\nportion of the truck. Similarly, drive\nthe other "
    "car on the truck and park at\nmarked destination.",
    "Drive the truck through Rings and park\nit on to marked location.",
    "Unload all the cars from upper portion\nand park them on marked destination.",
    "Unload all cars from lower portion of\ntruck and park them on their destination.",
};

constexpr float kMission2Step = 0.1f;

}  // namespace

void Missions::bind(host::Binder<Missions>& b) {
    b.field("clip", &Missions::clip)
        .field("mission1", &Missions::mission1)
        .field("mission2", &Missions::mission2)
        .field("l", &Missions::l)
        .field("missionTextMesh", &Missions::missionTextMesh)
        .field("audioSource", &Missions::audioSource)
        .field("isMissionTyping", &Missions::isMissionTyping)
        .method("StartMissionMessage",
                static_cast<void (Missions::*)()>(&Missions::StartMissionMessage));
}

const char* Missions::missionFor(int sceneIndex) {
    if (sceneIndex < kFirstLevelIndex || sceneIndex > kLastLevelIndex) return nullptr;
    // Scene index 9, which is level 7, gives (9 - 3) % 5 = 1 and so the second text. The range
    // check above keeps the subtraction from going negative.
    return kMissionTexts[static_cast<std::size_t>(sceneIndex - kFirstLevelIndex) %
                         kMissionTexts.size()];
}

void Missions::Start() {
    const int index = scene().buildIndex();
    const char* text = missionFor(index);
    if (!text) {
        faults_.report(*this, "",
                       "has no mission text for scene index " + std::to_string(index) +
                           " (scene \"" + scene().name() + "\")");
        return;
    }
    // Must be set before typing starts, because missionOne takes its characters from mission1 and
    // not from the string passed along.
    mission1 = text;
    StartMissionMessage(0.1f, mission1);
}

bool Missions::showTextObject() {
    if (!missionTextMesh) {
        faults_.report(*this, "missionTextMesh", "is not set; the mission is not shown");
        return false;
    }
    missionTextMesh->object().setActive(true);
    return true;
}

void Missions::StartMissionMessage(float showtime, const std::string& str) {
    // Comes before the check of the text object, so even a call that cannot show anything ends the
    // typing in progress.
    StopAllCoroutines();
    if (!showTextObject()) return;
    isMissionTyping = false;
    StartCoroutine(MissionCorutine(showtime, str));
}

// Stops nothing, and l is not reset: if l stands at 10, the first character this adds is
// mission2[10].
void Missions::StartMissionMessage() {
    if (!showTextObject()) return;
    isMissionTyping = false;
    StartCoroutine(MissionCorutine2(mission2));
}

// The string is taken by value because it has to outlive the caller across the wait; it is then
// moved on to the next link. A text of three characters typed from l = 0 takes three links to
// type, a fourth that finds the end and sets the flag, and a fifth that returns at once.
host::Routine Missions::MissionCorutine(float t, std::string str) {
    if (isMissionTyping) co_return;
    co_await host::Wait{t};
    playTypingSound();
    missionOne(str);
    StartCoroutine(MissionCorutine(t, std::move(str)));
}

host::Routine Missions::MissionCorutine2(std::string str) {
    if (isMissionTyping) co_return;
    co_await host::Wait{kMission2Step};
    playTypingSound();
    missionTwo(str);
    StartCoroutine(MissionCorutine2(std::move(str)));
}

// The length comes from the text the typing was started with, the character from mission1;
// they are the same text unless a caller passed another one.
void Missions::missionOne(const std::string& str) {
    if (l < static_cast<int>(str.size())) {
        // A failed step also sets the flag, so the chain ends instead of failing again at every
        // step.
        if (!typeFrom(mission1)) isMissionTyping = true;
    } else {
        isMissionTyping = true;
    }
}

void Missions::missionTwo(const std::string& str) {
    // The length is that of the copy the typing started with, while the characters come from
    // mission2 as it is now.
    if (l < static_cast<int>(str.size())) {
        if (!typeFrom(mission2)) isMissionTyping = true;
    } else {
        isMissionTyping = true;
    }
}

bool Missions::typeFrom(const std::string& source) {
    // l is a bound field and can arrive with any value, so it is checked at both ends before it
    // becomes an unsigned index.
    if (l < 0 || l >= static_cast<int>(source.size())) {
        faults_.report(*this, "l",
                       "is " + std::to_string(l) + ", outside the " +
                           std::to_string(source.size()) + " characters of " +
                           host::boundFieldName(*this, &source) + "; typing stops");
        return false;
    }
    if (!missionTextMesh) {
        faults_.report(*this, "missionTextMesh", "is gone; typing stops");
        return false;
    }
    // Appends to what the 3D text already holds, so any text present before typing stays in front.
    // l moves on only after a character has been added.
    missionTextMesh->text += source[static_cast<std::size_t>(l)];
    l += 1;
    return true;
}

void Missions::playTypingSound() {
    // The fallback is looked up at each step and not stored in audioSource. A missing source or
    // clip only silences the typing; the characters still appear.
    host::AudioSource* source =
        audioSource ? audioSource.get() : object().getComponent<host::AudioSource>();
    if (!source) {
        faults_.report(*this, "audioSource",
                       "is not set and this object has no AudioSource; typing is silent");
        return;
    }
    if (!clip) {
        faults_.report(*this, "clip", "is not set; typing is silent");
        return;
    }
    source->playOneShot(clip);
}
