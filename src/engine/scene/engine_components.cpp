/*
 * Ties the engine's component classes to the text names that content uses for them, by filling the
 * registry it is handed. It keeps no state of its own: the pairs live in that registry, which is
 * also what an Engine is constructed with. The names belong in place before content that uses them
 * is loaded.
 */
#include "engine/scene/engine_components.h"

#include "engine/render/camera.h"
#include "engine/anim/animator.h"
#include "engine/anim/loop_motion.h"
#include "engine/anim/clip_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/liquid_particle.h"
#include "engine/anim/particle_effect.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_graphic.h"
#include "engine/physics/physics.h"
#include "engine/scene/registry.h"
#include "engine/render/shape_renderer.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_particle_effect.h"

namespace sluice {

// The strings are part of the content format, not a mirror of the class names. Renaming a class
// here means changing the template argument and leaving its string alone, or existing scenes and
// templates would no longer match. A new engine component needs its own line with an unused name.
void RegisterEngineComponents(ComponentRegistry& r) {
  r.Register<Camera>("Camera");
  r.Register<Rigidbody2D>("Rigidbody2D");
  r.Register<CircleCollider2D>("CircleCollider2D");
  r.Register<BoxCollider2D>("BoxCollider2D");
  r.Register<PolygonCollider2D>("PolygonCollider2D");
  r.Register<EdgeCollider2D>("EdgeCollider2D");
  r.Register<LiquidParticle>("LiquidParticle");
  r.Register<LiquidSpawner>("LiquidSpawner");
  r.Register<ShapeRenderer>("ShapeRenderer");
  r.Register<SpriteRenderer>("SpriteRenderer");
  r.Register<LineRenderer>("LineRenderer");
  r.Register<UICanvas>("UICanvas");
  r.Register<CanvasScaler>("CanvasScaler");
  r.Register<GraphicRaycaster>("GraphicRaycaster");
  r.Register<CanvasGroup>("CanvasGroup");
  r.Register<UIElement>("UIElement");
  r.Register<UIImage>("UIImage");
  r.Register<UIText>("UIText");
  r.Register<UIButton>("UIButton");
  r.Register<UIParticleEffect>("UIParticleEffect");
  r.Register<RatioFitter>("RatioFitter");
  r.Register<WidePlacement>("WidePlacement");
  r.Register<Animator>("Animator");
  r.Register<ClipAnimation>("ClipAnimation");
  r.Register<LoopMotion>("LoopMotion");
  r.Register<SkeletonAnimation>("SkeletonAnimation");
  r.Register<SkeletonGraphic>("SkeletonGraphic");
  r.Register<ParticleEffect>("ParticleEffect");
  r.Register<AudioSource>("AudioSource");
}

}  // namespace sluice
