#pragma once
// Device facts for the services layer, forwarded from the engine's device module.
// The unique id on desktop is the engine's installation id (a random UUID kept in the
// data directory), the stand-in for Android's "android_id".

#include <string>

namespace tavlo {

class DeviceUtility {
public:
    static std::string GetDeviceOs();
    static std::string GetDeviceModel();
    static std::string GetDeviceUniqueId();
};

}  // namespace tavlo
