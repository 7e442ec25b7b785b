/*
 * Fills a tank with one swimmer per owned skin and keeps it moving with tweens. StartLayer sets up
 * the endless sway of the plants and the rise of the bubbles, while ShowLayer rebuilds the
 * swimmers from the profile, so skins won since the last showing appear. Each swimmer then runs
 * its own chain: SwimOn picks a spot, swims there, rests and calls itself again. The chain stops
 * once the swimmer's reference no longer resolves. Random values come from the Effects generator.
 */
#include "screens/ui_aquarium.h"

#include <cmath>

#include "core/data_config.h"
#include "core/user_profile_controller.h"
#include "engine/anim/skeleton_graphic.h"
#include "engine/anim/tween.h"
#include "engine/base/random.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "flow/data_manager.h"

using sluice::GameObject;
using sluice::Vec2;
using sluice::Vec3;

void UI_Aquarium::StartLayer() {
  AbsUICanvas::StartLayer();
  if (auto* close = btnClose.Get()) close->AddListener([this] { Close(); });
  if (GameObject* bed = plants.Get()) {
    for (sluice::Transform* plant : bed->transform().children()) {
      const float angle = sluice::Random::Effects().Range(3.0f, 6.0f);
      // Starting at -angle and tweening to +angle with Yoyo swings the plant evenly about upright.
      plant->localEulerAngles.z = -angle;
      engine()
          .tweens()
          .To([plant] { return plant->localEulerAngles.z; }, [plant](float a) { plant->localEulerAngles.z = a; }, angle,
              sluice::Random::Effects().Range(1.6f, 2.6f))
          .SetEase(sluice::Ease::InOutSine)
          .SetLoops(-1, sluice::LoopType::Yoyo)
          .SetUpdate(true)
          .SetTarget(plant->gameObject().LifeToken());
    }
  }
  GameObject* column = bubbles.Get();
  if (!column) return;
  for (sluice::Transform* bubble : column->transform().children()) {
    const Vec3 from = bubble->localPosition;
    // Y grows downward here, so subtracting bubbleRise lifts the bubble: from y 400 a rise of 900
    // ends at -500. Restart then drops it back to its authored place.
    const Vec3 to{from.x + sluice::Random::Effects().Range(-40.0f, 40.0f), from.y - bubbleRise, from.z};
    bubble->localPosition = from;
    engine()
        .tweens()
        .To([bubble] { return bubble->localPosition; }, [bubble](Vec3 p) { bubble->localPosition = p; }, to,
            sluice::Random::Effects().Range(3.5f, 6.5f))
        .SetEase(sluice::Ease::InSine)
        .SetDelay(sluice::Random::Effects().Range(0.0f, 3.0f))
        .SetLoops(-1, sluice::LoopType::Restart)
        .SetUpdate(true)
        .SetTarget(bubble->gameObject().LifeToken());
  }
}

void UI_Aquarium::ShowLayer() {
  AbsUICanvas::ShowLayer();
  FillTank();
}

Vec2 UI_Aquarium::RandomSpot() const {
  const sluice::UIElement* area = swimArea.Get();
  const Vec2 half = area ? area->size * 0.5f : Vec2{300, 300};
  // A swimmer stands on its position: keep the widest (wings) and the tallest (hats) inside the tank too.
  const float margin = 20, reach = 1.75f * swimmerPixelsPerUnit, height = 2.75f * swimmerPixelsPerUnit;
  // With the 300 by 300 fallback half size and 75 pixels per unit, reach is 131.25 and height
  // 206.25, so x runs from -148.75 to 148.75 and y from -73.75 to 280. Only the upper edge gives
  // way to the height, because the body extends upward from its position. The area must be wider
  // than 302.5 and taller than 246.25 at this scale, or the bounds cross.
  return {sluice::Random::Effects().Range(-half.x + margin + reach, half.x - margin - reach),
          sluice::Random::Effects().Range(-half.y + margin + height, half.y - margin)};
}

// The old swimmers go before the checks, so a missing area, director or profile leaves the tank
// empty instead of showing an outdated set.
void UI_Aquarium::FillTank() {
  for (auto& swimmer : swimmers_)
    if (GameObject* o = swimmer.Get()) engine().Destroy(o);
  swimmers_.clear();
  sluice::UIElement* area = swimArea.Get();
  DataManager* director = dataGlobal;
  if (!area || !director || !services.profile) return;
  for (const SkinInventory& skin : services.profile->dataPlayer.listSkinInventory) {
    auto index = DataConfig::HASH_ID_SKIN.find(skin.id);
    // An inventory entry may have a quantity of zero, which counts as not owned. The number from
    // HASH_ID_SKIN, not the place in the inventory, picks the skeleton's skin.
    if (skin.quantity <= 0 || index == DataConfig::HASH_ID_SKIN.end()) continue;
    GameObject* swimmer = engine().CreateObject("Swimmer_s" + std::to_string(index->second), &area->gameObject());
    auto* graphic = swimmer->AddComponent<sluice::SkeletonGraphic>();
    graphic->size = {2.4f * swimmerPixelsPerUnit, 2.4f * swimmerPixelsPerUnit};
    graphic->pixelsPerUnit = swimmerPixelsPerUnit;
    graphic->initialSkinName = "s" + std::to_string(index->second);
    graphic->animationName = "idle";
    graphic->SetSkeletonData(LoadOwnColorCharacter());
    graphic->Initialize(true);
    if (sluice::TrackEntry* idle = graphic->state() ? graphic->state()->GetCurrent(0) : nullptr)
      idle->trackTime = 0.41f * static_cast<float>(index->second);  // not blinking as one
    const Vec2 spot = RandomSpot();
    // Placed before SwimOn, which reads the current position as the start of the first swim.
    swimmer->transform().localPosition = {spot.x, spot.y, 0};
    swimmers_.emplace_back(swimmer);
    SwimOn(swimmers_.back());
  }
}

void UI_Aquarium::SwimOn(sluice::Ref<GameObject> swimmer) {
  GameObject* o = swimmer.Get();
  if (!o) return;
  sluice::Transform* t = &o->transform();
  const Vec2 spot = RandomSpot();
  const Vec3 to{spot.x, spot.y, t->localPosition.z};
  const float dx = to.x - t->localPosition.x, dy = to.y - t->localPosition.y;
  // Turned to the way it swims: a negative x scale mirrors the character.
  if (std::fabs(dx) > 1) t->localScale.x = std::copysign(std::fabs(t->localScale.x), dx);
  const float speed = swimSpeed * sluice::Random::Effects().Range(0.67f, 1.33f);
  // At 140 pixels per second a 280 pixel swim takes 2 + 0.5 = 2.5 seconds. The added half second
  // keeps a very short hop from being a jerk.
  const float seconds = std::sqrt(dx * dx + dy * dy) / speed + 0.5f;
  sluice::TweenManager& tweens = engine().tweens();
  sluice::Sequence swim = tweens.CreateSequence();
  swim.Append(tweens.To([t] { return t->localPosition; }, [t](Vec3 p) { t->localPosition = p; }, to, seconds)
                  .SetEase(sluice::Ease::InOutSine));
  swim.AppendInterval(sluice::Random::Effects().Range(0.6f, 2.2f));
  // Captures the reference, not the raw pointer, so the next SwimOn can see that the swimmer is
  // gone and end the chain.
  swim.AppendCallback([this, swimmer] { SwimOn(swimmer); });
  swim.SetUpdate(true).SetTarget(o->LifeToken());
}

// Skips swimmers already marked for destruction as well as those whose reference is empty.
std::vector<sluice::SkeletonGraphic*> UI_Aquarium::Swimmers() const {
  std::vector<sluice::SkeletonGraphic*> out;
  for (const auto& swimmer : swimmers_)
    if (GameObject* o = swimmer.Get(); o && !o->isDestroying())
      if (auto* g = o->GetComponent<sluice::SkeletonGraphic>()) out.push_back(g);
  return out;
}

void UI_Aquarium::Deserialize(sluice::FieldReader& r) {
  r.Field("btnClose", btnClose);
  r.Field("swimArea", swimArea);
  r.Field("bubbles", bubbles);
  r.Field("plants", plants);
  r.Field("bubbleRise", bubbleRise);
  r.Field("swimmerPixelsPerUnit", swimmerPixelsPerUnit);
  r.Field("swimSpeed", swimSpeed);
  AbsUICanvas::Deserialize(r);
}
