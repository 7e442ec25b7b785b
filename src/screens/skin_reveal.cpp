/*
 * Plays a won skin's entrance as one coroutine. Play stores the callback, loads the character and
 * starts Run, which steps the phase from Spin to Wave and ends in Rest. Rest is the common way
 * back to idle, also used on waking and on disabling: it hides the stage and banner, restores the
 * scale and drops the callback.
 */
#include "screens/skin_reveal.h"

#include <cmath>

#include "core/data_resource.h"
#include "core/skin_name.h"
#include "engine/anim/ease.h"
#include "engine/base/app_config.h"
#include "engine/anim/skeleton_graphic.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui_particle_effect.h"

const char* ToString(SkinReveal::Phase phase) {
  switch (phase) {
    case SkinReveal::Phase::Spin: return "spin";
    case SkinReveal::Phase::Wave: return "wave";
    case SkinReveal::Phase::None: break;
  }
  return "none";
}

void SkinReveal::Awake() { Rest(); }

void SkinReveal::Play(int index, const std::string& name, std::function<void()> then) {
  // The running reveal is stopped first, since two routines would fight over the scale and phase.
  // Its callback is replaced below and does not run.
  StopCoroutine(running_);
  skin_ = index;
  // The count lets UI_ChooseSkin notice a reveal that both began and ended between two of its
  // looks.
  ++plays_;
  then_ = std::move(then);
  if (sluice::GameObject* s = stage.Get()) s->SetActive(true);
  if (auto* label = txtRevealName.Get()) label->text = SkinDisplayName(name);
  sluice::SkeletonGraphic* graphic = character.Get();
  if (!graphic) {
    sluice::LogWarning("skin reveal: no character to show");
    return;
  }
  // The reveal shows the character as it is, in its own colours, whatever look it wore before.
  graphic->LoadSkeletonData(kOwnColorCharacterPath);
  graphic->initialSkinName = "s" + std::to_string(index);
  graphic->animationName = "idle";
  graphic->Initialize(true);
  running_ = StartCoroutine(Run());
}

sluice::Routine SkinReveal::Run() {
  phase_ = Phase::Spin;
  if (sluice::GameObject* b = banner.Get()) b->SetActive(false);
  // A turn about the upright axis: the width follows the cosine of the angle, a negative width mirrors.
  for (float elapsed = 0; elapsed < spinSeconds; elapsed += engine().time.deltaTime) {
    // The body runs only while elapsed is below spinSeconds, so k stays under 1 and a spinSeconds
    // of zero skips the division.
    const float k = elapsed / spinSeconds;
    // Grows from 0.3 to full size; OutBack overshoots before settling, which reduced motion
    // avoids.
    const float size =
        0.3f + 0.7f * sluice::Evaluate(sluice::AppConfig::reducedMotion ? sluice::Ease::OutQuad : sluice::Ease::OutBack, k);
    // With 3 turns, k = 0.5 eases to 0.875, or 2.625 turns: the cosine is about -0.71, so the
    // character is mirrored. A whole number of turns ends at cosine 1 and meets the scale set
    // after the loop without a jump.
    const float angle = turns * 2 * sluice::kPi * sluice::Evaluate(sluice::Ease::OutCubic, k);
    if (sluice::SkeletonGraphic* graphic = character.Get()) graphic->transform().localScale = {size * std::cos(angle), size, 1};
    co_await sluice::NextFrame{};
  }
  if (sluice::SkeletonGraphic* graphic = character.Get()) graphic->transform().localScale = {1, 1, 1};
  if (sluice::UIParticleEffect* fx = burst.Get()) fx->Play();
  phase_ = Phase::Wave;
  if (sluice::SkeletonGraphic* graphic = character.Get()) graphic->SetAnimation("wave", true);
  if (sluice::GameObject* b = banner.Get()) b->SetActive(true);
  co_await sluice::WaitForSeconds{waveSeconds};
  if (sluice::SkeletonGraphic* graphic = character.Get()) graphic->SetAnimation("idle", true);
  // Taken out before Rest, which clears then_, and called after it, so the callback finds the
  // phase back at None.
  std::function<void()> then = std::move(then_);
  Rest();
  if (then) then();
}

void SkinReveal::Rest() {
  phase_ = Phase::None;
  then_ = nullptr;
  if (sluice::GameObject* s = stage.Get()) s->SetActive(false);
  if (sluice::GameObject* b = banner.Get()) b->SetActive(false);
  if (sluice::SkeletonGraphic* graphic = character.Get()) graphic->transform().localScale = {1, 1, 1};
}

// A hide in mid-spin can catch the character narrow or mirrored; Rest puts the scale back.
void SkinReveal::OnDisable() { Rest(); }

void SkinReveal::Deserialize(sluice::FieldReader& r) {
  r.Field("stage", stage);
  r.Field("character", character);
  r.Field("burst", burst);
  r.Field("banner", banner);
  r.Field("txtRevealName", txtRevealName);
  r.Field("spinSeconds", spinSeconds);
  r.Field("turns", turns);
  r.Field("waveSeconds", waveSeconds);
}
