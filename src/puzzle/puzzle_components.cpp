/*
 * Enters the puzzle's component types in the registry, each under a text name equal to its class
 * name.
 */
#include "puzzle/puzzle_components.h"

#include "engine/scene/registry.h"
#include "puzzle/bucket.h"
#include "puzzle/container_fill.h"
#include "puzzle/cup_mark.h"
#include "puzzle/cup_poison_gauge.h"
#include "puzzle/dry_figure.h"
#include "puzzle/fan.h"
#include "puzzle/feedback.h"
#include "puzzle/fire_object.h"
#include "puzzle/hand_point_swipe_tutorial.h"
#include "puzzle/hide_on_press.h"
#include "puzzle/laser.h"
#include "puzzle/laser_fx.h"
#include "puzzle/level_manager.h"
#include "puzzle/liquid_reaction.h"
#include "puzzle/liquid_symbol.h"
#include "puzzle/oild_infect.h"
#include "puzzle/path_creator.h"
#include "puzzle/pipe_ground_color_change.h"
#include "puzzle/pull_trigger_manager.h"
#include "puzzle/pull_trigger_point.h"
#include "puzzle/pull_trigger_slide.h"
#include "puzzle/pull_trigget_wall.h"
#include "puzzle/rotate_effect.h"
#include "puzzle/seesaw.h"
#include "puzzle/spaw_tube.h"
#include "puzzle/steam_puff.h"
#include "puzzle/spaw_tube_gauge.h"
#include "puzzle/tele_hole.h"
#include "puzzle/tele_link.h"
#include "puzzle/theme.h"
#include "puzzle/throw_object.h"
#include "puzzle/throw_trigger.h"
#include "puzzle/tutorial_manager.h"
#include "puzzle/water_holder.h"
#include "puzzle/water_manager.h"

// Register takes the type as a template argument, so a new component needs both its header above
// and a line here. The names repeat the class spelling exactly, odd ones such as
// "Pull_trigget_wall" included; content that uses a name depends on that spelling.
void RegisterPuzzleComponents(sluice::ComponentRegistry& r) {
  r.Register<LevelManager>("LevelManager");
  r.Register<LevelTheme>("LevelTheme");
  r.Register<ThemeLook>("ThemeLook");
  r.Register<WaterManager>("WaterManager");
  r.Register<Water_holder>("Water_holder");
  r.Register<ContainerFill>("ContainerFill");
  r.Register<FeedbackTarget>("FeedbackTarget");
  r.Register<CupMark>("CupMark");
  r.Register<Seesaw>("Seesaw");
  r.Register<Bucket>("Bucket");
  r.Register<Fan>("Fan");
  r.Register<CupPoisonGauge>("CupPoisonGauge");
  r.Register<Dry_figure>("Dry_figure");
  r.Register<HideOnPress>("HideOnPress");
  r.Register<PathCreator>("PathCreator");
  r.Register<Pull_trigger_manager>("Pull_trigger_manager");
  // The three pin kinds here share Pull_trigger_base, which has no entry of its own: its KindName
  // is pure virtual, so it cannot be created.
  r.Register<Pull_trigger_point>("Pull_trigger_point");
  r.Register<Pull_trigger_slide>("Pull_trigger_slide");
  // Looks for a RotateEffect on its own object and does not add one, so the two must be placed
  // together.
  r.Register<Pull_trigget_wall>("Pull_trigget_wall");
  r.Register<RotateEffect>("RotateEffect");
  r.Register<TutorialManager>("TutorialManager");
  r.Register<HandPointSwipeTutorial>("HandPointSwipeTutorial");
  r.Register<Spaw_tube>("Spaw_tube");
  r.Register<SpawTubeGauge>("SpawTubeGauge");
  r.Register<PipeGroundColorChange>("PipeGroundColorChange");
  r.Register<Fire_object>("Fire_object");
  // Also added in code: oil puts this component on each liquid particle it converts.
  r.Register<Oild_infect>("Oild_infect");
  r.Register<Lava_harden>("Lava_harden");
  r.Register<Liquid_mix>("Liquid_mix");
  // Reads no fields of its own, so its `mix` has to be set from code.
  r.Register<Liquid_mixing>("Liquid_mixing");
  // Draws nothing unless a Water_holder is found through its parents.
  r.Register<LiquidSymbol>("LiquidSymbol");
  r.Register<SteamPuff>("SteamPuff");
  r.Register<Laser>("Laser");
  r.Register<LaserFx>("LaserFx");
  r.Register<Tele_hole>("Tele_hole");
  r.Register<TeleLink>("TeleLink");
  r.Register<ThrowObject>("ThrowObject");
  r.Register<ThrowTrigger>("ThrowTrigger");
}
