// SDL2 output: a float stereo device whose callback pulls from the mixer on SDL's
// audio thread.
#include <SDL.h>

#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/LogSink.h"

namespace engine::audio_device {

namespace {

SDL_AudioDeviceID g_device = 0;
bool g_startedSubsystem = false;

void Callback(void* user, Uint8* stream, int length) {
    auto* mixer = static_cast<AudioMixer*>(user);
    mixer->Mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / (2 * sizeof(float)));
}

}  // namespace

bool Open(AudioMixer& mixer) {
    if (g_device) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            LogSink::Warning(std::string("Audio is off: ") + SDL_GetError());
            return false;
        }
        g_startedSubsystem = true;
    }
    SDL_AudioSpec want{};
    want.freq = Audio::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 11 ms: short enough for hit sounds to feel immediate
    want.callback = Callback;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants.
    g_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!g_device) {
        LogSink::Warning(std::string("Audio is off: ") + SDL_GetError());
        if (g_startedSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_startedSubsystem = false;
        return false;
    }
    SDL_PauseAudioDevice(g_device, 0);
    return true;
}

void Close() {
    if (g_device) SDL_CloseAudioDevice(g_device);
    g_device = 0;
    if (g_startedSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_startedSubsystem = false;
}

bool IsOpen() { return g_device != 0; }

}  // namespace engine::audio_device
