#pragma once
// The content types the run cycle opens. The navigation framework holds the table
// (tavlo::GameContentTypes), so panels, popups and the cycle spell them one way.
#include "navigation/ContentTypes.h"

namespace chef {

using GameContentTypes = tavlo::GameContentTypes;

}  // namespace chef
