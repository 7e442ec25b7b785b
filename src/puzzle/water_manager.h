// A liquid source: owns its particles (pre-placed children of its spawner, and every drop poured later),
// gives them its colour and id, and tells the level controller when it is spent. Drops a tube will pour are
// built before play (Prewarm) and handed out at the pour, so pouring makes no objects.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "puzzle/liquid.h"

class WaterManager : public sluice::Component {
 public:
  enum class ID_Color : int32_t { red = 0, blue = 1, green = 2, oild = 3, purple = 4, lava = 5 };

  int _IDWater = 1;
  std::vector<sluice::Ref<sluice::GameObject>> Waters;
  std::vector<sluice::Color> Color_list;
  ID_Color Color = ID_Color::red;
  bool DelayEndGame = false;
  // Its liquid is only made in play (a mix): with nothing made yet it has nothing to give and counts as spent.
  bool fedByReaction = false;
  // How heavy its liquid is: its particles fall with this gravity scale, so in one tank a heavier liquid sinks
  // below a lighter one (content; above 0).
  float weight = 1;

  LiquidId liquid() const { return static_cast<LiquidId>(_IDWater); }
  bool isGameOver() const { return IsGameOver(); }
  bool IsGameOver() const;
  // Share of the owned particles that are gone or no longer of this liquid (0 with no particles).
  float LostRatio() const;
  sluice::Color GetColor() const;
  sluice::GameObject* SpawWater(const std::string& dropTemplate);
  // Builds `count` drops of `dropTemplate` now, switched off, for SpawWater to hand out.
  void Prewarm(const std::string& dropTemplate, int count);

  void Awake() override;
  void Start() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  struct DropPool {
    std::string dropTemplate;
    std::vector<sluice::Ref<sluice::GameObject>> drops;  // switched off, waiting under `holder`
  };
  sluice::GameObject* TakePrewarmed(const std::string& dropTemplate);
  std::vector<DropPool> pools_;
  sluice::Ref<sluice::GameObject> holder_;  // an inactive root that keeps the waiting drops out of play
};
