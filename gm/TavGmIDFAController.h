#pragma once
// Tracking authorization. Desktop and Android have no tracking-permission dialog, so
// authorization is never needed and a waiting callback runs at once. The full controller
// (remote switches, stored flags, events) is built separately; this is the part the services
// controller's ready step calls.

#include <functional>

#include "foundation/TavLog.h"

namespace tavlo {

class TavGmIDFAController {
public:
    static bool IsAuthorizationNeeded() {
        Log().Debug("Request Authorization is ONLY avaliable in iOS");
        return false;
    }

    // The two flags matter only on a platform with a permission dialog.
    static void TryToInitiateAuthorization(bool overrideInterval, bool atStart, std::function<void()> callback) {
        Callback() = std::move(callback);
        IsAuthorizationNeeded();
        ExecuteCallback();
    }

    static void ExecuteCallback() {
        if (!Callback()) return;
        auto callback = std::move(Callback());
        Callback() = nullptr;
        callback();
    }

private:
    static std::function<void()>& Callback() {
        static std::function<void()> callback;
        return callback;
    }
    static const TavLog& Log() {
        static TavLog log{"TavGmIDFAController", DebugLevels::Debug};
        return log;
    }
};

}  // namespace tavlo
