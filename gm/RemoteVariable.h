#pragma once
// Remote variables: a named value with a built-in default that takes the remote setting of
// the same key whenever settings arrive. A variable made after settings arrived takes the
// remote value at once. Not copyable: it stays subscribed to the provider while it lives.

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "foundation/TavLog.h"

namespace tavlo {

class TavRemoteSettingsProvider;

class RemoteVariable {
public:
    virtual ~RemoteVariable();
    RemoteVariable(const RemoteVariable&) = delete;
    RemoteVariable& operator=(const RemoteVariable&) = delete;

    // Raised after each update from the provider.
    engine::Event<> ValueUpdated;
    bool IsUpdated() const { return _isUpdated; }
    const std::string& RemoteKey() const { return _remoteKey; }

    virtual std::string ConvertToString() const = 0;
    virtual void UpdateValue() = 0;
    operator std::string() const { return ConvertToString(); }

    // Takes the remote value when settings were received and hold the key; the argument is
    // not looked at.
    void TryUpdateValue(bool isSuccess);

protected:
    explicit RemoteVariable(std::string remoteKey);
    // The last step of construction, run by each concrete kind once its value is set up
    // (virtual calls do not reach a derived class from the base constructor).
    void Bind();
    TavRemoteSettingsProvider* Provider() const;

    TavLog _log{"RemoteVariable", DebugLevels::Info};

private:
    std::string _remoteKey;
    bool _isUpdated = false;
    std::weak_ptr<TavRemoteSettingsProvider> _provider;
    engine::EventHandle _handle;
};

template <class T>
class RemoteValue : public RemoteVariable {
public:
    const T& DefaultValue() const { return _defaultValue; }
    const T& Default() const { return _defaultValue; }
    const T& Value() const { return _value; }
    operator T() const { return _value; }

protected:
    RemoteValue(std::string remoteKey, T defaultValue)
        : RemoteVariable(std::move(remoteKey)), _defaultValue(defaultValue), _value(std::move(defaultValue)) {}
    T _defaultValue;
    T _value;
};

class RemoteInt final : public RemoteValue<int> {
public:
    RemoteInt(std::string remoteKey, int defaultValue) : RemoteValue(std::move(remoteKey), defaultValue) { Bind(); }
    std::string ConvertToString() const override;
    void UpdateValue() override;
};

class RemoteBool final : public RemoteValue<bool> {
public:
    RemoteBool(std::string remoteKey, bool defaultValue) : RemoteValue(std::move(remoteKey), defaultValue) { Bind(); }
    std::string ConvertToString() const override;  // "True" or "False"
    void UpdateValue() override;
};

class RemoteFloat final : public RemoteValue<float> {
public:
    RemoteFloat(std::string remoteKey, float defaultValue) : RemoteValue(std::move(remoteKey), defaultValue) {
        Bind();
    }
    std::string ConvertToString() const override;  // invariant, as every number the client writes
    void UpdateValue() override;
};

class RemoteString final : public RemoteValue<std::string> {
public:
    RemoteString(std::string remoteKey, std::string defaultValue)
        : RemoteValue(std::move(remoteKey), std::move(defaultValue)) {
        Bind();
    }
    std::string ConvertToString() const override { return _value; }
    void UpdateValue() override;
};

}  // namespace tavlo
