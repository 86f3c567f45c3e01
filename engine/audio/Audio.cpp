/*
 * Sound effects are looked up by name in a library and played through one shared mixer, both
 * created on first use. The library starts with the synthesised effects, and registered sounds
 * join the same map. Play passes the mixer a shared pointer to the samples, and the open device
 * pulls the mixed result.
 */
#include "engine/audio/Audio.h"

#include <map>
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundSynth.h"

namespace engine {

namespace {

using Library = std::map<std::string, std::shared_ptr<const std::vector<float>>, std::less<>>;

Library& Sounds() {
    static Library library = [] {
        Library l;
        for (SoundEffect e : {SoundEffect::Hit, SoundEffect::Pickup, SoundEffect::LevelUp, SoundEffect::Boss,
                              SoundEffect::Click})
            l[SoundName(e)] = std::make_shared<const std::vector<float>>(SynthesizeSound(e));
        return l;
    }();
    return library;
}

}  // namespace

AudioMixer& Audio::Mixer() {
    static AudioMixer mixer;
    return mixer;
}

bool Audio::OpenDevice() { return audio_device::IsOpen() || audio_device::Open(Mixer()); }

void Audio::CloseDevice() {
    // The device closes before the voices are cleared, so a later OpenDevice starts silent instead
    // of resuming old sounds.
    audio_device::Close();
    Mixer().StopAll();
}

bool Audio::HasDevice() { return audio_device::IsOpen(); }

void Audio::SetMasterVolume(float volume) { Mixer().SetMasterVolume(volume); }

float Audio::MasterVolume() { return Mixer().MasterVolume(); }

bool Audio::Play(std::string_view name, float volume, float pitch) {
    auto it = Sounds().find(name);
    if (it == Sounds().end()) return false;
    // Without a device nobody pulls the mix, so voices would pile up: queue nothing.
    if (HasDevice()) Mixer().Play(it->second, volume, pitch);
    return true;
}

bool Audio::HasSound(std::string_view name) { return Sounds().find(name) != Sounds().end(); }

void Audio::RegisterSound(std::string name, std::vector<float> samples) {
    // Replacing a name swaps only the map's pointer; a voice still playing the old buffer keeps it
    // alive through its own shared_ptr.
    Sounds()[std::move(name)] = std::make_shared<const std::vector<float>>(std::move(samples));
}

std::vector<std::string> Audio::SoundNames() {
    std::vector<std::string> names;
    for (auto& [name, samples] : Sounds()) names.push_back(name);
    return names;
}

}  // namespace engine
