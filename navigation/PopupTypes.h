#pragma once
// Small types of the popup wait list.

#include <algorithm>
#include <any>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "navigation/ContentParams.h"

namespace tavlo {

class PopupManager;

// One waiting request.
struct ViewInfo {
    std::shared_ptr<PopupParams> Params;
    bool Restore = false;
    // Handed to the view's RestorePopup; any value or none.
    std::any RestoreArgs;

    static ViewInfo CreateOpenInfo(std::shared_ptr<PopupParams> params) { return ViewInfo{std::move(params), false, {}}; }
    // Params are those the popup view of that type last opened with (none when it never
    // opened, or the type has no definition). manager: null means Nav::Popup().
    static ViewInfo CreateRestoreInfo(const std::string& contentType, std::any restoreArgs,
                                      PopupManager* manager = nullptr);

    // Requests are the same when they ask for the same popup in the same way.
    bool operator==(const ViewInfo& other) const {
        return Restore == other.Restore && static_cast<bool>(Params) == static_cast<bool>(other.Params) &&
               (!Params || *Params == *other.Params);
    }
};

struct ListContainer {
    std::vector<std::string> List;

    ListContainer() = default;
    ListContainer(std::initializer_list<std::string> items) : List(items) {}
    explicit ListContainer(std::vector<std::string> items) : List(std::move(items)) {}

    bool Contains(const std::string& item) const { return std::find(List.begin(), List.end(), item) != List.end(); }
};

// A panel with entry animations of its own implements this so that waiting popups
// are held back until they are done.
class IPanelAnimationsHandler {
public:
    virtual ~IPanelAnimationsHandler() = default;
    virtual engine::Event<bool>& AllAnimationsFinished() = 0;  // isSkipped
    virtual bool IsAnimationsFinished() const = 0;
};

}  // namespace tavlo
