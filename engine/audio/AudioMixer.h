#pragma once
// A small software mixer: up to kMaxVoices sounds at once, each with its own volume and
// playback rate, summed into interleaved stereo floats and soft-limited. Safe to feed
// from the main thread while the audio thread pulls (one lock, held briefly).

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class AudioMixer {
public:
    static constexpr std::size_t kMaxVoices = 24;

    // The samples are shared, not copied; a full mixer drops its oldest voice.
    void Play(std::shared_ptr<const std::vector<float>> samples, float volume, float pitch);
    // Writes `frames` stereo frames (2 floats each) into out.
    void Mix(float* out, std::size_t frames);
    void StopAll();
    std::size_t ActiveVoices() const;

    void SetMasterVolume(float volume);
    float MasterVolume() const { return _master.load(std::memory_order_relaxed); }

private:
    struct Voice {
        std::shared_ptr<const std::vector<float>> samples;
        double position = 0;
        float volume = 1;
        float rate = 1;
    };
    mutable std::mutex _mutex;
    std::vector<Voice> _voices;
    std::atomic<float> _master{1.0f};
};

}  // namespace engine
