#pragma once
// The one call the application makes to bring the services layer up.

#include "gm/GmSettings.h"
#include "gm/TavGmController.h"

namespace tavlo {

// Creates the persistent "TavGmController" scene object with the services controller in
// the current World, together with the polling of the GM client's HTTP transfers (one
// Poll() per frame, for as long as the object lives), so the application must not add a
// second HttpPollSystem for the same client. The controller wakes inside this call and
// starts initialization before the next frame; the game waits on
// TavGmControllerBase::DoAfterInitialized. Returns the controller, or the existing one.
TavGmController* CreateServicesController(const GmSettings& settings);

}  // namespace tavlo
