/*
 * Checks sound output at three levels: the synthesized effect samples, a mixer fed with constant
 * buffers, and the static Audio calls without an output device. Constant input turns expected
 * mixes into plain arithmetic, sample times voice volume times master volume. Mixed output is
 * interleaved stereo, so frame n starts at out[2 * n].
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundSynth.h"

namespace {

using namespace engine;

// Starts from 0, so an empty buffer counts as silence.
float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

TEST(SoundSynth, EffectsAreShortAudibleAndInRange) {
    struct Row {
        SoundEffect effect;
        const char* name;
        float minSeconds, maxSeconds;
    };
    const Row rows[] = {
        {SoundEffect::Hit, "hit", 0.05f, 0.3f},         {SoundEffect::Pickup, "pickup", 0.05f, 0.3f},
        {SoundEffect::LevelUp, "levelup", 0.3f, 1.0f},  {SoundEffect::Boss, "boss", 0.5f, 1.5f},
        {SoundEffect::Click, "click", 0.01f, 0.1f},
    };
    for (const Row& row : rows) {
        std::vector<float> s = SynthesizeSound(row.effect);
        // One float counts as one frame here, since effects are mono.
        float seconds = static_cast<float>(s.size()) / Audio::kSampleRate;
        EXPECT_GE(seconds, row.minSeconds) << row.name;
        EXPECT_LE(seconds, row.maxSeconds) << row.name;
        EXPECT_GT(Peak(s), 0.1f) << row.name;
        EXPECT_LE(Peak(s), 1.0f) << row.name;
        EXPECT_LT(std::fabs(s.back()), 0.05f) << row.name << " ends without a click";
        EXPECT_EQ(SoundName(row.effect), std::string(row.name));
        EXPECT_TRUE(Audio::HasSound(row.name));
    }
    EXPECT_EQ(SynthesizeSound(SoundEffect::Hit), SynthesizeSound(SoundEffect::Hit));  // no randomness between runs
}

TEST(AudioMixer, MixesVoicesScaledByVolumeAndMasterUntilTheyEnd) {
    AudioMixer mixer;
    auto tone = std::make_shared<const std::vector<float>>(100, 0.5f);
    mixer.Play(tone, 0.5f, 1.0f);
    std::vector<float> out(2 * 60);
    mixer.Mix(out.data(), 60);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], 0.25f);  // both channels

    mixer.SetMasterVolume(0.5f);
    mixer.Mix(out.data(), 60);  // frames 60..99 of the voice, then silence
    // 0.5 sample * 0.5 voice * 0.5 master. Only 40 frames were left, so frame 50 must be zero; it
    // held 0.25 after the first mix, which shows that Mix overwrites the buffer.
    EXPECT_FLOAT_EQ(out[0], 0.125f);
    EXPECT_FLOAT_EQ(out[2 * 50], 0.0f);
    EXPECT_EQ(mixer.ActiveVoices(), 0u);

    mixer.SetMasterVolume(0);
    mixer.Play(tone, 1.0f, 1.0f);
    mixer.Mix(out.data(), 60);
    EXPECT_EQ(Peak(out), 0.0f);

    // Double pitch plays twice as fast.
    mixer.SetMasterVolume(1);
    // Drops the voice started at zero volume, so that it can't add to the next mix.
    mixer.StopAll();
    mixer.Play(tone, 1.0f, 2.0f);
    mixer.Mix(out.data(), 60);
    EXPECT_EQ(mixer.ActiveVoices(), 0u);
    // At pitch 2 the 100 samples last 50 output frames: frame 49 still sounds, frame 51 is past
    // the end.
    EXPECT_FLOAT_EQ(out[2 * 49], 0.5f);
    EXPECT_FLOAT_EQ(out[2 * 51], 0.0f);
}

TEST(AudioMixer, LoudMixesAreLimitedAndTheVoiceCountIsCapped) {
    AudioMixer mixer;
    auto loud = std::make_shared<const std::vector<float>>(1000, 1.0f);
    for (std::size_t i = 0; i < AudioMixer::kMaxVoices + 5; ++i) mixer.Play(loud, 1.0f, 1.0f);
    EXPECT_EQ(mixer.ActiveVoices(), AudioMixer::kMaxVoices);
    std::vector<float> out(2 * 10);
    mixer.Mix(out.data(), 10);
    // Full-scale voices add up beyond 1, so the limiter must hold the sum in range yet keep it
    // loud.
    EXPECT_GT(out[0], 0.8f);
    EXPECT_LE(out[0], 1.0f);
}

TEST(Audio, HeadlessPlaysSilentlyAndKeepsTheMasterVolume) {
    EXPECT_FALSE(Audio::HasDevice());
    // The result tells whether the name is known, not whether a voice started: the mixer stays
    // empty.
    EXPECT_TRUE(Audio::Play("hit"));
    EXPECT_FALSE(Audio::Play("no such sound"));
    EXPECT_EQ(Audio::Mixer().ActiveVoices(), 0u);
    Audio::SetMasterVolume(0);
    EXPECT_EQ(Audio::MasterVolume(), 0.0f);
    // Values above 1 are clamped to 1.
    Audio::SetMasterVolume(3);
    EXPECT_EQ(Audio::MasterVolume(), 1.0f);
    Audio::RegisterSound("beep", std::vector<float>(10, 0.1f));
    EXPECT_TRUE(Audio::Play("beep"));
    auto names = Audio::SoundNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "beep"), names.end());
}

}  // namespace
