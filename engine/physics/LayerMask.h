#pragma once
// Names of the 32 physics layers and the bit masks built from them. A layer is
// the index (0..31) a GameObject carries; a mask has bit n set for layer n, and
// -1 (every bit) means every layer. The names are project settings shared by the
// whole program; the game names its layers once at start-up.

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kEverything = -1;
    static constexpr int kNothing = 0;

    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed or out-of-range layer.
    static const std::string& LayerToName(int layer);
    // Names a layer (an empty name clears it). Layer 0 is "Default" unless renamed.
    static void SetLayerName(int layer, std::string name);
    // Mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    // Mask of one layer; 0 for a layer outside 0..31.
    static int MaskOf(int layer) {
        return layer >= 0 && layer < kLayerCount ? static_cast<int>(1u << static_cast<unsigned>(layer)) : 0;
    }
    static bool Contains(int mask, int layer) { return (mask & MaskOf(layer)) != 0; }
};

}  // namespace engine
