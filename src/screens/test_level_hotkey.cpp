/*
 * Polls F2 in Update and asks the canvas controller for the test-level layer, unless that layer
 * already exists.
 */
#include "screens/test_level_hotkey.h"

#include "engine/scene/engine.h"
#include "ui/ui_canvas_controller.h"

void TestLevelHotkey::Update() {
#ifndef SLUICE_RELEASE
  if (!engine().input.keyPressed(sluice::Key::F2)) return;
  UICanvasController* controller = UICanvasController::Instance();
  if (controller && !controller->IsLayerExisted(UICanvasKey::TEST_LEVEL)) controller->ShowLayer(UICanvasKey::TEST_LEVEL);
#endif
}
