// A fire: eats every liquid particle that reaches it and goes out after `numberWater_config` of them. It
// shows what it still needs (a number, and flames that shrink as it eats); a fire that never goes out in
// play (`kEndless` or more) shows its own look instead.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

class SteamPuff;

class Fire_object : public sluice::Component {
 public:
  static constexpr int kEndless = 999;

  int numberWater_config = 1;
  int numberWaterCount = 0;
  // The steam shown while the fire takes liquid: the copy made from the content template at start.
  sluice::Ref<sluice::GameObject> Partical;
  sluice::Ref<sluice::GameObject> Toll;         // a TextRenderer in it shows the particles still needed
  sluice::Ref<sluice::GameObject> Flames;       // a shape scaled with what the fire still needs
  sluice::Ref<sluice::GameObject> EndlessLook;  // shown on an endless fire, in place of the number

  bool endless() const { return numberWater_config >= kEndless; }
  // Water (not oil, not lava) that the fire takes rises from it as a puff of this template (content; none
  // when empty).
  std::string steamPuff;

  void Start() override;
  void OnTriggerEnter2D(sluice::Collider2D& other) override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  // A faded puff to rise again, or a new one when every puff is still rising (null without a template).
  SteamPuff* FreePuff();
  void ShowToll();

  std::string particalTemplate_;
  sluice::Vec3 flamesScale_{1, 1, 1};
  float lastSteamSound_ = -1;
  std::vector<sluice::Ref<SteamPuff>> puffs_;  // built with the level, reused once faded
  float lastPuff_ = -1;
  static constexpr float kPuffInterval = 0.08f;  // seconds between puffs of a fire taking a stream
  static constexpr int kSteamPuffs = 18;         // more than rise at once: a puff lives 1.3 s
};
