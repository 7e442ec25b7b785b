#include "puzzle/tutorial_manager.h"

#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/layout.h"

namespace {
constexpr float kPulseSeconds = 0.55f;
constexpr float kPulseScale = 0.86f;  // a press-like shrink of the marker
}  // namespace

void TutorialManager::Awake() {
  if (!pulseTransf) {
    for (sluice::Transform* child : transform().children())
      if (child->gameObject().name == "Marker") pulseTransf.Reset(&child->gameObject());
  }
  if (sluice::GameObject* p = pulseTransf.Get()) pulseScale_ = p->transform().localScale;
}

void TutorialManager::OnEnable() {
  sluice::GameObject* p = pulseTransf.Get();
  if (!p) return;
  // A killed pulse can leave the scale part-way, so it is put back before the next one starts.
  p->transform().localScale = pulseScale_;
  sluice::Ref<sluice::GameObject> target(p);
  // Goes from the rest scale to 0.86 of it in 0.55 s and back in the next 0.55, without end. The
  // lambdas hold a Ref and test it, so they do not touch a marker that was destroyed.
  pulse_ = engine()
               .tweens()
               .To([target] { return target ? target->transform().localScale : sluice::Vec3{1, 1, 1}; },
                   [target](sluice::Vec3 s) {
                     if (target) target->transform().localScale = s;
                   },
                   pulseScale_ * kPulseScale, kPulseSeconds)
               .SetEase(sluice::Ease::InOutSine)
               .SetLoops(-1, sluice::LoopType::Yoyo)
               .SetTarget(p->LifeToken());
}

void TutorialManager::OnDisable() { pulse_.Kill(); }

void TutorialManager::Update() {
  sluice::GameObject* anchor = Anchor_Object.Get();
  if (!anchor) return;
  if (sluice::Camera* cam = engine().mainCamera()) {
    const sluice::Vec3 a = anchor->transform().position();
    const sluice::Vec2 screen = cam->WorldToScreenPoint({a.x + Config_pos.x, a.y + Config_pos.y, 0});
    transform().SetPosition({sluice::ScreenToReference(engine(), screen), transform().position().z});
  }
  // The same press also reaches the pin manager, so the first tap already plays.
  if (engine().input.pointerPressed()) gameObject().SetActive(false);
}

void TutorialManager::Deserialize(sluice::FieldReader& r) {
  r.Field("Anchor_Object", Anchor_Object);
  r.Field("Config_pos", Config_pos);
  r.Field("pulseTransf", pulseTransf);
}
