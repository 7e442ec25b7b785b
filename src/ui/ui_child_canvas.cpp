/*
 * Sorts a child canvas or particle effect relative to its layer, using an offset read from
 * content.
 */
#include "ui/ui_child_canvas.h"

#include "engine/anim/particle_effect.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui.h"

void UIChildCanvas::ResetOrder(int parentOrder) {
  // The canvas wins when both components are present; with neither, nothing changes.
  if (auto* canvas = GetComponent<sluice::UICanvas>()) canvas->sortingOrder = parentOrder + addOrder;
  else if (auto* particles = GetComponent<sluice::ParticleEffect>()) particles->sortingOrder = parentOrder + addOrder;
}

void UIChildCanvas::Deserialize(sluice::FieldReader& r) { r.Field("addOrder", addOrder); }
