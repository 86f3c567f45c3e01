// Builds without SDL have no audio output: every call reports "no device".
#include "engine/audio/AudioDevice.h"

namespace engine::audio_device {

bool Open(AudioMixer&) { return false; }
void Close() {}
bool IsOpen() { return false; }

}  // namespace engine::audio_device
