#pragma once
// A navigable content: a panel, popup or overlay shown by one of the content
// managers. The content's scene object is active exactly while the content is shown.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "navigation/ContentParams.h"

namespace tavlo {

class ContentBase : public engine::Component {
public:
    // The type this content shows; overwritten from the parameters at each opening.
    std::string ContentType;
    // Sound names for the contents' own use; the framework does not play them.
    std::string OpeningAudioClip;
    std::string ClosingAudioClip;
    // Copied from the parameters at each opening.
    std::function<void(bool)> CloseCallback;
    std::function<void()> OpenCallback;

    // The parameters of the last opening (null before the first).
    const std::shared_ptr<ContentParams>& Params() const { return _params; }

    engine::Event<> Opened;        // finished opening
    engine::Event<bool> Closed;    // finished closing, with the content's result
    engine::Event<> Opening;       // became visible and starts opening

    // The managers drive these; concrete contents override them.
    virtual void Open(std::shared_ptr<ContentParams> params);
    // Hides the content's object. Nothing is raised.
    virtual void Close();
    // Raises Opened, then calls OpenCallback.
    virtual void OnOpened();
    // Raises Closed(IsSuccess), then calls CloseCallback(IsSuccess).
    virtual void OnClosed();

protected:
    ContentBase() = default;

    void Initialize(std::shared_ptr<ContentParams> params);
    void InternalActivateContent();
    void OnOpening();

    // The result handed on at close; a concrete content sets it.
    bool IsSuccess = false;
    std::shared_ptr<ContentParams> _params;
};

}  // namespace tavlo
