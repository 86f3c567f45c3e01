#pragma once
// engine/audio: short sound effects and the master volume. Sounds are mono sample
// buffers mixed in software; the built-in effects are synthesised in code (no shipped
// files). The platform device is opened only when a window exists; without one (headless
// runs, tests) the same calls are a silent no-op. Depends on engine/core only; SDL is
// used in SdlAudioDevice.cpp, built with the renderer.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer;

class Audio {
public:
    static constexpr int kSampleRate = 48000;  // Hz, of every sound and of the mix

    // Opens the default output device (call once a window exists). False (logged) when
    // there is none or in builds without SDL; the game then stays silent.
    static bool OpenDevice();
    static void CloseDevice();
    static bool HasDevice();

    // The listener's master volume, 0..1 (clamped), applied to everything playing.
    static void SetMasterVolume(float volume);
    static float MasterVolume();

    // Starts a registered sound; false when no sound has that name. Without a device
    // nothing is queued. Volume 0..1; pitch scales the playback rate.
    static bool Play(std::string_view name, float volume = 1.0f, float pitch = 1.0f);
    static bool HasSound(std::string_view name);
    // Adds or replaces a sound: mono samples in -1..1 at kSampleRate.
    static void RegisterSound(std::string name, std::vector<float> samples);
    // The built-in effects: "hit", "pickup", "levelup", "boss", "click".
    static std::vector<std::string> SoundNames();

    // The mixer the device pulls from.
    static AudioMixer& Mixer();
};

}  // namespace engine
