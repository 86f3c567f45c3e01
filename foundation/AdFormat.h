#pragma once
// Advertisement formats, as the session reports carry them.

namespace tavlo {

enum class AdFormat : int {
    None = 0,
    Banner = 1,
    Interstitial = 2,
    RewardedVideo = 3,
    Native = 4,
};

}  // namespace tavlo
