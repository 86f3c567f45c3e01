#pragma once
// The live quality tuner. Created by TavGm::Create. Until the tuner is built this holds only
// what the services controller listens to: the "quality applied" event and the screen
// resolution at the start of tuning. Nothing raises the event yet except a caller of
// ApplyQualitySetting.

#include "engine/core/Event.h"

namespace tavlo {

class TavGmLiveTune {
public:
    // A quality setting 1..10 was applied.
    engine::Event<int> QualitySettingsApplied;

    int InitialWidth() const { return _initialWidth; }
    int InitialHeight() const { return _initialHeight; }
    // The screen's resolution in pixels when tuning begins.
    void SetInitialResolution(int width, int height) {
        _initialWidth = width;
        _initialHeight = height;
    }

    void ApplyQualitySetting(int qualitySetting) { QualitySettingsApplied.Raise(qualitySetting); }

private:
    int _initialWidth = 0;
    int _initialHeight = 0;
};

}  // namespace tavlo
