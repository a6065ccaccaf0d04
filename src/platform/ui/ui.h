#pragma once
// The UI facility (platform/ui): canvas and rect layout, widgets, controls, pointer dispatch and
// the scene dump; it shows what the render facility describes.
//
// The UI facility in one include: layout (ui_layout.h), graphics (ui_widgets.h), controls
// (ui_controls.h), pointer dispatch (event_system.h) and the pictures they show (texture.h).

#include "platform/render/texture.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_controls.h"
#include "platform/ui/ui_event.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_widgets.h"
