/*
 * Turns the layer's two animator triggers into tweens on its content and its dim. Each trigger
 * replaces the running sequence with a new one, whose last step tells the layer that it is open or
 * closed. The dim is driven as a 0..1 amount, whichever component draws it.
 */
#include "ui/popup_animator.h"

#include "engine/anim/animator.h"
#include "engine/base/app_config.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui.h"
#include "ui/abs_ui_canvas.h"

using sluice::CanvasGroup;
using sluice::Ease;
using sluice::GameObject;
using sluice::Vec3;

void PopupAnimator::Awake() {
  layer_ = GetComponent<AbsUICanvas>();
  auto* animator = GetComponent<sluice::Animator>();
  if (!animator) animator = gameObject().AddComponent<sluice::Animator>();
  animator->OnTrigger("OpenPopup", [this] { Play(true); });
  animator->OnTrigger("ClosePopup", [this] { Play(false); });
  // Without a CanvasGroup the image's own alpha is faded, so its authored value is kept as the
  // full amount: at 0.6, an amount of 0.5 gives 0.3.
  if (GameObject* d = dim.Get(); d && !d->GetComponent<CanvasGroup>())
    if (auto* image = d->GetComponent<sluice::UIImage>()) dimFullAlpha_ = image->color.a;
}

float PopupAnimator::DimAmount() const {
  GameObject* d = dim.Get();
  if (!d) return 0;
  if (auto* group = d->GetComponent<CanvasGroup>()) return group->alpha;
  if (auto* image = d->GetComponent<sluice::UIImage>(); image && dimFullAlpha_ > 0)
    return image->color.a / dimFullAlpha_;
  return 0;
}

void PopupAnimator::SetDimAmount(float amount) {
  GameObject* d = dim.Get();
  if (!d) return;
  if (auto* group = d->GetComponent<CanvasGroup>()) group->alpha = amount;
  else if (auto* image = d->GetComponent<sluice::UIImage>()) image->color.a = dimFullAlpha_ * amount;
}

void PopupAnimator::Play(bool open) {
  // An unfinished motion must stop first, or two sequences would write the same scale and alpha.
  motion_.Kill();
  sluice::TweenManager& tweens = engine().tweens();
  // Reduced motion: a short fade with no swell or bounce.
  const bool calm = sluice::AppConfig::reducedMotion;
  const float seconds = (open ? openSeconds : closeSeconds) * (calm ? 0.5f : 1.0f);
  motion_ = tweens.CreateSequence();
  GameObject* content = layer_ ? layer_->gContentAll.Get() : nullptr;
  if (content) {
    sluice::Transform* t = &content->transform();
    const float from = calm ? 1.0f : closedScale;
    // Only opening sets a start value. Closing begins at the current scale, so interrupting an
    // opening causes no jump.
    if (open) t->localScale = {from, from, 1};
    const float to = open ? 1.0f : from;
    motion_.Join(tweens.To([t] { return t->localScale; }, [t](Vec3 s) { t->localScale = s; }, Vec3{to, to, 1}, seconds)
                     .SetEase(calm ? Ease::OutQuad : open ? Ease::OutBack : Ease::InBack)
                     .SetTarget(content->LifeToken()));
    if (auto* group = content->GetComponent<CanvasGroup>()) {
      if (open) group->alpha = 0;
      motion_.Join(tweens.To([group] { return group->alpha; }, [group](float a) { group->alpha = a; },
                             open ? 1.0f : 0.0f, seconds)
                       .SetEase(Ease::OutQuad)
                       .SetTarget(group->LifeToken()));
    }
  }
  if (GameObject* d = dim.Get()) {
    if (open) SetDimAmount(0);
    motion_.Join(tweens.To([this] { return DimAmount(); }, [this](float a) { SetDimAmount(a); }, open ? 1.0f : 0.0f,
                           seconds)
                     .SetEase(Ease::OutQuad)
                     .SetTarget(d->LifeToken()));
  }
  // With nothing to animate, an empty interval still makes the end callback wait the usual time.
  if (!content && !dim.Get()) motion_.AppendInterval(seconds);
  AbsUICanvas* layer = layer_;
  motion_.AppendCallback([layer, open] {
    if (!layer) return;
    if (open) layer->OnLayerOpenDone();
    else layer->OnLayerCloseDone();
  });
  // The sequence is tied to this object's life token, since its callback holds a plain layer
  // pointer.
  motion_.SetUpdate(true).SetTarget(gameObject().LifeToken());
}

void PopupAnimator::Deserialize(sluice::FieldReader& r) {
  r.Field("dim", dim);
  r.Field("openSeconds", openSeconds);
  r.Field("closeSeconds", closeSeconds);
  r.Field("closedScale", closedScale);
}
