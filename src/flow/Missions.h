// The level's mission description, typed into a 3D text one character at a time with a typing
// sound each, chosen by the scene index from the five texts the fifteen levels share in turn.
#pragma once

#include <string>

#include "flow/MenuSupport.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/core/Routine.h"
#include "host/render/TextMesh.h"

class Missions : public host::Behaviour {
  public:
    host::ClipRef clip;    // typing sound
    std::string mission1;  // the description being typed; set when the scene starts
    std::string mission2 = "Criminal is Breaking Out his Gang Members";
    int l = 0;  // next character to type; carries on across calls, never reset
    host::Ref<host::TextMesh> missionTextMesh;
    // Plays `clip`; the audio source on this object when not set.
    host::Ref<host::AudioSource> audioSource;
    bool isMissionTyping = false;  // true once the whole text has been typed

    // The description for a scene index, or null when the index has none.
    static const char* missionFor(int sceneIndex);

    // Types `str` (the text in mission1), one character every `showtime` seconds.
    void StartMissionMessage(float showtime, const std::string& str);
    // Types mission2, one character every 0.1 s, alongside anything already typing.
    void StartMissionMessage();

    void Start() override;

    static void bind(host::Binder<Missions>& b);

  private:
    host::Routine MissionCorutine(float t, std::string str);
    host::Routine MissionCorutine2(std::string str);
    void missionOne(const std::string& str);
    void missionTwo(const std::string& str);
    // Appends source[l] to the 3D text; false (reported) when there is no such character.
    bool typeFrom(const std::string& source);
    void playTypingSound();
    bool showTextObject();

    host::FaultOnce faults_;
};
