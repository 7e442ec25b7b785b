#include "puzzle/pipe_ground_color_change.h"

#include "core/data_resource.h"
#include "core/game_services.h"
#include "engine/base/log.h"
#include "engine/render/shape_renderer.h"

void PipeGroundColorChange::Awake() {
  sprShapeRender = GetComponent<sluice::ShapeRenderer>();
  if (!sprShapeRender) {
    sluice::LogWarning("ground piece '" + gameObject().name + "' has no shape renderer to colour");
    return;
  }
  // Without a director (a level viewed on its own) the piece keeps its content colour.
  if (const DataResource* resource = GameServices::Current().resource) sprShapeRender->color = resource->colorPipeGround;
}
