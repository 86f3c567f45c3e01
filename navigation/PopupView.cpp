/*
 * Plays a popup's opening and closing as scale tweens and reports OnOpened or OnClosed only when
 * the tween ends. OpenPopup and RestorePopup differ in how the content is shown, then share the
 * same animation. ClosePopupNow skips the tween and reports at once. The close button works only
 * between the end of opening and the start of closing.
 */
#include "navigation/PopupView.h"

#include "navigation/Nav.h"
#include "engine/ui/Button.h"
#include "navigation/NavUi.h"

namespace tavlo {

void PopupView::SetCloseButton(engine::Button* button, std::vector<engine::GameObject*> elements) {
    CloseButton.Reset(button);
    _closeButtonElements.clear();
    for (engine::GameObject* element : elements) _closeButtonElements.emplace_back(element);
}

bool PopupView::OpenPopup(std::shared_ptr<PopupParams> params) {
    Open(std::move(params));
    SetCloseButtonVisibility(false);
    OpeningAnimation();
    return true;
}

bool PopupView::RestorePopup(std::any info) {
    Restore(std::move(info));
    SetCloseButtonVisibility(false);
    OpeningAnimation();
    return true;
}

// The arguments are ignored here; a popup that needs them overrides this method.
void PopupView::Restore(std::any /*info*/) { InternalActivateContent(); }

void PopupView::Open(std::shared_ptr<PopupParams> params) { ContentBase::Open(std::move(params)); }

void PopupView::OpeningAnimation() {
    // Grows from wherever the scale is: after an animated close that is 0.3.
    navui::TweenScale(*this, 1.0f, 0.3f, navui::ScaleEase::OutBack, navui::TweenTime::Scaled,
                      [self = engine::Ref<PopupView>(this)] {
                          if (PopupView* view = self.Get()) {
                              view->OnOpened();
                              view->SetCloseButtonVisibility(true);
                          }
                      });
}

void PopupView::ClosePopup() { Close(); }

void PopupView::Close() {
    // The button goes first, so a second click cannot start another close while the popup shrinks.
    SetCloseButtonVisibility(false);
    ClosingAnimation();
}

void PopupView::ClosingAnimation() {
    navui::TweenScale(*this, 0.3f, 0.2f, navui::ScaleEase::InBack, navui::TweenTime::Scaled,
                      [self = engine::Ref<PopupView>(this)] {
                          if (PopupView* view = self.Get()) {
                              // The base version is named because the virtual Close() would lead
                              // back to ClosingAnimation and start the tween again.
                              view->ContentBase::Close();
                              view->OnClosed();
                          }
                      });
}

void PopupView::ClosePopupNow() {
    SetCloseButtonVisibility(false);
    ContentBase::Close();
    OnClosed();
}

void PopupView::CloseButtonClicked() {
    engine::Button* button = CloseButton.Get();
    if (!button || !button->GetGameObject().ActiveSelf()) return;
    // The manager passes the close on to the active popup's ClosePopup(), so its own closing steps
    // run too.
    if (PopupManager* popups = Nav::Popup()) popups->Close();
}

void PopupView::SetCloseButtonVisibility(bool willBeOpened) {
    engine::Button* button = CloseButton.Get();
    if (!button) return;
    for (auto& element : _closeButtonElements)
        if (engine::GameObject* object = element.Get()) object->SetActive(willBeOpened);
    button->GetGameObject().SetActive(willBeOpened);
    // The listener is attached only while the button is shown.
    if (willBeOpened && !_closeButtonListener) {
        // The handle check above keeps a repeated show from subscribing the click twice.
        _closeButtonListener = button->OnClick.Subscribe([self = engine::Ref<PopupView>(this)] {
            if (PopupView* view = self.Get()) view->CloseButtonClicked();
        });
    } else if (!willBeOpened && _closeButtonListener) {
        button->OnClick.Unsubscribe(_closeButtonListener);
    }
}

}  // namespace tavlo
