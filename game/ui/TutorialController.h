#pragma once
// Plays one tutorial hint at a time, by kind. Lives across levels. Nothing in the game
// starts a hint yet: Play is the entry point for levels and features that want one; the
// run cycle stops the active hint at the end of every run.
#include <functional>
#include <map>
#include <string>

#include "engine/core/Object.h"
#include "foundation/SingletonBehaviour.h"
#include "game/ui/TutorialBase.h"

namespace chef {

class TutorialController final : public tavlo::SingletonBehaviour<TutorialController> {
public:
    using TutorialDictionary = std::map<TutorialType, engine::Ref<TutorialBase>>;

    explicit TutorialController(TutorialDictionary tutorials = {})
        : _tutorialDictionary(std::move(tutorials)) {}

    void Play(TutorialType type, std::function<void()> onComplete, std::string text = {},
              float speedMultiplier = 1);
    void StopActiveTutorial();

    TutorialBase* ActiveTutorial() const { return _activeTutorial.Get(); }
    const TutorialDictionary& Tutorials() const { return _tutorialDictionary; }

protected:
    void OnAwake() override {}

private:
    TutorialDictionary _tutorialDictionary;
    engine::Ref<TutorialBase> _activeTutorial;
};

}  // namespace chef
