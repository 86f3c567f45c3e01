/*
 * Applies opening parameters to a view, toggles its scene object and passes opened and closed
 * notifications on, events first and callbacks second.
 */
#include "navigation/ContentBase.h"

#include "engine/core/GameObject.h"

namespace tavlo {

void ContentBase::Initialize(std::shared_ptr<ContentParams> params) {
    _params = std::move(params);
    // Null parameters clear _params but leave the previous type and callbacks in place.
    if (!_params) return;
    OpenCallback = _params->OpenCallback;
    CloseCallback = _params->CloseCallback;
    ContentType = _params->ContentType;
}

void ContentBase::Open(std::shared_ptr<ContentParams> params) {
    Initialize(std::move(params));
    InternalActivateContent();
}

void ContentBase::InternalActivateContent() {
    GetGameObject().SetActive(true);
    Opening.Raise();
}

void ContentBase::OnOpening() { Opening.Raise(); }

void ContentBase::Close() { GetGameObject().SetActive(false); }

void ContentBase::OnOpened() {
    Opened.Raise();
    // A copy: the callback may open this content again and replace its own slot.
    if (auto callback = OpenCallback) callback();
}

void ContentBase::OnClosed() {
    // Read once, so the event and the callback report the same result even if a listener changes
    // IsSuccess.
    const bool success = IsSuccess;
    Closed.Raise(success);
    if (auto callback = CloseCallback) callback(success);
}

}  // namespace tavlo
