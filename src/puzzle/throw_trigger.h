// Binds a level's event to a thrower: fires it after a delay, when a chosen pin opens, or when liquid
// enters this object's trigger, whichever comes first; then again every `Interval` seconds if set.
#pragma once

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

class ThrowObject;
class Pull_trigger_base;

class ThrowTrigger : public sluice::Component {
 public:
  sluice::Ref<ThrowObject> Thrower;   // defaults to the thrower on this object
  float Delay = -1;                   // seconds after the level starts; negative: no timer
  sluice::Ref<Pull_trigger_base> Pin; // fires once this pin has moved or turned away from where it started
  float PinTravel = 0.5f;             // world units a pin moves to count as open
  float PinTurn = 15;                 // degrees a pin turns to count as open
  bool OnLiquid = false;              // fires when liquid touches a trigger collider on this object
  float Interval = 0;                 // seconds between further throws; 0: throw once

  bool fired() const { return fired_; }

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(sluice::Collider2D& other) override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  bool PinOpened() const;
  void Throw();
  bool fired_ = false;
  float elapsed_ = 0;
  float sinceThrow_ = 0;
  bool hasPin_ = false;
  sluice::Vec2 pinStart_;
  float pinStartAngle_ = 0;
};
