/*
 * Binds the puzzle's hazard component classes to text names in the component registry. A new type
 * needs its header included and a Register call here, and changing a string breaks any data that
 * refers to the component by that name.
 */
#include "puzzle/hazard_components.h"

#include "engine/scene/registry.h"
#include "puzzle/fire_object.h"
#include "puzzle/laser.h"
#include "puzzle/laser_fx.h"
#include "puzzle/oild_infect.h"
#include "puzzle/pipe_ground_color_change.h"
#include "puzzle/spaw_tube.h"
#include "puzzle/spaw_tube_gauge.h"
#include "puzzle/tele_hole.h"
#include "puzzle/throw_object.h"
#include "puzzle/throw_trigger.h"

void RegisterHazardComponents(sluice::ComponentRegistry& r) {
  r.Register<Spaw_tube>("Spaw_tube");
  r.Register<SpawTubeGauge>("SpawTubeGauge");
  r.Register<PipeGroundColorChange>("PipeGroundColorChange");
  r.Register<Fire_object>("Fire_object");
  r.Register<Oild_infect>("Oild_infect");
  r.Register<Laser>("Laser");
  r.Register<LaserFx>("LaserFx");
  r.Register<Tele_hole>("Tele_hole");
  r.Register<ThrowObject>("ThrowObject");
  r.Register<ThrowTrigger>("ThrowTrigger");
}
