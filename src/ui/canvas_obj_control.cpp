#include "ui/canvas_obj_control.h"

void CanvasObj_control::Awake() {
  UI_Canvas = GetComponent<sluice::UICanvas>();
  // This engine's canvases all draw in screen space through the one UI pass, so the UI camera is implied.
  transform().SetPosition({0, 0, 0});
}
