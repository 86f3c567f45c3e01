/*
 * Turns the navigation's JSON text into plain data, then turns that data into views and manager
 * settings. Parsing reads the three manager blocks first and the popup settings last, because
 * those settings may name only popups and panels defined in the Default variations. No engine
 * object is touched while parsing, so malformed text fails before a view is built. Prefab paths
 * are checked only for being non-empty; whether a builder exists shows when InstantiateDefinitions
 * runs.
 */
#include "navigation/NavigationData.h"

#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "navigation/ContentManagerBase.h"
#include "navigation/PopupManager.h"

namespace tavlo {

namespace {

using nlohmann::json;

// Holds the checks shared by the blocks. Each takes the JSON value and its dotted path separately,
// so that an error can name the exact place, such as popups.variations.Default.SkillUpgradePopup.
class Reader {
public:
    explicit Reader(std::string source) : _source(std::move(source)) {}

    // Does not return, which is why callers dereference iterators right after a failed check
    // without an else branch.
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
        throw NavigationDataError(_source + ": field \"" + field + "\": " + problem);
    }

    const json& Object(const json& parent, const std::string& key, const std::string& path) const {
        auto it = parent.find(key);
        if (it == parent.end()) Fail(path, "is missing");
        if (!it->is_object()) Fail(path, "must be an object");
        return *it;
    }

    // Only zero length is refused; a string of one space passes.
    std::string NonEmptyString(const json& value, const std::string& path) const {
        if (!value.is_string() || value.get_ref<const std::string&>().empty()) Fail(path, "must be a non-empty string");
        return value.get<std::string>();
    }

    // A missing key gives an empty list, while a present key of another type, null included, is an
    // error. Elements are checked one by one, so a bad third entry is reported with [2] at the end
    // of its path.
    std::vector<std::string> StringList(const json& parent, const std::string& key, const std::string& path) const {
        std::vector<std::string> out;
        auto it = parent.find(key);
        if (it == parent.end()) return out;
        if (!it->is_array()) Fail(path, "must be an array of content types");
        for (std::size_t i = 0; i < it->size(); ++i)
            out.push_back(NonEmptyString((*it)[i], path + "[" + std::to_string(i) + "]"));
        return out;
    }

    // The block and its variations are required; sortingOrder may be left out and then stays 0.
    ManagerDefinitionsData Manager(const json& root, const std::string& key) const {
        ManagerDefinitionsData data;
        const json& manager = Object(root, key, key);
        if (auto order = manager.find("sortingOrder"); order != manager.end()) {
            // A number written as 5.0 is a floating-point value in the parser and is refused here.
            if (!order->is_number_integer()) Fail(key + ".sortingOrder", "must be an integer");
            // Read into a wider type first, so that 3000000000 is reported as out of range instead
            // of being narrowed to a wrong int.
            const auto value = order->get<long long>();
            if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
                Fail(key + ".sortingOrder", "is out of range");
            data.SortingOrder = static_cast<int>(value);
        }
        const json& variations = Object(manager, "variations", key + ".variations");
        // Popup() relies on this check: it reads the Default variation with at(), which would
        // throw a different exception if the entry were absent.
        if (!variations.contains(ContentManagerBase::DefaultVariation))
            Fail(key + ".variations.Default", "is missing (the \"Default\" variation must exist)");
        for (auto& [variation, contents] : variations.items()) {
            const std::string path = key + ".variations." + variation;
            if (variation.empty()) Fail(path, "variation names must not be empty");
            if (!contents.is_object()) Fail(path, "must be an object of content type -> prefab path");
            // Creates the entry even when the variation lists no contents, so an empty Default is
            // valid.
            auto& out = data.Variations[variation];
            for (auto& [contentType, prefab] : contents.items()) {
                if (contentType.empty()) Fail(path, "content types must not be empty");
                out[contentType] = NonEmptyString(prefab, path + "." + contentType);
            }
        }
        return data;
    }

    // Needs the panels and popups of `defined` to be filled already. A missing popupManager block
    // is allowed and leaves the defaults: popups may open and the lists are empty.
    PopupManagerData Popup(const json& root, const NavigationData& defined) const {
        PopupManagerData data;
        auto it = root.find("popupManager");
        if (it == root.end()) return data;
        if (!it->is_object()) Fail("popupManager", "must be an object");
        const json& block = *it;
        // Names are checked against Default only; a popup that exists just in another variation is
        // rejected.
        const auto& popups = defined.Popups.Variations.at(ContentManagerBase::DefaultVariation);
        const auto& panels = defined.Panels.Variations.at(ContentManagerBase::DefaultVariation);
        auto requirePopup = [&](const std::string& type, const std::string& path) {
            if (!popups.count(type)) Fail(path, "\"" + type + "\" is not a popup of popups.variations.Default");
        };

        if (auto flag = block.find("shouldOpenPopup"); flag != block.end()) {
            if (!flag->is_boolean()) Fail("popupManager.shouldOpenPopup", "must be true or false");
            data.ShouldOpenPopup = flag->get<bool>();
        }
        data.PopupsWithTransparentBackground =
            StringList(block, "popupsWithTransparentBackground", "popupManager.popupsWithTransparentBackground");
        for (std::size_t i = 0; i < data.PopupsWithTransparentBackground.size(); ++i)
            requirePopup(data.PopupsWithTransparentBackground[i],
                         "popupManager.popupsWithTransparentBackground[" + std::to_string(i) + "]");
        data.NoDuplicateList = StringList(block, "noDuplicateList", "popupManager.noDuplicateList");
        for (std::size_t i = 0; i < data.NoDuplicateList.size(); ++i)
            requirePopup(data.NoDuplicateList[i], "popupManager.noDuplicateList[" + std::to_string(i) + "]");

        if (auto list = block.find("panelBlackList"); list != block.end()) {
            if (!list->is_object()) Fail("popupManager.panelBlackList", "must be an object of panel -> popup list");
            for (auto& [panel, entries] : list->items()) {
                const std::string path = "popupManager.panelBlackList." + panel;
                if (!panels.count(panel)) Fail(path, "\"" + panel + "\" is not a panel of panels.variations.Default");
                // StringList looks the panel up by key once more, which lets it share the array
                // checks; the key exists, since this loop is visiting it.
                auto types = StringList(*list, panel, path);
                for (std::size_t i = 0; i < types.size(); ++i)
                    requirePopup(types[i], path + "[" + std::to_string(i) + "]");
                data.PanelBlackList[panel] = std::move(types);
            }
        }
        return data;
    }

private:
    std::string _source;
};

}  // namespace

// Throws on the first problem found, so a text with several mistakes reports one of them per load.
NavigationData ParseNavigationData(std::string_view jsonText, const std::string& sourceName) {
    Reader reader(sourceName);
    json root;
    try {
        root = json::parse(jsonText);
    } catch (const json::parse_error& e) {
        // Rethrown as the navigation's own error type, so callers catch one type for syntax and
        // content problems and still see the source name.
        throw NavigationDataError(sourceName + ": not valid JSON: " + e.what());
    }
    if (!root.is_object()) reader.Fail("(root)", "must be an object");
    NavigationData data;
    data.Panels = reader.Manager(root, "panels");
    data.Popups = reader.Manager(root, "popups");
    data.Overlays = reader.Manager(root, "overlays");
    // Must follow the panels and popups, whose names it checks.
    data.Popup = reader.Popup(root, data);
    return data;
}

NavigationData LoadNavigationData(const std::filesystem::path& file) {
    // Binary mode hands the parser the bytes as stored, with no line-ending translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw NavigationDataError(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseNavigationData(text.str(), file.string());
}

// Each pair of variation and content type gets its own object, so a type defined in two variations
// is built twice. The maps are ordered by key, so views are created in name order and not in the
// order of the file.
void InstantiateDefinitions(ContentManagerBase& manager, const ManagerDefinitionsData& data,
                            engine::Transform* parent) {
    if (!parent) parent = &manager.GetTransform();
    for (auto& [variation, contents] : data.Variations) {
        for (auto& [contentType, prefab] : contents) {
            engine::GameObject* object = engine::Resources::Instantiate(prefab, parent);
            if (!object)
                throw NavigationDataError("prefab \"" + prefab + "\" of content type " + contentType +
                                          " has no builder registered");
            // The content component may sit below the prefab's root, so the search covers the
            // children too.
            auto* content = object->GetComponentInChildren<ContentBase>(true);
            if (!content)
                throw NavigationDataError("prefab \"" + prefab + "\" of content type " + contentType +
                                          " builds no content component");
            // The type comes from the data and replaces whatever the builder set, which keeps the
            // view's name equal to the key it is registered under.
            content->ContentType = contentType;
            // Hides the content's own object, which is not necessarily the root of the prefab.
            content->GetGameObject().SetActive(false);
            manager.AddDefinition(contentType, content, variation);
        }
    }
}

void ApplyPopupManagerData(PopupManager& manager, const PopupManagerData& data) {
    manager.ShouldOpenPopup = data.ShouldOpenPopup;
    manager.SetPopupsWithTransparentBackground(data.PopupsWithTransparentBackground);
    // Rebuilt because the manager takes ListContainer values where the data holds plain vectors.
    std::map<std::string, ListContainer> blackList;
    for (auto& [panel, popups] : data.PanelBlackList) blackList.emplace(panel, ListContainer(popups));
    manager.SetPanelBlackList(std::move(blackList));
    manager.SetNoDuplicateList(ListContainer(data.NoDuplicateList));
}

}  // namespace tavlo
