#pragma once
// The one call the application makes to bring the services layer up.

#include "gm/GmSettings.h"
#include "gm/TavGmController.h"

namespace tavlo {

// Creates the persistent "TavGmController" scene object with the services controller in
// the current World, and hooks the GM client's HTTP polling into that World's frame loop
// (once per World). The controller wakes inside this call and starts initialization
// before the next frame; the game waits on TavGmControllerBase::DoAfterInitialized.
// Returns the controller, or an already existing one.
TavGmController* CreateServicesController(const GmSettings& settings);

}  // namespace tavlo
