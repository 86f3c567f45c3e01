/*
 * Gives the base controller a concrete, final type; the engine hooks pass straight to
 * TavGmControllerBase, which does the work.
 */
#pragma once
// The services controller placed in the first scene (see TavGmControllerBase).

#include "gm/TavGmControllerBase.h"

namespace tavlo {

class TavGmController final : public TavGmControllerBase {
public:
    explicit TavGmController(GmSettings settings = {}) : TavGmControllerBase(std::move(settings)) {}

    void OnAwake() override { TavGmControllerBase::OnAwake(); }
    void OnApplicationPause(bool paused) override { TavGmControllerBase::OnApplicationPause(paused); }
    void OnApplicationFocus(bool hasFocus) override { TavGmControllerBase::OnApplicationFocus(hasFocus); }
    void OnQualitySettingsApplied(int qualitySetting) override {
        TavGmControllerBase::OnQualitySettingsApplied(qualitySetting);
    }

protected:
    // OnAwake names the log with this. The base constructor could not, because a virtual call
    // there does not reach the override.
    const char* ClassName() const override { return "TavGmController"; }
};

}  // namespace tavlo
