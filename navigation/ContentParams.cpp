/*
 * Builds the popup parameter variants, compares them and renders parameters as text for logs. The
 * asynchronous variant either takes its settings directly or wraps plain popup parameters, and in
 * both cases reuses the PopupParams constructor for the common part.
 */
#include "navigation/ContentParams.h"

#include <typeinfo>

namespace tavlo {

namespace {
const char* BoolText(bool b) { return b ? "True" : "False"; }
}  // namespace

std::string ContentParams::ToString() const { return "ContentParams(ContentType: " + ContentType + ")"; }

std::string PanelParams::ToString() const { return "PanelParams(ContentType: " + ContentType + ")"; }

std::string OverlayParams::ToString() const {
    return "OverlayParams(ContentType: " + ContentType + ", IgnoreCloseButton: " + BoolText(IgnoreCloseButton) +
           ", ShowBackgroundImage: " + BoolText(ShowBackgroundImage) +
           ", AnimationEnabled: " + BoolText(AnimationEnabled) + ")";
}

// Any value other than Stack reads as "Queue".
const char* ToString(NavigationType type) { return type == NavigationType::Stack ? "Stack" : "Queue"; }

bool PopupParams::Equals(const ContentParams* other) const {
    if (!other) return false;
    if (other == this) return true;
    // Compares the dynamic classes, so a PopupParams and an AsyncPopupParams both for "Shop" are
    // unequal here, although operator== treats them as equal.
    if (typeid(*other) != typeid(*this)) return false;
    return ContentType == other->ContentType;
}

std::string PopupParams::ToString() const {
    // The tavlo:: qualifier is needed because the member ToString hides the free function inside
    // the class.
    return "PopupParams(ContentType: " + ContentType + ", NavigationType: " + tavlo::ToString(NavigationType) +
           ", ForceShow: " + BoolText(ForceShow) + ", SortingOrder: " + std::to_string(SortingOrder) + ")";
}

AsyncPopupParams::AsyncPopupParams(std::string contentType, int waitTimeInSeconds, bool showLoadingOverlay,
                                   std::string loadingOverlayContentType, tavlo::NavigationType navigationType,
                                   std::function<void()> /*customOpeningAnimation*/, bool forceShow)
    : PopupParams(std::move(contentType), navigationType, forceShow),
      WaitTimeInSeconds(waitTimeInSeconds),
      ShowLoadingOverlay(showLoadingOverlay) {
    // The member initializer has already set the default type, so an empty argument simply leaves
    // it.
    if (!loadingOverlayContentType.empty()) LoadingOverlayContentType = std::move(loadingOverlayContentType);
}

// SortingOrder is not taken over from the source; it starts at 0 until it is assigned at opening.
AsyncPopupParams::AsyncPopupParams(const PopupParams& popupParams, int waitTimeInSeconds)
    : PopupParams(popupParams.ContentType, popupParams.NavigationType, popupParams.ForceShow),
      WaitTimeInSeconds(waitTimeInSeconds) {}

std::string AsyncPopupParams::ToString() const {
    return "AsyncPopupParams(ContentType: " + ContentType + ", NavigationType: " + tavlo::ToString(NavigationType) +
           ", ForceShow: " + BoolText(ForceShow) + ", WaitTimeInSeconds: " + std::to_string(WaitTimeInSeconds) +
           ", ShowLoadingOverlay: " + BoolText(ShowLoadingOverlay) +
           ", LoadingOverlayContentType: " + LoadingOverlayContentType + ")";
}

}  // namespace tavlo
