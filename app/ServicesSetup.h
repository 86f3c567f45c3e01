#pragma once
// Brings up what the game stands on before its first scene object wakes: the
// preferences database, device identity, and the services controller (registration
// with the game-management service, or offline play).

#include "app/SceneBuilders.h"

namespace chef {

// False (after printing why) when the program cannot go on.
bool SetUpServices(SceneContext& context);

}  // namespace chef
