/*
 * Pairs component classes with the names they are registered under. The names are separate
 * strings, so renaming a class does not change its registered name.
 */
#include "puzzle/pin_components.h"

#include "engine/scene/registry.h"
#include "puzzle/hand_point_swipe_tutorial.h"
#include "puzzle/pull_trigger_slide.h"
#include "puzzle/pull_trigget_wall.h"
#include "puzzle/rotate_effect.h"
#include "puzzle/tutorial_manager.h"

void RegisterPinComponents(sluice::ComponentRegistry& r) {
  r.Register<Pull_trigger_slide>("Pull_trigger_slide");
  r.Register<Pull_trigget_wall>("Pull_trigget_wall");
  r.Register<RotateEffect>("RotateEffect");
  r.Register<TutorialManager>("TutorialManager");
  r.Register<HandPointSwipeTutorial>("HandPointSwipeTutorial");
}
