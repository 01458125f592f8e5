// The player's two sound switches, the game's sounds and its music, kept in preferences of
// their own. The settings screen's buttons flip them; every scene's music loop applies them to
// the listener when it starts, so they hold from the first screen on.
#pragma once

#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/core/SceneFault.h"
#include "host/ui/Text.h"

// The listener's music and effects volumes from the preferences.
void applySoundSwitches();

// On the settings screen: the switches' buttons and the texts that show them.
class SoundSettings : public host::Behaviour {
  public:
    host::Ref<host::Text> soundText;  // "Sound: On" or "Sound: Off"
    host::Ref<host::Text> musicText;

    void Start() override;
    void toggleSound();
    void toggleMusic();

    static void bind(host::Binder<SoundSettings>& b);

  private:
    void show();
    host::FaultOnce faults_;
};

// A scene's music: plays its AudioSource's loop as music and applies the switches on start.
class MusicLoop : public host::Behaviour {
  public:
    void Start() override;
    static void bind(host::Binder<MusicLoop>&) {}
};
