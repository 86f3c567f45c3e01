/*
 * Voices queued by Play are summed by Mix into stereo blocks, each voice keeping a fractional read
 * position between calls. A voice leaves when it passes its last sample, is evicted or StopAll
 * clears the list. The mutex guards the list, while the master volume is atomic and read once per
 * block.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioMixer::Play(std::shared_ptr<const std::vector<float>> samples, float volume, float pitch) {
    // An empty buffer would make size() - 1 wrap in Mix, and a zero pitch would never reach the
    // end.
    if (!samples || samples->empty() || volume <= 0 || pitch <= 0) return;
    std::lock_guard lock(_mutex);
    // New voices go to the back, so the front one is the oldest.
    if (_voices.size() >= kMaxVoices) _voices.erase(_voices.begin());
    _voices.push_back({std::move(samples), 0.0, std::min(volume, 1.0f), pitch});
}

void AudioMixer::Mix(float* out, std::size_t frames) {
    std::fill(out, out + frames * 2, 0.0f);
    float master = MasterVolume();
    std::lock_guard lock(_mutex);
    for (Voice& v : _voices) {
        const std::vector<float>& s = *v.samples;
        const double last = static_cast<double>(s.size() - 1);
        for (std::size_t f = 0; f < frames && v.position <= last; ++f) {
            // Linear interpolation between neighbours, for pitched playback.
            auto i = static_cast<std::size_t>(v.position);
            float t = static_cast<float>(v.position - static_cast<double>(i));
            float a = s[i], b = i + 1 < s.size() ? s[i + 1] : 0.0f;
            float sample = (a + (b - a) * t) * v.volume * master;
            out[f * 2] += sample;
            out[f * 2 + 1] += sample;
            v.position += v.rate;
        }
    }
    std::erase_if(_voices, [](const Voice& v) { return v.position > static_cast<double>(v.samples->size() - 1); });
    // Several loud effects at once must not wrap around: a soft knee above 0.8.
    for (std::size_t i = 0; i < frames * 2; ++i) {
        float x = out[i];
        float m = std::fabs(x);
        // The curve meets the straight part at 0.8 with equal slope; a sum of 1.0 becomes about
        // 0.95, and larger ones approach 1.0.
        if (m > 0.8f) out[i] = std::copysign(0.8f + 0.2f * std::tanh((m - 0.8f) / 0.2f), x);
    }
}

void AudioMixer::StopAll() {
    std::lock_guard lock(_mutex);
    _voices.clear();
}

std::size_t AudioMixer::ActiveVoices() const {
    std::lock_guard lock(_mutex);
    return _voices.size();
}

void AudioMixer::SetMasterVolume(float volume) { _master.store(std::clamp(volume, 0.0f, 1.0f), std::memory_order_relaxed); }

}  // namespace engine
