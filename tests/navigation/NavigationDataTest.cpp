/*
 * Checks the way from JSON text to usable views. The shipped file and a table of broken documents
 * exercise the parser, and a scene then turns parsed definitions into objects through prefab
 * builders. Builders are found by the prefab name in the data, so they have to be registered
 * before the definitions are instantiated. Parsing and building fail with the same exception type,
 * which names what was at fault.
 */
#include <filesystem>
#include <fstream>

#include "NavTestScene.h"
#include "engine/core/Resources.h"
#include "navigation/NavigationData.h"

namespace navtest {
namespace {

// The path starts from the location of this source file, so the working directory does not matter
// as long as the compiler expands __FILE__ to an absolute path.
const std::filesystem::path kContentsFile =
    std::filesystem::path(__FILE__).parent_path() / "../../assets/navigation/contents.json";

TEST(NavigationData, TheShippedDefinitionsLoad) {
    NavigationData data = LoadNavigationData(kContentsFile);
    const auto& panelTypes = data.Panels.Variations.at("Default");
    // Only presence is tested, so the shipped file can gain further types without breaking this
    // test. Removing or renaming one of these does break it.
    for (const char* type : {"LoadingPanel", "InGamePanel", "GameOverPanel"}) EXPECT_TRUE(panelTypes.count(type)) << type;
    EXPECT_TRUE(data.Popups.Variations.at("Default").count("SkillUpgradePopup"));
    EXPECT_TRUE(data.Overlays.Variations.at("Default").count("LoadingOverlay"));
    // The layers must stack strictly: popups above panels and overlays above popups. Equal orders
    // fail too.
    EXPECT_GT(data.Popups.SortingOrder, data.Panels.SortingOrder);
    EXPECT_GT(data.Overlays.SortingOrder, data.Popups.SortingOrder);
}

TEST(NavigationData, ErrorsNameTheFileAndTheField) {
    // A fragment without outer braces, so that cases can wrap it and append a popupManager
    // section. Home is its only panel and Ask its only popup, which makes "Away" and "Nope"
    // unknown names. The empty overlay variation is accepted: Default has to exist but may hold
    // nothing.
    const std::string valid = R"("panels": {"variations": {"Default": {"Home": "P/Home"}}},
                                 "popups": {"variations": {"Default": {"Ask": "P/Ask"}}},
                                 "overlays": {"variations": {"Default": {}}})";
    struct Case {
        std::string json;
        std::string message;
    };
    // Each message gives the full path to the field, down to the array index. Two documents hold
    // nothing but panels and still report the error inside it, so that section is examined before
    // the absence of the others is noticed.
    const Case cases[] = {
        {"{", "nav.json: not valid JSON"},
        {"[]", "nav.json: field \"(root)\": must be an object"},
        {R"({"popups": {}, "overlays": {}})", "nav.json: field \"panels\": is missing"},
        {R"({"panels": {"variations": {"Tablet": {}}}, "popups": {}, "overlays": {}})",
         "nav.json: field \"panels.variations.Default\": is missing (the \"Default\" variation must exist)"},
        {R"({"panels": {"variations": {"Default": {"Home": 3}}}})",
         "nav.json: field \"panels.variations.Default.Home\": must be a non-empty string"},
        {R"({"panels": {"sortingOrder": "top", "variations": {"Default": {}}}})",
         "nav.json: field \"panels.sortingOrder\": must be an integer"},
        {"{" + valid + R"(, "popupManager": {"noDuplicateList": ["Nope"]}})",
         "nav.json: field \"popupManager.noDuplicateList[0]\": \"Nope\" is not a popup of popups.variations.Default"},
        {"{" + valid + R"(, "popupManager": {"panelBlackList": {"Away": ["Ask"]}}})",
         "nav.json: field \"popupManager.panelBlackList.Away\": \"Away\" is not a panel of panels.variations.Default"},
        {"{" + valid + R"(, "popupManager": {"panelBlackList": {"Home": "Ask"}}})",
         "nav.json: field \"popupManager.panelBlackList.Home\": must be an array of content types"},
        {"{" + valid + R"(, "popupManager": {"shouldOpenPopup": 1}})",
         "nav.json: field \"popupManager.shouldOpenPopup\": must be true or false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            ParseNavigationData(c.json, "nav.json");
            ADD_FAILURE() << "expected NavigationDataError";
        } catch (const NavigationDataError& e) {
            // Only the beginning is compared, so a message may go on with more detail. If the
            // message is shorter than expected, substr returns all of it and the comparison fails
            // without throwing.
            EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message);
        }
    }
    NavigationData data = ParseNavigationData(
        "{" + valid + R"(, "popupManager": {"panelBlackList": {"Home": ["Ask"]}, "shouldOpenPopup": false}})",
        "nav.json");
    EXPECT_EQ(data.Popup.PanelBlackList.at("Home"), (std::vector<std::string>{"Ask"}));
    EXPECT_FALSE(data.Popup.ShouldOpenPopup);
    // A file that cannot be read raises the same type as bad content, so a caller needs one
    // handler for both.
    EXPECT_THROW(LoadNavigationData("/nonexistent/contents.json"), NavigationDataError);
}

class NavigationBuildTest : public NavScene {};

TEST_F(NavigationBuildTest, ViewsAreBuiltFromRegisteredPrefabs) {
    // Registration is a static call, not tied to this scene, so the builder captures nothing from
    // the test and gets its parent as an argument.
    ContentManagerBase::RegisterPrefab("Test/Home", [](Transform* parent) {
        GameObject* object = GameObject::Create("HomeView", parent);
        object->AddComponent<TestPanel>();
        return object;
    });
    // Here the view sits on a child of the returned object. The popup is still found below, so the
    // view may be anywhere the manager looks under the prefab's root, not just on the root itself.
    ContentManagerBase::RegisterPrefab("Test/Ask", [](Transform* parent) {
        GameObject* object = GameObject::Create("AskRoot", parent);
        GameObject::Create("AskView", &object->GetTransform())->AddComponent<TestPopup>();
        return object;
    });
    // "Test/Missing" passes the parser, which asks only for a non-empty string. The absent builder
    // shows up later, when the overlays are instantiated.
    NavigationData data = ParseNavigationData(R"({
        "panels": {"variations": {"Default": {"Home": "Test/Home"}}},
        "popups": {"variations": {"Default": {"Ask": "Test/Ask"}}},
        "overlays": {"variations": {"Default": {"Cover": "Test/Missing"}}},
        "popupManager": {"noDuplicateList": ["Ask"], "shouldOpenPopup": false}})",
                                              "nav.json");
    InstantiateDefinitions(*panels, data.Panels);
    InstantiateDefinitions(*popups, data.Popups);
    ApplyPopupManagerData(*popups, data.Popup);

    PanelView* home = panels->GetPanelView("Home");
    ASSERT_NE(home, nullptr);
    // The builder never sets a content type and names its object "HomeView", so this value comes
    // from the key in the JSON.
    EXPECT_EQ(home->ContentType, "Home");
    EXPECT_FALSE(home->GetGameObject().ActiveSelf());  // contents start hidden
    EXPECT_TRUE(home->GetTransform().IsChildOf(panels->GetTransform()));
    EXPECT_NE(popups->GetPopupView("Ask"), nullptr);
    EXPECT_FALSE(popups->ShouldOpenPopup);

    try {
        InstantiateDefinitions(*overlays, data.Overlays);
        FAIL() << "expected NavigationDataError";
    } catch (const NavigationDataError& e) {
        EXPECT_STREQ(e.what(), "prefab \"Test/Missing\" of content type Cover has no builder registered");
    }
    // The managers start in this frame. Opening afterwards returns the instance built above and
    // creates no second one, and the failed overlays have not disturbed the panels.
    Frames(1);
    EXPECT_EQ(panels->Open("Home"), home);
}

}  // namespace
}  // namespace navtest
