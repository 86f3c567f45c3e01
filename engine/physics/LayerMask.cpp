/*
 * Keeps one program-wide table of layer names and translates between names, indices and bit masks.
 * Lookups scan the table, so a rename takes effect at the next call.
 */
#include "engine/physics/LayerMask.h"

#include <array>

namespace engine {

namespace {

// Built on first use, so it is ready even when called during static initialisation.
std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string empty;
    if (layer < 0 || layer >= kLayerCount) return empty;
    return Names()[layer];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) return;
    Names()[layer] = std::move(name);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    // An unknown name gives -1, which MaskOf turns into 0.
    for (std::string_view n : names) mask |= MaskOf(NameToLayer(n));
    return mask;
}

}  // namespace engine
