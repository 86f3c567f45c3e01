/*
 * Keeps one hint active from Play until its completion callback; a second Play meanwhile, or one
 * for a kind without a live hint, is logged and dropped, and its onComplete does not run.
 */
#include "game/ui/TutorialController.h"

#include "engine/core/LogSink.h"

namespace chef {

void TutorialController::Play(TutorialType type, std::function<void()> onComplete, std::string text,
                              float speedMultiplier) {
    if (_activeTutorial) {
        engine::LogSink::Error("There is a tutorial which is currently running!");
        return;
    }
    auto it = _tutorialDictionary.find(type);
    TutorialBase* hint = it != _tutorialDictionary.end() ? it->second.Get() : nullptr;
    if (!hint) {
        engine::LogSink::Error("There is not a tutorial with type: type");
        return;
    }
    _activeTutorial.Reset(hint);
    hint->Animate(
        [self = engine::Ref<TutorialController>(this), onComplete = std::move(onComplete)] {
            // Cleared before onComplete so that the callback can itself call Play for the next
            // hint.
            if (TutorialController* controller = self.Get()) controller->_activeTutorial.Reset();
            if (onComplete) onComplete();
        },
        std::move(text), speedMultiplier);
}

void TutorialController::StopActiveTutorial() {
    if (TutorialBase* hint = _activeTutorial.Get()) {
        // The hint stays active until its completion runs, so a Play right after this call is
        // still refused.
        hint->OnFinish();
        return;
    }
    engine::LogSink::Warning("There is not an active tutorial!");
}

}  // namespace chef
