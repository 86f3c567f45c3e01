#pragma once
// engine/ui: the player-facing UI as components on scene objects (the hierarchy is
// the UI tree): canvases, rect transforms, images, texts, buttons, layout groups,
// masks, canvas groups, pointer events and focus navigation, and the floating
// joystick. It draws into a GL-free draw list that the renderer replays, so it all
// runs headless. Depends on engine/core and engine/input only; knows nothing of the game.

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
