/*
 * Passes each query straight to the engine's device module; nothing is cached or changed on the
 * way.
 */
#include "foundation/DeviceUtility.h"

#include "engine/device/Device.h"

namespace tavlo {

std::string DeviceUtility::GetDeviceOs() { return engine::Device::OperatingSystem(); }
std::string DeviceUtility::GetDeviceModel() { return engine::Device::DeviceModel(); }
std::string DeviceUtility::GetDeviceUniqueId() { return engine::Device::DeviceUniqueId(); }

}  // namespace tavlo
