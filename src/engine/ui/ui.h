// The platform UI kit in one include: elements and their anchored layout, canvases, images, text,
// buttons and pointer routing.
#pragma once

#include "engine/ui/wide_placement.h"
#include "engine/ui/ratio_fitter.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_check.h"
#include "engine/ui/paint.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_element.h"
