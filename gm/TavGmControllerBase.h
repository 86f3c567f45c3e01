#pragma once
// The services controller: the scene component that brings the GM client up, relays the
// application's pause, focus and quit, checks the minimum client version, turns the live
// tuner's quality setting into a resolution scale, and gives the game its ready signal
// (DoAfterInitialized). One instance lives for the whole run; a second one destroys its
// own object.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "foundation/SingletonBehaviour.h"
#include "foundation/TavLog.h"
#include "gm/GmSettings.h"
#include "gm/RemoteVariable.h"

namespace tavlo {

class TavGmControllerBase : public SingletonBehaviour<TavGmControllerBase> {
public:
    // The ready signal.
    static inline engine::Event<> Initialized;
    // After the first fixed step only.
    static inline engine::Event<bool> PauseStateChanged;
    static inline engine::Event<bool> FocusStateChanged;
    static inline engine::Event<> ApplicationQuit;
    static inline engine::Event<> UpdateRequired;
    // The render resolution differs from the initial one after a quality change.
    static inline engine::Event<int, int> ResolutionChanged;
    // Every applied quality setting, as the render-resolution scale (0.5 .. 1) the renderer
    // draws at; the application connects it to the renderer.
    static inline engine::Event<float> ResolutionScaleChanged;

    explicit TavGmControllerBase(GmSettings settings = {});
    ~TavGmControllerBase() override;

    // Runs `action` now when ready, otherwise once at the ready signal; actions run in
    // the order they were handed in.
    static void DoAfterInitialized(std::function<void()> action);
    static bool IsInitialized() { return _isInitialized; }
    // Only ever set to true, by the remote settings provider becoming initialized.
    static void SetIsInitialized(bool value);

    // Whether the installed version is below GM's minimum; nothing before GM initialization.
    std::optional<bool> IsUpdateRequired();

    static bool IsCustomBuildNumberUsageForced();
    static void SetIsCustomBuildNumberUsageForced(bool value);
    static float CustomBuildNumber();
    static void SetCustomBuildNumber(float value);

    RemoteBool IdfaAuthenticationOnInitialize{"idfaAuthenticationOnInitialize", true};

    const TavLog& Log() const { return _log; }
    bool IsFirstFrame() const { return _firstFrame; }
    const GmSettings& Settings() const { return _settings; }

    // Engine hooks (waking goes through the singleton base, which calls OnAwake once).
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

    // The singleton's wake step.
    void OnAwake() override;
    // A quality setting 1..10 from the live tuner.
    virtual void OnQualitySettingsApplied(int qualitySetting);

    // Forgets the ready state and the subscribers of the static events. For tests.
    static void ResetStatics();

protected:
    // The concrete class's name, which the log takes when the component wakes.
    virtual const char* ClassName() const { return "TavGmControllerBase"; }

private:
    void Initialize();
    void OnReady();

    static inline bool _isInitialized = false;

    GmSettings _settings;
    int _gameId;
    std::string _secretKey;
    GameSettings _gameSettings;
    bool _firstFrame = false;
    engine::EventHandle _qualityHandle;
    TavLog _log{"TavGmControllerBase", DebugLevels::Debug};
};

}  // namespace tavlo
