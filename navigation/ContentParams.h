#pragma once
// Parameters of one opening of a content. Shared between the caller, the manager
// (its active parameters) and the view (the parameters of its last opening), so
// they travel as std::shared_ptr; a null pointer is "no parameters".

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tavlo {

class ContentParams {
public:
    ContentParams() = default;
    explicit ContentParams(std::string contentType) : ContentType(std::move(contentType)) {}
    virtual ~ContentParams() = default;

    std::string ContentType;
    // Called with the content's result once it has closed (after the manager's Closed event).
    std::function<void(bool)> CloseCallback;
    // Called once the content has opened (after the manager's Opened event).
    std::function<void()> OpenCallback;

    // Text form used in log lines.
    virtual std::string ToString() const;

protected:
    ContentParams(const ContentParams&) = default;
    ContentParams& operator=(const ContentParams&) = default;
};

class PanelParams : public ContentParams {
public:
    explicit PanelParams(std::string contentType) : ContentParams(std::move(contentType)) {}

    // An image reference for panel transitions; carried for the panels, unused here.
    std::string TransitionImage;

    // Member-by-member copy. Parameter classes deriving from this one override it so
    // that the copy keeps their own type.
    virtual std::shared_ptr<PanelParams> CreateShallowCopy() const { return std::make_shared<PanelParams>(*this); }
    std::string ToString() const override;

    PanelParams(const PanelParams&) = default;
    PanelParams& operator=(const PanelParams&) = default;
};

class OverlayParams : public ContentParams {
public:
    explicit OverlayParams(std::string contentType, bool ignoreCloseButton = false, bool showBackgroundImage = true,
                           bool animationEnabled = true)
        : ContentParams(std::move(contentType)),
          IgnoreCloseButton(ignoreCloseButton),
          ShowBackgroundImage(showBackgroundImage),
          AnimationEnabled(animationEnabled) {}

    // Carried for the overlays themselves; the framework only reads AnimationEnabled.
    bool IgnoreCloseButton = false;
    bool ShowBackgroundImage = true;
    bool AnimationEnabled = true;

    std::string ToString() const override;
};

class LoadingOverlayParams : public OverlayParams {
public:
    explicit LoadingOverlayParams(bool animationEnabled = true)
        : OverlayParams("LoadingOverlay", false, true, animationEnabled) {}
};

enum class NavigationType : std::uint8_t {
    Queue = 0,  // waits its turn behind everything already waiting
    Stack = 1,  // goes in front of everything waiting
};

const char* ToString(NavigationType type);

// Equal when the content types are equal: the wait list treats two requests for the
// same popup as the same request.
class PopupParams : public ContentParams {
public:
    // showBackgroundImage is accepted for callers' convenience and not stored.
    explicit PopupParams(std::string contentType, tavlo::NavigationType navigationType = tavlo::NavigationType::Queue,
                         bool forceShow = false, bool showBackgroundImage = true)
        : ContentParams(std::move(contentType)), NavigationType(navigationType), ForceShow(forceShow) {}

    tavlo::NavigationType NavigationType = tavlo::NavigationType::Queue;
    // Opens even while the active panel blacklists it.
    bool ForceShow = false;
    // Set by the popup manager when it opens the popup: its canvas order + 5.
    int SortingOrder = 0;

    bool operator==(const PopupParams& other) const { return this == &other || ContentType == other.ContentType; }
    // The untyped comparison also asks for the same concrete class.
    bool Equals(const ContentParams* other) const;
    std::size_t Hash() const { return std::hash<std::string>{}(ContentType); }

    std::string ToString() const override;
};

class AsyncPopupParams : public PopupParams {
public:
    // An empty loadingOverlayContentType keeps "LoadingOverlay". customOpeningAnimation
    // is accepted and not stored.
    explicit AsyncPopupParams(std::string contentType, int waitTimeInSeconds = -1, bool showLoadingOverlay = true,
                              std::string loadingOverlayContentType = {},
                              tavlo::NavigationType navigationType = tavlo::NavigationType::Queue,
                              std::function<void()> customOpeningAnimation = {}, bool forceShow = false);
    // Wraps plain popup parameters: content type, navigation type and force-show are
    // copied; the loading overlay is on with the default type.
    explicit AsyncPopupParams(const PopupParams& popupParams, int waitTimeInSeconds = -1);

    // Seconds before the popup gives up on its content; -1 waits without limit.
    int WaitTimeInSeconds = -1;
    bool ShowLoadingOverlay = true;
    std::string LoadingOverlayContentType = "LoadingOverlay";

    std::string ToString() const override;
};

}  // namespace tavlo

template <>
struct std::hash<tavlo::PopupParams> {
    std::size_t operator()(const tavlo::PopupParams& p) const noexcept { return p.Hash(); }
};
