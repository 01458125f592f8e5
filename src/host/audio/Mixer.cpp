// Mixing voices: linear interpolation between clip samples, per-voice gain ramps.
#include "host/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

// Turns the model's once-a-frame voice lists into a continuous signal. submit() pairs each voice
// with a slot, corrects its play head and sets gain ramps; mix() advances the slots and sums them
// into the output. Both work on the first count_ entries of slots_ without a lock of their own, so
// callers on different threads must keep them apart, as SdlMixer does with the device lock. Slots
// leave only through mix() or compact(), which close the gaps in order.
constexpr float kSampleScale = 1.0f / 32768.0f;

// Later code relies on this: place() takes fmod by the frame count, and mixSlot() reads one or two
// samples per frame.
bool playable(const Voice& v) {
    return v.clip && v.clip->sampleRate > 0 && v.clip->frameCount() > 0 &&
           (v.clip->channels == 1 || v.clip->channels == 2);
}

// The distance from b to a along the clip, the short way round for a looping clip.
double offset(double a, double b, double length, bool loop) {
    double d = a - b;
    if (loop && length > 0) {
        // In a loop of 100 frames, a = 2 and b = 98 give -96, which becomes 4: a is just past the
        // wrap.
        d = std::fmod(d, length);
        if (d > length / 2) d -= length;
        if (d < -length / 2) d += length;
    }
    return d;
}

}  // namespace

Mixer::Mixer(int sampleRate, int channels) {
    setFormat(sampleRate, channels);
}

void Mixer::setFormat(int sampleRate, int channels) {
    rate_ = sampleRate > 0 ? sampleRate : 48000;
    channels_ = std::max(1, channels);
}

// Ramps from the gain reached so far, so a change in mid-ramp causes no jump. From 0 to 1 the step
// is 1/256.
void Mixer::rampTo(Slot& s, float gain) {
    s.target = gain;
    if (s.gain == gain) {
        s.rampLeft = 0;
        return;
    }
    s.rampLeft = kRampFrames;
    s.step = (gain - s.gain) / kRampFrames;
}

void Mixer::place(Slot& s, double frame) {
    const double length = static_cast<double>(s.clip->frameCount());
    if (s.loop) {
        frame = std::fmod(frame, length);
        if (frame < 0) frame += length;
    }
    // Recomputed on each call, so moving an ended slot back makes it sound again.
    s.ended = !s.loop && frame >= length;
    s.frame = std::clamp(frame, 0.0, length);
}

Mixer::Slot* Mixer::match(const Voice& v) {
    Slot* best = nullptr;
    double bestDistance = 0;
    const double length = static_cast<double>(v.clip->frameCount());
    for (std::size_t i = 0; i < count_; ++i) {
        Slot& s = slots_[i];
        // A claimed slot is taken, so two voices of one clip get two slots. A fading slot is not
        // revived; its voice starts in a new one.
        if (s.claimed || !s.listed || s.clip != v.clip || s.loop != v.loop) continue;
        double d = std::fabs(offset(s.frame, v.frame, length, v.loop));
        if (!best || d < bestDistance) best = &s, bestDistance = d;
    }
    return best;
}

void Mixer::submit(const Voice* voices, std::size_t count) {
    for (std::size_t i = 0; i < count_; ++i) slots_[i].claimed = false;
    for (std::size_t k = 0; k < count; ++k) {
        const Voice& v = voices[k];
        if (!playable(v)) continue;
        Slot* s = match(v);
        if (s) {
            // At 44100 Hz this is 4410 clip frames, or 8820 at pitch 2.
            const double tolerance = kResyncSeconds * v.clip->sampleRate * std::max(1.0f, v.pitch);
            const double length = static_cast<double>(v.clip->frameCount());
            // Catches replays the tolerance would miss: going from frame 3000 back to 0 is within
            // 4410. Loops are left out because they go back whenever they wrap.
            const bool restarted = !v.loop && v.frame < s->reported;
            if (restarted || std::fabs(offset(s->frame, v.frame, length, v.loop)) > tolerance)
                place(*s, v.frame);
            rampTo(*s, v.gain);
        } else {
            if (count_ == kMaxVoices) compact();
            if (count_ == kMaxVoices) continue;  // every slot is listed this frame
            s = &slots_[count_++];
            *s = Slot{};
            s->clip = v.clip;
            s->loop = v.loop;
            // A new voice starts at full gain, without a ramp.
            s->gain = s->target = v.gain;
            place(*s, v.frame);
        }
        s->pitch = v.pitch;
        s->reported = v.frame;
        s->claimed = true;
    }
    // What the model no longer lists fades out and is then dropped.
    for (std::size_t i = 0; i < count_; ++i) {
        Slot& s = slots_[i];
        s.listed = s.claimed;
        // Skipping slots already headed for 0 keeps later submits from restarting their fade.
        if (!s.listed && s.target != 0) rampTo(s, 0);
    }
}

// Room for a new voice: drops the fading voices first.
void Mixer::compact() {
    std::size_t n = 0;
    // Slots added during this submit are claimed but not yet listed, so both flags count.
    for (std::size_t i = 0; i < count_; ++i)
        if (slots_[i].listed || slots_[i].claimed) slots_[n++] = slots_[i];
    count_ = n;
}

bool Mixer::mixSlot(Slot& s, float* out, std::size_t frames) {
    if (s.ended) return s.listed;
    const AudioClip& c = *s.clip;
    const std::size_t length = c.frameCount();
    // A 44100 Hz clip at pitch 1 on a 48000 Hz output moves 0.91875 clip frames per output frame.
    const double step = static_cast<double>(s.pitch) * c.sampleRate / rate_;
    const bool stereo = c.channels == 2;
    const std::int16_t* data = c.samples.data();
    for (std::size_t f = 0; f < frames; ++f) {
        if (s.rampLeft > 0) {
            // The last step takes the target itself, so rounding cannot keep a fade from reaching
            // the exact 0 tested below.
            s.gain = --s.rampLeft == 0 ? s.target : s.gain + s.step;
        } else if (!s.listed && s.gain == 0) {
            return false;
        }
        // Comes after the ramp so that a held voice can still fade out and be dropped.
        if (step <= 0) continue;  // a rate of 0 holds the tape: silence
        const std::size_t i = static_cast<std::size_t>(s.frame);
        const float t = static_cast<float>(s.frame - static_cast<double>(i));
        std::size_t j = i + 1;
        // The last frame blends into the first in a loop, and into itself otherwise.
        if (j >= length) j = s.loop ? 0 : i;
        float left, right;
        if (stereo) {
            left = data[2 * i] + (data[2 * j] - data[2 * i]) * t;
            right = data[2 * i + 1] + (data[2 * j + 1] - data[2 * i + 1]) * t;
        } else {
            left = right = data[i] + (data[j] - data[i]) * t;
        }
        const float g = s.gain * kSampleScale;
        float* o = out + f * static_cast<std::size_t>(channels_);
        if (channels_ == 1) {
            o[0] += (left + right) * 0.5f * g;
        } else {
            // Channels beyond the second stay silent.
            o[0] += left * g;
            o[1] += right * g;
        }
        s.frame += step;
        if (s.frame >= static_cast<double>(length)) {
            if (!s.loop) {
                s.ended = true;
                s.frame = static_cast<double>(length);
                return s.listed;
            }
            // fmod, since one step can span more than a whole short clip.
            s.frame = std::fmod(s.frame, static_cast<double>(length));
        }
    }
    return true;
}

void Mixer::mix(float* out, std::size_t frames) {
    std::fill(out, out + frames * static_cast<std::size_t>(channels_), 0.0f);
    std::size_t n = 0;
    for (std::size_t i = 0; i < count_; ++i)
        if (mixSlot(slots_[i], out, frames)) slots_[n++] = slots_[i];
    count_ = n;
    // Clamped only after summing, so loud voices can still cancel each other.
    for (std::size_t k = 0; k < frames * static_cast<std::size_t>(channels_); ++k)
        out[k] = std::clamp(out[k], -1.0f, 1.0f);
}

}  // namespace host
