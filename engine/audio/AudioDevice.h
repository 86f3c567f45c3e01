#pragma once
// The platform output behind Audio: SDL in builds with the renderer
// (SdlAudioDevice.cpp), nothing otherwise (NullAudioDevice.cpp). Internal.

namespace engine {

class AudioMixer;

namespace audio_device {
bool Open(AudioMixer& mixer);
void Close();
bool IsOpen();
}  // namespace audio_device

}  // namespace engine
