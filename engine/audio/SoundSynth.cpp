/*
 * Each built-in effect is computed sample by sample into a mono buffer at the engine's sample
 * rate. SynthesizeSound picks the generator and SoundName gives the matching library key. The
 * generators share the envelope and, where the pitch changes, add up a phase counted in cycles, so
 * one whole unit is one period.
 */
#include "engine/audio/SoundSynth.h"

#include <cmath>
#include <cstdint>

#include "engine/audio/Audio.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kRate = static_cast<float>(Audio::kSampleRate);

std::size_t Samples(float seconds) { return static_cast<std::size_t>(seconds * kRate); }

// A tiny linear congruential generator: the same noise on every run.
struct Noise {
    std::uint32_t state = 0x12345678u;
    float Next() {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly and map to -1 up to just below 1; the low bits of
        // such a generator repeat soonest and are dropped.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

// Attack then exponential decay; `decay` is the time constant in seconds.
float Envelope(float t, float attack, float decay) {
    // Both branches meet at 1 when t equals attack. With a decay of 0.05, the level is about 0.37
    // a further 0.05 s on.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

float Square(float phase) { return std::fmod(phase, 1.0f) < 0.5f ? 1.0f : -1.0f; }

std::vector<float> Hit() {
    // A dull thump under a burst of noise.
    std::vector<float> out(Samples(0.16f));
    Noise noise;
    float phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float freq = 160.0f - 300.0f * t;  // falling pitch
        // Summing freq / kRate keeps the wave continuous while the pitch falls from 160 Hz to
        // about 112 Hz at 0.16 s.
        phase += freq / kRate;
        float thump = std::sin(kTwoPi * phase) * Envelope(t, 0.002f, 0.05f);
        float crack = noise.Next() * Envelope(t, 0.001f, 0.02f);
        out[i] = 0.6f * thump + 0.35f * crack;
    }
    return out;
}

std::vector<float> Pickup() {
    // Two quick rising blips.
    std::vector<float> out(Samples(0.14f));
    float phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float freq = t < 0.06f ? 880.0f : 1320.0f;
        phase += freq / kRate;
        // The second blip restarts the envelope at 0.06 s, while the phase runs on.
        float local = t < 0.06f ? t : t - 0.06f;
        out[i] = 0.3f * Square(phase) * Envelope(local, 0.002f, 0.04f);
    }
    return out;
}

std::vector<float> LevelUp() {
    // A major arpeggio, C5 E5 G5 C6, each note ringing into the next.
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    const float step = 0.09f;
    // The last note starts at 0.27 s of 0.71 s, which leaves it 0.44 s to fade.
    std::vector<float> out(Samples(step * 4 + 0.35f));
    for (int n = 0; n < 4; ++n) {
        std::size_t start = Samples(step * static_cast<float>(n));
        for (std::size_t i = start; i < out.size(); ++i) {
            float t = static_cast<float>(i - start) / kRate;
            float tone = std::sin(kTwoPi * notes[n] * t) + 0.3f * std::sin(kTwoPi * 2 * notes[n] * t);
            // Notes are added, not assigned, because every earlier one still sounds to the end of
            // the buffer.
            out[i] += 0.22f * tone * Envelope(t, 0.004f, 0.18f);
        }
    }
    return out;
}

std::vector<float> Boss() {
    // A low growl with a slow wobble, swelling then fading.
    std::vector<float> out(Samples(0.9f));
    float phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float freq = 70.0f + 8.0f * std::sin(kTwoPi * 5.0f * t);
        phase += freq / kRate;
        // Subtracting the nearest whole cycle gives a sawtooth in -1..1: phase 0.25 yields 0.5 and
        // 0.75 yields -0.5.
        float saw = 2.0f * (phase - std::floor(phase + 0.5f));
        // Rises over 0.15 s, holds until 0.3 s, then decays to about 0.09 by the end.
        float swell = std::min(1.0f, t / 0.15f) * std::exp(-std::max(0.0f, t - 0.3f) / 0.25f);
        out[i] = 0.45f * (0.7f * saw + 0.3f * std::sin(kTwoPi * 2 * phase)) * swell;
    }
    return out;
}

std::vector<float> Click() {
    std::vector<float> out(Samples(0.03f));
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        out[i] = 0.4f * std::sin(kTwoPi * 2000.0f * t) * Envelope(t, 0.0005f, 0.006f);
    }
    return out;
}

}  // namespace

std::vector<float> SynthesizeSound(SoundEffect effect) {
    switch (effect) {
        case SoundEffect::Hit: return Hit();
        case SoundEffect::Pickup: return Pickup();
        case SoundEffect::LevelUp: return LevelUp();
        case SoundEffect::Boss: return Boss();
        case SoundEffect::Click: return Click();
    }
    // Reached only by a value outside the enum; AudioMixer::Play ignores an empty buffer.
    return {};
}

// These strings are the keys that Audio::Play looks up, so changing one changes the name callers
// must use.
const char* SoundName(SoundEffect effect) {
    switch (effect) {
        case SoundEffect::Hit: return "hit";
        case SoundEffect::Pickup: return "pickup";
        case SoundEffect::LevelUp: return "levelup";
        case SoundEffect::Boss: return "boss";
        case SoundEffect::Click: return "click";
    }
    return "";
}

}  // namespace engine
