#pragma once
// The game's sound effects, made by code: short envelopes over sine, square and noise
// voices. Deterministic (the noise has a fixed seed), mono, at Audio::kSampleRate.

#include <string_view>
#include <vector>

namespace engine {

enum class SoundEffect { Hit, Pickup, LevelUp, Boss, Click };

std::vector<float> SynthesizeSound(SoundEffect effect);
// "hit", "pickup", "levelup", "boss", "click".
const char* SoundName(SoundEffect effect);

}  // namespace engine
