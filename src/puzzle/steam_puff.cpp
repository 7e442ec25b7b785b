/*
 * Animates a puff by its age and switches its object off when its life is over, ready for Restart.
 * Restart calls Start first, so the shape and its starting alpha are known even if the puff has
 * not started yet.
 */
#include "puzzle/steam_puff.h"

#include <cmath>

#include "engine/base/random.h"
#include "engine/render/shape_renderer.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"

void SteamPuff::Start() {
  // Runs once: a second pass could take a half-faded alpha as the starting one.
  if (started_) return;
  started_ = true;
  shape_ = GetComponent<sluice::ShapeRenderer>();
  if (shape_) startAlpha_ = shape_->color.a;
  phase_ = sluice::Random::Effects().Range(0.0f, 6.28f);
  baseX_ = transform().position().x;
}

void SteamPuff::Restart(sluice::Vec3 at) {
  Start();
  age_ = 0;
  phase_ = sluice::Random::Effects().Range(0.0f, 6.28f);
  transform().SetPosition(at);
  transform().localScale = {1, 1, 1};
  baseX_ = at.x;
  if (shape_) shape_->color.a = shape_->outlineColor.a = startAlpha_;
  gameObject().SetActive(true);
}

void SteamPuff::Update() {
  age_ += engine().time.deltaTime;
  if (age_ >= life) {
    gameObject().SetActive(false);
    return;
  }
  const float t = age_ / life;
  sluice::Vec3 p = transform().position();
  p.y += rise * engine().time.deltaTime;
  // The sway is scaled by t, so whatever the random phase, the puff begins exactly at baseX_
  // without a jump.
  p.x = baseX_ + drift * std::sin(phase_ + 5 * age_) * t;
  transform().SetPosition(p);
  const float s = 1 + (grow - 1) * t;
  transform().localScale = {s, s, 1};
  if (shape_) {
    shape_->color.a = startAlpha_ * (1 - t);
    shape_->outlineColor.a = shape_->color.a;
  }
}

void SteamPuff::Deserialize(sluice::FieldReader& r) {
  r.Field("rise", rise);
  r.Field("drift", drift);
  r.Field("life", life);
  r.Field("grow", grow);
}
