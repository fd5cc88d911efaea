// The interface toolkit in one include: canvases, rects, images, labels, buttons, toggles,
// sliders, text inputs, scroll areas, the event system and the builders.
#pragma once

#include "engine/ui/back_action.h"
#include "engine/ui/builders.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/keyboard_focus.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
