#pragma once
// Parameters of the results panel ("GameOverPanel"): the run's outcome, the coins it
// earned and the action the panel runs once the player has collected the reward.
#include <functional>
#include <memory>

#include "navigation/ContentParams.h"
#include "navigation/ContentTypes.h"

namespace chef {

class GameOverPanelParams : public tavlo::PanelParams {
public:
    // earnedCoin -1 asks the panel to draw an amount (1000 ... 1990 in steps of 10).
    GameOverPanelParams(bool isSuccess, int earnedCoin, std::function<void()> onCompleted)
        : tavlo::PanelParams(tavlo::GameContentTypes::GameOverPanel),
          IsSuccess(isSuccess),
          EarnedCoin(earnedCoin),
          OnCompleted(std::move(onCompleted)) {}

    bool IsSuccess = false;
    int EarnedCoin = 0;
    // Called once, when the reward has been collected.
    std::function<void()> OnCompleted;

    std::shared_ptr<tavlo::PanelParams> CreateShallowCopy() const override {
        return std::make_shared<GameOverPanelParams>(*this);
    }
};

}  // namespace chef
