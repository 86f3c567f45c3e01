#pragma once
// Remote settings: named values the GM service can change without a new build. The
// provider answers typed look-ups and announces when settings arrived and, one fixed step
// later, that it is initialized, whether or not the service was reachable.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "foundation/Json.h"
#include "foundation/TavLog.h"
#include "gm/GmText.h"

namespace tavlo {

class TavRemoteSettingsProvider : public std::enable_shared_from_this<TavRemoteSettingsProvider> {
public:
    virtual ~TavRemoteSettingsProvider() = default;

    // One fixed-step interval after settings were received or the offline fallback ran.
    engine::Event<bool> Initialized;
    // At once, when settings were received (true) or the offline fallback found none (false).
    engine::Event<bool> RemoteSettingsReceived;

    const TavLog& Log() const { return _log; }
    bool IsInitialized() const { return _isInitialized; }
    bool IsRemoteSettingsReceived() const { return _isRemoteSettingsReceived; }

    // Runs `action` now when initialized, otherwise once at the next Initialized.
    void DoAfterInitialized(std::function<void()> action);
    // The common ending of the online and the offline path.
    void SetRemoteSettingsReceived(bool isSuccess);

    virtual bool HasKey(std::string_view key) = 0;
    virtual int GetInt(std::string_view key, int defaultValue) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) = 0;
    virtual bool GetBool(std::string_view key, bool defaultValue) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) = 0;
    // The nested object under `key`, or a copy of `defaultValue` (a value type: there is no
    // shared instance to hand out).
    virtual JsonValue::Map GetObject(std::string_view key, const JsonValue::Map& defaultValue = {}) = 0;

    // The list under `key` with each element converted to T (elements that do not convert
    // are left out); a copy of `defaultValue` when that leaves nothing, the key is absent or
    // holds no list. Supported T: int, std::int64_t, float, double, bool, std::string.
    template <class T>
    std::vector<T> GetArray(std::string_view key, const std::vector<T>& defaultValue = {});

protected:
    // The list stored under `key`, or nothing (absent, not a list, or nothing received);
    // logs the cases GetArray reports. C++ has no virtual templates, so the typed
    // conversion of GetArray sits on top of this.
    virtual std::optional<JsonValue::List> GetList(std::string_view key) = 0;

    TavLog _log{"TavRemoteSettingsProvider", DebugLevels::Info};
    bool _isInitialized = false;
    bool _isRemoteSettingsReceived = false;
};

namespace detail {
template <class T>
std::optional<T> ConvertElement(const JsonValue& value) {
    if constexpr (std::is_same_v<T, int>) return ConvertToInt32(value);
    else if constexpr (std::is_same_v<T, std::int64_t>) return ConvertToInt64(value);
    else if constexpr (std::is_same_v<T, float>) return ConvertToFloat(value);
    else if constexpr (std::is_same_v<T, double>) return ConvertToDouble(value);
    else if constexpr (std::is_same_v<T, bool>) return ConvertToBool(value);
    else if constexpr (std::is_same_v<T, std::string>) return ConvertToString(value);
    else static_assert(sizeof(T) == 0, "GetArray supports int, int64, float, double, bool and string");
}
}  // namespace detail

template <class T>
std::vector<T> TavRemoteSettingsProvider::GetArray(std::string_view key, const std::vector<T>& defaultValue) {
    const std::optional<JsonValue::List> list = GetList(key);
    if (!list) return defaultValue;
    std::vector<T> out;
    for (const JsonValue& element : *list)
        if (auto v = detail::ConvertElement<T>(element)) out.push_back(*v);
    return out.empty() ? defaultValue : out;
}

}  // namespace tavlo
