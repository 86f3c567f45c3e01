/*
 * Keeps remote variables in step with the settings provider. Bind first tries the settings already
 * there, then subscribes; each later event runs TryUpdateValue, which has the concrete kind read
 * its value and then raises ValueUpdated. The provider is held weakly, so a variable does not keep
 * it alive.
 */
#include "gm/RemoteVariable.h"

#include "gm/GmText.h"
#include "gm/TavGm.h"
#include "gm/TavRemoteSettingsProvider.h"

namespace tavlo {

RemoteVariable::RemoteVariable(std::string remoteKey) : _remoteKey(std::move(remoteKey)) {}

RemoteVariable::~RemoteVariable() {
    // The handler captures this, so it must be gone before the object is.
    if (auto provider = _provider.lock()) provider->RemoteSettingsReceived.Unsubscribe(_handle);
}

void RemoteVariable::Bind() {
    // Without a key the variable is a plain constant.
    if (_remoteKey.empty()) return;
    std::shared_ptr<TavRemoteSettingsProvider> provider = TavGm::RemoteSettingsShared();
    _provider = provider;
    TryUpdateValue(false);
    _handle = provider->RemoteSettingsReceived.Subscribe([this](bool isSuccess) { TryUpdateValue(isSuccess); });
}

TavRemoteSettingsProvider* RemoteVariable::Provider() const { return _provider.lock().get(); }

void RemoteVariable::TryUpdateValue(bool) {
    auto provider = _provider.lock();
    if (!provider || !provider->IsRemoteSettingsReceived()) return;
    // Leaving here keeps the current value, so the zero and empty fallbacks below do not displace
    // the built-in default.
    if (!provider->HasKey(_remoteKey)) {
        _log.Error("Key: '" + _remoteKey + "' does not exist in KelRemoteSettings.");
        return;
    }
    UpdateValue();
    // Set before the event, so listeners see both the new value and the flag.
    _isUpdated = true;
    ValueUpdated.Raise();
}

std::string RemoteInt::ConvertToString() const { return std::to_string(_value); }
void RemoteInt::UpdateValue() { _value = Provider()->GetInt(RemoteKey(), 0); }

std::string RemoteBool::ConvertToString() const { return BoolText(_value); }
void RemoteBool::UpdateValue() { _value = Provider()->GetBool(RemoteKey(), false); }

std::string RemoteFloat::ConvertToString() const { return FormatInvariant(_value); }
void RemoteFloat::UpdateValue() { _value = Provider()->GetFloat(RemoteKey(), 0.0f); }

void RemoteString::UpdateValue() { _value = Provider()->GetString(RemoteKey(), ""); }

}  // namespace tavlo
