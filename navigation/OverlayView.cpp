/*
 * Opens and closes an overlay, either in one step or with a scale tween, depending on the stored
 * parameters. OpenOverlay stores them before it calls Open, and Close reads the same ones, so both
 * directions go by the same setting. The close button stays hidden and without its listener until
 * OnOpened has run, and a click goes through Nav::Overlay() rather than closing the view directly.
 */
#include "navigation/OverlayView.h"

#include "navigation/Nav.h"
#include "engine/ui/Button.h"
#include "navigation/NavUi.h"

namespace tavlo {

void OverlayView::SetCloseButton(engine::Button* button, std::vector<engine::GameObject*> elements) {
    CloseButton.Reset(button);
    _closeButtonElements.clear();
    for (engine::GameObject* element : elements) _closeButtonElements.emplace_back(element);
}

void OverlayView::Open(std::shared_ptr<tavlo::OverlayParams> params) { ContentBase::Open(std::move(params)); }

void OverlayView::OpenOverlay(std::shared_ptr<tavlo::OverlayParams> params) {
    // Stored before the move below, because AnimationEnabled() reads the member.
    OverlayParams = params;
    Open(std::move(params));
    SetCloseButtonVisibility(false);
    // Full size first: an animated close leaves the scale at 0.3, and the path without animation
    // returns with whatever is set here.
    GetTransform().SetLocalScale(1.0f);
    if (!AnimationEnabled()) {
        OnOpened();
        SetCloseButtonVisibility(true);
        return;
    }
    GetTransform().SetLocalScale(0.3f);
    navui::TweenScale(*this, 1.0f, 0.3f, navui::ScaleEase::OutBack, navui::TweenTime::Scaled,
                      [self = engine::Ref<OverlayView>(this)] {
                          if (OverlayView* view = self.Get()) {
                              view->OnOpened();
                              view->SetCloseButtonVisibility(true);
                          }
                      });
}

void OverlayView::Close() {
    // Hidden first, so that a second click cannot start another close during the 0.2 s tween.
    SetCloseButtonVisibility(false);
    if (!AnimationEnabled()) {
        ContentBase::Close();
        OnClosed();
        return;
    }
    navui::TweenScale(*this, 0.3f, 0.2f, navui::ScaleEase::InBack, navui::TweenTime::Scaled,
                      [self = engine::Ref<OverlayView>(this)] {
                          if (OverlayView* view = self.Get()) {
                              // The qualified call matters: the virtual Close() would start the
                              // closing tween again.
                              view->ContentBase::Close();
                              view->OnClosed();
                          }
                      });
}

void OverlayView::CloseButtonClicked() {
    engine::Button* button = CloseButton.Get();
    if (!button || !button->GetGameObject().ActiveSelf()) return;
    if (OverlayManager* overlays = Nav::Overlay()) overlays->Close();
}

void OverlayView::SetCloseButtonVisibility(bool willBeOpened) {
    engine::Button* button = CloseButton.Get();
    if (!button) return;
    for (auto& element : _closeButtonElements)
        if (engine::GameObject* object = element.Get()) object->SetActive(willBeOpened);
    button->GetGameObject().SetActive(willBeOpened);
    // The listener is attached only while the button is shown.
    if (willBeOpened && !_closeButtonListener) {
        _closeButtonListener = button->OnClick.Subscribe([self = engine::Ref<OverlayView>(this)] {
            if (OverlayView* view = self.Get()) view->CloseButtonClicked();
        });
    } else if (!willBeOpened && _closeButtonListener) {
        button->OnClick.Unsubscribe(_closeButtonListener);
    }
}

}  // namespace tavlo
