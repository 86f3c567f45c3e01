/*
 * Clamps and stores the volume, then forwards the clamped value; an empty sink stops the
 * forwarding.
 */
#include "game/ui/MasterVolume.h"

#include <algorithm>

namespace chef {

void MasterVolume::Set(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (_sink) _sink(_volume);
}

void MasterVolume::SetSink(std::function<void(float)> sink) {
    _sink = std::move(sink);
    if (_sink) _sink(_volume);
}

}  // namespace chef
