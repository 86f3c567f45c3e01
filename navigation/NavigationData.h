#pragma once
// The navigation's editor data: which content types each manager defines and the
// prefab (a builder registered in engine::Resources) that shows each one, plus the
// popup manager's lists. Read from JSON and validated once, at load: any problem
// throws NavigationDataError naming the file and the field.

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Transform;
}

namespace tavlo {

class ContentManagerBase;
class PopupManager;

class NavigationDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ManagerDefinitionsData {
    // Sorting order of the manager's canvas (popups open at this + 5).
    int SortingOrder = 0;
    // Variation -> content type -> prefab resource path. Always holds "Default".
    std::map<std::string, std::map<std::string, std::string>> Variations;
};

struct PopupManagerData {
    bool ShouldOpenPopup = true;
    std::vector<std::string> PopupsWithTransparentBackground;
    std::map<std::string, std::vector<std::string>> PanelBlackList;
    std::vector<std::string> NoDuplicateList;
};

struct NavigationData {
    ManagerDefinitionsData Panels;
    ManagerDefinitionsData Popups;
    ManagerDefinitionsData Overlays;
    PopupManagerData Popup;
};

// `sourceName` names the text in error messages (normally its file path).
NavigationData ParseNavigationData(std::string_view jsonText, const std::string& sourceName);
NavigationData LoadNavigationData(const std::filesystem::path& file);

// Builds every definition's view from its prefab under `parent` (the manager's own
// object when null), hidden, with its content type set, and adds it to the manager.
// Throws NavigationDataError when a prefab is not registered or builds no content.
void InstantiateDefinitions(ContentManagerBase& manager, const ManagerDefinitionsData& data,
                            engine::Transform* parent = nullptr);
void ApplyPopupManagerData(PopupManager& manager, const PopupManagerData& data);

}  // namespace tavlo
