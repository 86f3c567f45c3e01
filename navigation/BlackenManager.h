#pragma once
// Keeps one darkened background image behind whichever popup or overlay is on top,
// and lifts chosen UI elements above the darkening while particular contents show.
// The background object is active exactly while a popup or an overlay is active.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace tavlo {

class OverlayManager;
class PopupManager;

struct NonBlockedObjectInfo {
    engine::Ref<engine::GameObject> Object;  // a UI element
    // Recorded when the dimming manager is created.
    engine::Ref<engine::GameObject> OriginalParent;
    // While one of these contents shows, the element is lifted above the darkening.
    std::vector<std::string> ContentTypes;
};

// The contents on top; an empty string is none.
struct ViewState {
    std::string Popup;
    std::string Overlay;
};

struct BlackenManagerSettings {
    engine::GameObject* PopupRoot = nullptr;    // the popup layer
    engine::GameObject* OverlayRoot = nullptr;  // the overlay layer
    engine::GameObject* BackgroundObject = nullptr;
    engine::Image* BackgroundObjectImage = nullptr;  // the darkening image
    std::vector<NonBlockedObjectInfo> NonBlockedObjects;
};

class BlackenManager : public engine::Component {
public:
    // The settings are taken at creation, when the manager records the elements'
    // parents and the image's alpha and subscribes to the popup and overlay managers.
    explicit BlackenManager(BlackenManagerSettings settings);

    void Awake() override;
    void OnDestroy() override;

    void HandleElementElevation(const ViewState& state);

private:
    void OnOverlayOpening(const std::string& contentType);
    void OnOverlayClosed(const std::string& contentType);
    void OnPopupOpening(const std::string& contentType);
    void OnPopupClosed(const std::string& contentType);
    void OnAllPopupsClosed();
    void SetAlpha(float alpha);
    void ActivateBackground();
    void MoveBackgroundUnder(engine::GameObject* root);
    bool OverlayActive() const;
    bool PopupActive() const;

    engine::Ref<engine::GameObject> _popupRoot;
    engine::Ref<engine::GameObject> _overlayRoot;
    engine::Ref<engine::GameObject> _backgroundObject;
    engine::Image* _backgroundObjectImage = nullptr;
    std::vector<NonBlockedObjectInfo> _nonBlockedObjects;
    float _initialAlphaValue = 1.0f;

    engine::Ref<OverlayManager> _overlays;
    engine::Ref<PopupManager> _popups;
    engine::EventHandle _overlayOpening, _overlayClosed, _popupOpening, _popupClosed, _allPopupsClosed;
};

}  // namespace tavlo
