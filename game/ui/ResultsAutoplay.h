#pragma once
// The built-in player's part on the results panel: once the panel takes input it waits a
// moment, as a player reading it would, and taps the button that collects the reward.
// Headless autoplay runs use it so the endless cycle of levels goes on by itself.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace chef {

class GameOverPanel;

class ResultsAutoplay : public engine::Component {
public:
    // Seconds of real time between the panel taking input and the tap.
    explicit ResultsAutoplay(double delay = 0.8) : _delay(delay) {}

    int Collected() const { return _collected; }

    void Update() override;

private:
    double _delay;
    double _readySince = -1;
    int _collected = 0;
    engine::Ref<GameOverPanel> _panel;
};

}  // namespace chef
