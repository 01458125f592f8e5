// The sound and music switches and the scenes' music loops.
#include "flow/SoundSettings.h"

#include "common/PrefKeys.h"
#include "host/audio/AudioListener.h"
#include "host/audio/AudioSource.h"
#include "host/core/Object.h"
#include "host/prefs/Prefs.h"

// Keeps sound and music as "off" flags in the preferences, where zero means on, and turns them
// into listener volumes of 0 or 1. A toggle flips its flag, then has applySoundSwitches and show
// read the preferences back, so the flag must be written first. SoundSettings only shows the state
// when it starts; the volumes are set by a toggle or by MusicLoop's start.
HOST_REGISTER_COMPONENT(SoundSettings, "SoundSettings");
HOST_REGISTER_COMPONENT(MusicLoop, "MusicLoop");

void applySoundSwitches() {
    host::audio().setEffectsVolume(host::prefs().getInt(PrefKeys::soundOff) ? 0 : 1);
    host::audio().setMusicVolume(host::prefs().getInt(PrefKeys::musicOff) ? 0 : 1);
}

void SoundSettings::bind(host::Binder<SoundSettings>& b) {
    b.field("soundText", &SoundSettings::soundText)
        .field("musicText", &SoundSettings::musicText)
        .method("toggleSound", &SoundSettings::toggleSound)
        .method("toggleMusic", &SoundSettings::toggleMusic);
}

void SoundSettings::Start() {
    show();
}

void SoundSettings::toggleSound() {
    // Any nonzero flag counts as off, so a stored 5 becomes 0 and the sound returns.
    host::prefs().setInt(PrefKeys::soundOff, host::prefs().getInt(PrefKeys::soundOff) ? 0 : 1);
    applySoundSwitches();
    show();
}

void SoundSettings::toggleMusic() {
    host::prefs().setInt(PrefKeys::musicOff, host::prefs().getInt(PrefKeys::musicOff) ? 0 : 1);
    applySoundSwitches();
    show();
}

void SoundSettings::show() {
    const bool sound = !host::prefs().getInt(PrefKeys::soundOff);
    const bool music = !host::prefs().getInt(PrefKeys::musicOff);
    if (soundText)
        soundText->text = sound ? "Sound: On" : "Sound: Off";
    else
        faults_.notSet(*this, "soundText");
    if (musicText)
        musicText->text = music ? "Music: On" : "Music: Off";
    else
        faults_.notSet(*this, "musicText");
}

void MusicLoop::Start() {
    // Runs before the source is looked up, so the switches are applied even without an
    // AudioSource, and music that is off starts at volume 0.
    applySoundSwitches();
    if (auto* source = object().getComponent<host::AudioSource>()) {
        source->music = true;
        source->loop = true;
        if (!source->isPlaying()) source->play();
    } else {
        host::reportSceneFault(*this, "", "needs an AudioSource with the music clip on its object",
                               "flow");
    }
}
