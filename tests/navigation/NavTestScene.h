#pragma once
// A navigation scene for tests: a World on the virtual clock with the tween engine,
// the Nav object and its three managers, and helpers to add contents and read the
// component log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LogSink.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "foundation/CoroutineController.h"
#include "foundation/TavLog.h"
#include "navigation/AsyncPopupView.h"
#include "navigation/Nav.h"

namespace navtest {

using namespace engine;
using namespace tavlo;

struct TestPanel : PanelView {
    using PanelView::OnOpened;
};
struct OtherPanel : PanelView {};
struct TestPopup : PopupView {};
struct OtherPopup : PopupView {};
struct TestOverlay : OverlayView {};

class NavScene : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    World world;
    TweenSystem tweens{world};
    LogCapture log;
    GameObject* root = GameObject::Create("Navigation");
    Nav* nav = root->AddComponent<Nav>();
    PanelManager* panels = GameObject::Create("PanelManager", &root->GetTransform())->AddComponent<PanelManager>();
    PopupManager* popups = GameObject::Create("PopupManager", &root->GetTransform())->AddComponent<PopupManager>();
    OverlayManager* overlays =
        GameObject::Create("OverlayManager", &root->GetTransform())->AddComponent<OverlayManager>();

    NavScene() {
        // Keyed routines of an earlier World are gone with it.
        CoroutineController::ResetForTests();
        TavLog::IsDebugModeOn = true;
        LogSink::SetStderrEnabled(false);
    }
    ~NavScene() override {
        // The navigation never stops a routine that is not running nor starts one twice.
        EXPECT_FALSE(log.Contains("[CoroutineController]"));
        TavLog::IsDebugModeOn = false;
        LogSink::SetStderrEnabled(true);
    }

    // A hidden content of type `type`, defined in `manager`'s "Default" variation.
    template <class T>
    T* AddContent(ContentManagerBase& manager, const std::string& type) {
        GameObject* object = GameObject::Create(type, &manager.GetTransform());
        T* content = object->template AddComponent<T>();
        content->ContentType = type;
        object->SetActive(false);
        manager.AddDefinition(type, content);
        return content;
    }

    void Frames(int count) { world.StepFrames(count, kFrame); }
    void Seconds(double seconds) { world.AdvanceRealtime(seconds, kFrame); }

    // Exact lines written on `channel` since the capture started.
    std::vector<std::string> Lines(LogChannel channel) const {
        std::vector<std::string> out;
        for (auto& line : log.Lines())
            if (line.channel == channel) out.push_back(line.text);
        return out;
    }
    bool HasLine(LogChannel channel, const std::string& text) const {
        for (auto& line : log.Lines())
            if (line.channel == channel && line.text == text) return true;
        return false;
    }
    static std::string TypeOf(ContentBase* view) { return view ? view->ContentType : std::string("(none)"); }
};

}  // namespace navtest
