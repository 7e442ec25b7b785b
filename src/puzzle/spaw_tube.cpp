/*
 * Turns a held click into a stream of drops. OnClick raises a flag, Update asks the source for a
 * drop each frame while it is up, and releasing the pointer lowers it. On a limited tube each of
 * those frames also uses up a unit and redraws the bar, and the source's DelayEndGame stays set
 * from Start until the last unit goes. Start also has the source build drops ahead of time.
 */
#include "puzzle/spaw_tube.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui.h"
#include "puzzle/water_manager.h"

namespace {
// The bar floats this far above the tube, in world units.
constexpr float kBarHeight = 0.8f;
}  // namespace

void Spaw_tube::Start() {
  PlaceBar();
  WaterManager* source = Water_holder.Get();
  if (!source) sluice::LogWarning("tube '" + gameObject().name + "' has no source; it pours nothing");
  // A limited tube's last unit releases the end test instead of pouring.
  const int drops = prewarmDrops >= 0 ? prewarmDrops : limited() ? std::max(0, MaxWater - 1) : kEndlessPrewarm;
  // With the default prewarmDrops, a tube of 50 units asks for 49 drops, because its fiftieth unit
  // pours nothing; an endless tube asks for 300.
  if (source) source->Prewarm(Water_Drop_model, drops);
  if (limited()) {
    currentWater = MaxWater;
    if (auto* bar = WaterLevel.Get(); bar && source) bar->color = source->GetColor();
    UpdateWaterBar();
    if (source) source->DelayEndGame = true;
  } else {
    if (source) source->DelayEndGame = false;
    // An endless supply has nothing to show.
    if (auto* bar = WaterLevel.Get()) {
      // A parent that is itself an image counts as the bar's frame and is hidden whole, so no
      // empty frame stays on screen.
      sluice::Transform* frame = bar->transform().parent();
      sluice::GameObject& hidden = frame && frame->gameObject().GetComponent<sluice::UIImage>() ? frame->gameObject()
                                                                                                   : bar->gameObject();
      hidden.SetActive(false);
    }
  }
}

// UI lives in reference pixels: the bar (and the frame it sits in, if any) is put over the tube once.
void Spaw_tube::PlaceBar() {
  sluice::UIImage* bar = WaterLevel.Get();
  sluice::Camera* cam = engine().mainCamera();
  if (!bar || !cam) return;
  sluice::Transform* frame = bar->transform().parent();
  sluice::Transform& moved =
      frame && frame->gameObject().GetComponent<sluice::UIImage>() ? *frame : bar->transform();
  const sluice::Vec3 above = transform().position() + sluice::Vec3{0, kBarHeight, 0};
  moved.SetPosition({sluice::ScreenToReference(engine(), cam->WorldToScreenPoint(above)), 0});
}

void Spaw_tube::UpdateWaterBar() {
  // Both counts are cast before dividing: integer division would show an empty bar for every level
  // short of full.
  if (auto* bar = WaterLevel.Get(); bar && MaxWater != 0)
    bar->fillAmount = static_cast<float>(currentWater) / static_cast<float>(MaxWater);
}

void Spaw_tube::OnClick() { isClick = true; }

void Spaw_tube::Update() {
  if (!isClick) return;
  bool pour = true;
  if (limited()) {
    if (currentWater == 0) {
      pour = false;
    } else {
      // Taken before the pour, so a supply of 3 gives two drops: 3 to 2 and 2 to 1 pour, while 1
      // to 0 only clears the source's flag.
      --currentWater;
      UpdateWaterBar();
      if (currentWater == 0) {
        // The last unit releases the source's end test instead of pouring.
        if (WaterManager* source = Water_holder.Get()) source->DelayEndGame = false;
        pour = false;
      }
    }
  }
  if (pour) Pour();
  // Tested after the pour, so the frame that sees the release still gives its drop.
  if (engine().input.pointerReleased()) isClick = false;
}

void Spaw_tube::Pour() {
  WaterManager* source = Water_holder.Get();
  if (!source || Water_Drop_model.empty()) return;
  sluice::GameObject* drop = source->SpawWater(Water_Drop_model);
  if (!drop) return;
  // Half a turn is added to aim along local -x: a tube rotated by 90 degrees gives 270, and the
  // force points straight down.
  const float theta = (transform().rotationZ() + 180.0f) * sluice::kPi / 180.0f;
  if (auto* body = drop->GetComponent<sluice::Rigidbody2D>())
    body->AddForce(sluice::Vec2{std::cos(theta), std::sin(theta)} * Force);
}

void Spaw_tube::Deserialize(sluice::FieldReader& r) {
  r.Field("isClick", isClick);
  // Read into a local so that a refused value leaves MaxWater as it was. Zero is refused because
  // limited() would accept it: Start would set DelayEndGame, and Update, finding no unit to take,
  // would never clear it.
  int supply = MaxWater;
  r.Field("MaxWater", supply);
  if (supply == -1 || supply >= 1)
    MaxWater = supply;
  else
    r.Bad("MaxWater", "must be -1 (unlimited) or at least 1, got " + std::to_string(supply));
  r.Field("WaterLevel", WaterLevel);
  r.Field("Force", Force);
  r.Field("Water_Drop_model", Water_Drop_model);
  r.Field("Water_holder", Water_holder);
  r.Field("prewarmDrops", prewarmDrops);
  if (prewarmDrops < -1) {
    r.Bad("prewarmDrops", "must be -1 (the default) or at least 0, got " + std::to_string(prewarmDrops));
    prewarmDrops = -1;
  }
}
