#pragma once
// Content types: the string names by which panels, popups and overlays are opened.
// Compared as exact, case-sensitive strings.

#include <string>

namespace tavlo {

struct CommonContentTypes {
    // The escape button's home panel.
    static constexpr const char* MainMenuPanel = "MainMenuPanel";
    static constexpr const char* UpdateRequiredPopup = "UpdateRequiredPopup";
    // Also the default cover of asynchronous popups.
    static constexpr const char* LoadingOverlay = "LoadingOverlay";
    static constexpr const char* NoInternetOverlay = "NoInternetOverlay";
    static constexpr const char* IDFAAuthorizationOverlay = "IDFAAuthorizationOverlay";
};

struct AdContentTypes {
    static constexpr const char* AdsNotReadyOverlay = "AdsNotReadyOverlay";
};

// The game's own contents. Static strings, set once on first use.
struct GameContentTypes {
    static inline const std::string LoadingPanel = "LoadingPanel";
    static inline const std::string InGamePanel = "InGamePanel";
    static inline const std::string GameOverPanel = "GameOverPanel";
    static inline const std::string SkillUpgradePopup = "SkillUpgradePopup";
};

}  // namespace tavlo
