/*
 * Reacts to the opening and closing events of the popup and overlay managers by moving a single
 * background object between their two layers. Awake records the state to restore later, namely
 * each element's parent and the image's alpha, and subscribes; OnDestroy undoes the subscriptions.
 * An overlay takes precedence: while one is active, popup events neither move the background nor
 * switch it off. Each opening or closing of a popup or overlay also passes through
 * HandleElementElevation, which reparents the listed elements under the background or back to
 * their recorded parents.
 */
#include "navigation/BlackenManager.h"

#include <algorithm>
#include <cctype>

#include "navigation/Nav.h"
#include "engine/ui/Graphic.h"

namespace tavlo {

namespace {
bool IsBlank(const std::string& s) {
    // An empty string counts as blank too, because all_of is true for an empty range. The unsigned
    // char parameter matters: std::isspace is undefined for negative char values.
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}
bool Holds(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}
}  // namespace

BlackenManager::BlackenManager(BlackenManagerSettings settings)
    : _popupRoot(settings.PopupRoot),
      _overlayRoot(settings.OverlayRoot),
      _backgroundObject(settings.BackgroundObject),
      _backgroundObjectImage(settings.BackgroundObjectImage),
      _nonBlockedObjects(std::move(settings.NonBlockedObjects)) {}

void BlackenManager::Awake() {
    for (auto& info : _nonBlockedObjects) {
        engine::GameObject* object = info.Object.Get();
        // An element without a parent gets an empty reference, and HandleElementElevation then
        // leaves it where it is instead of restoring it.
        engine::Transform* parent = object ? object->GetTransform().Parent() : nullptr;
        info.OriginalParent.Reset(parent ? &parent->GetGameObject() : nullptr);
    }
    if (_backgroundObjectImage) _initialAlphaValue = _backgroundObjectImage->Alpha();

    if (OverlayManager* overlays = Nav::Overlay()) {
        // The manager is kept as a reference so that OnDestroy unsubscribes from the same object
        // that was subscribed to here, and skips it if it has gone.
        _overlays.Reset(overlays);
        _overlayOpening = overlays->Opening.Subscribe([this](const std::string& t) { OnOverlayOpening(t); });
        _overlayClosed = overlays->Closed.Subscribe([this](const std::string& t) { OnOverlayClosed(t); });
    }
    if (PopupManager* popups = Nav::Popup()) {
        _popups.Reset(popups);
        _popupOpening = popups->Opening.Subscribe([this](const std::string& t) { OnPopupOpening(t); });
        _popupClosed = popups->Closed.Subscribe([this](const std::string& t) { OnPopupClosed(t); });
        _allPopupsClosed = popups->AllPopupsClosed.Subscribe([this] { OnAllPopupsClosed(); });
    }
}

void BlackenManager::OnDestroy() {
    if (OverlayManager* overlays = _overlays.Get()) {
        overlays->Opening.Unsubscribe(_overlayOpening);
        overlays->Closed.Unsubscribe(_overlayClosed);
    }
    if (PopupManager* popups = _popups.Get()) {
        popups->Opening.Unsubscribe(_popupOpening);
        popups->Closed.Unsubscribe(_popupClosed);
        popups->AllPopupsClosed.Unsubscribe(_allPopupsClosed);
    }
}

bool BlackenManager::OverlayActive() const {
    OverlayManager* overlays = _overlays.Get();
    return overlays && overlays->ActiveView();
}

bool BlackenManager::PopupActive() const {
    PopupManager* popups = _popups.Get();
    return popups && popups->ActiveView();
}

void BlackenManager::ActivateBackground() {
    if (engine::GameObject* background = _backgroundObject.Get(); background && !background->ActiveSelf())
        background->SetActive(true);
}

void BlackenManager::MoveBackgroundUnder(engine::GameObject* root) {
    engine::GameObject* background = _backgroundObject.Get();
    if (!background || !root) return;
    // Elements lifted under the background are its children, so they travel with it to the new
    // layer.
    background->GetTransform().SetParent(&root->GetTransform());
    // First child: drawn behind the contents of that layer.
    background->GetTransform().SetAsFirstSibling();
}

void BlackenManager::OnOverlayOpening(const std::string& contentType) {
    ActivateBackground();
    // The type is passed in because ContentManagerBase raises Opening before it switches its
    // active view; a lookup at this moment would still find the previous content.
    HandleElementElevation({"", contentType});
    MoveBackgroundUnder(_overlayRoot.Get());
}

void BlackenManager::OnPopupOpening(const std::string& contentType) {
    // The alpha of 0 lasts until OnPopupClosed puts the recorded value back; the object itself
    // stays active.
    if (PopupManager* popups = _popups.Get(); popups && Holds(popups->PopupsWithTransparentBackground(), contentType))
        SetAlpha(0.0f);
    HandleElementElevation({contentType, ""});
    // Under an overlay the background stays with the overlay.
    if (OverlayActive()) return;
    ActivateBackground();
    MoveBackgroundUnder(_popupRoot.Get());
}

void BlackenManager::OnOverlayClosed(const std::string& /*contentType*/) {
    // ContentManagerBase clears its active view before raising Closed, so the blank state resolves
    // to whatever still shows. This runs before the background may be switched off, so that
    // elements return to their own parents first.
    HandleElementElevation({"", ""});
    if (!PopupActive()) {
        if (engine::GameObject* background = _backgroundObject.Get()) background->SetActive(false);
    } else {
        MoveBackgroundUnder(_popupRoot.Get());
    }
}

void BlackenManager::OnPopupClosed(const std::string& /*contentType*/) {
    SetAlpha(_initialAlphaValue);
    HandleElementElevation({"", ""});
    // The background stays: between two waiting popups it does not flicker.
}

void BlackenManager::OnAllPopupsClosed() {
    // OnOverlayClosed switches the background off later, when it finds no active popup.
    if (OverlayActive()) return;
    if (engine::GameObject* background = _backgroundObject.Get()) background->SetActive(false);
}

void BlackenManager::SetAlpha(float alpha) {
    if (_backgroundObjectImage) _backgroundObjectImage->SetAlpha(alpha);
}

// Blank fields of the state are filled in from the managers' active views, so callers name only
// the content that is just opening and pass blanks after a close. An overlay hides the popup from
// the decision: with popup "Shop" and no overlay, an element listing "Shop" is lifted; with
// overlay "Loading" on top, the same element is restored unless it also lists "Loading".
void BlackenManager::HandleElementElevation(const ViewState& state) {
    engine::GameObject* background = _backgroundObject.Get();
    for (auto& info : _nonBlockedObjects) {
        std::string popup = state.Popup;
        std::string overlay = state.Overlay;
        if (IsBlank(overlay)) {
            OverlayManager* overlays = _overlays.Get();
            ContentBase* active = overlays ? overlays->ActiveView() : nullptr;
            overlay = active ? active->ContentType : std::string();
        }
        if (IsBlank(popup)) {
            PopupManager* popups = _popups.Get();
            ContentBase* active = popups ? popups->ActiveView() : nullptr;
            popup = active ? active->ContentType : std::string();
        }
        engine::GameObject* element = info.Object.Get();
        if (!element) continue;
        const bool lift = IsBlank(overlay) ? Holds(info.ContentTypes, popup) : false;
        if (lift || Holds(info.ContentTypes, overlay)) {
            if (background) element->GetTransform().SetParent(&background->GetTransform());
            // The first lifted element ends the walk.
            break;
        }
        if (engine::GameObject* parent = info.OriginalParent.Get()) {
            element->GetTransform().SetParent(&parent->GetTransform());
            // The original sibling position is not recorded, so a restored element becomes the
            // first child of its parent. Of several restored under one parent, the last one
            // handled ends up first.
            element->GetTransform().SetAsFirstSibling();
        }
    }
}

}  // namespace tavlo
