// The goals beyond filling a cup: a measuring cup that must end within its band around a mark, and a figure
// who must stay dry.
#include "core/level_result.h"
#include "engine/physics/liquid_particle.h"
#include "engine/physics/physics.h"
#include "game_fixture.h"
#include "puzzle/dry_figure.h"
#include "puzzle/level_manager.h"
#include "puzzle/level_snapshot.h"
#include "puzzle/water_holder.h"
#include "puzzle/water_manager.h"

namespace {

using nlohmann::json;

json Drop(sluice::Vec2 at, float gravity) {
  return {{"name", "1"}, {"tag", "Metaball_liquid"}, {"position", {at.x, at.y}},
          {"components", {{{"type", "LiquidParticle"}, {"gravityScale", gravity}}, {{"type", "CircleCollider2D"}, {"radius", 0.08}}}}};
}

class LevelGoalsTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    LevelResult::Reset();
  }
  // A level with one red cup (`cup` adds its fields), a source of `drops` (their own positions and gravity)
  // of `sourceColor` and, with `figure`, a figure who must stay dry standing at (0, -3).
  LevelManager* Build(const json& cup, const json& drops, bool figure, const char* sourceColor = "red") {
    json holder = {{"type", "Water_holder"}, {"percent_config", 4}, {"Color_list", {"#FF0000"}}};
    holder.update(cup);
    json children = {
        {{"name", "Cup"}, {"position", {-4, -5}},
         {"components", {holder, {{"type", "CircleCollider2D"}, {"isTrigger", true}}}}},
        {{"name", "Source"}, {"position", {0, 0}},
         {"components", {{{"type", "WaterManager"}, {"Color", sourceColor}, {"Color_list", {"#FF0000", "#0000FF", "#00FF00", "#000000"}}}}},
         {"children", {{{"name", "Spawner"}, {"components", {{{"type", "LiquidSpawner"}}}}, {"children", drops}}}}}};
    if (figure)
      children.push_back({{"name", "Figure"}, {"position", {0, -3}},
                          {"components", {{{"type", "Dry_figure"}},
                                          {{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {1, 2}}}}}});
    Spawn({{"name", "Level"},
           {"components", {{{"type", "LevelManager"}, {"_water_Holder", {{{"ref", "Cup"}}}}, {"_waterManager", {{{"ref", "Source"}}}}},
                           {{"type", "BoxCollider2D"}, {"isTrigger", true}, {"offset", {0, -12}}, {"size", {40, 1}}}}},
           {"children", children}});
    Frames(1);
    return LevelManager::Instant();
  }
  // `n` resting drops far from everything, to hand to the cup one by one.
  static json RestingDrops(int n) {
    json drops = json::array();
    for (int k = 0; k < n; ++k) drops.push_back(Drop({k * 0.3f - 6, 8}, 0));
    return drops;
  }
  Water_holder* Cup(LevelManager* level) { return level->water_Holder()[0].Get(); }
  void Pour(LevelManager* level, int count) {
    auto& waters = level->waterManager()[0]->Waters;
    for (int k = 0; k < count; ++k) Cup(level)->OnTriggerEnter2D(*waters[poured_++]->GetComponent<sluice::Collider2D>());
  }
  std::string Result(LevelManager* level) { return !level->decided() ? "none" : level->won() ? "WIN" : "LOSE"; }
  int poured_ = 0;
};

TEST_F(LevelGoalsTest, AMeasuringCupIsWonInItsBandOnceTheFillRestsAndLostAsSoonAsItIsOver) {
  // Mark 50, tolerance 8 (the band is 42 to 58), 4 a drop, settled after 1 s without a drop.
  struct Case {
    int drops;
    float wait;
    const char* result;
    const char* why;
  } cases[] = {
      {10, 3, "none", "40 is below the band"},
      {11, 0.5f, "none", "44 is in the band but still taking liquid"},
      {11, 1.2f, "WIN", "44 has rested in the band"},
      {14, 1.2f, "WIN", "56 is in the band"},
      {15, 0, "LOSE", "60 is over the band at once"},
  };
  for (const auto& c : cases) {
    poured_ = 0;
    LevelManager* level = Build({{"fullLevel", 100}, {"mark", 50}, {"markTolerance", 8}}, RestingDrops(20), false);
    Pour(level, c.drops);
    Frames(1);
    Seconds(c.wait);
    EXPECT_EQ(Result(level), c.result) << c.why;
    engine().Destroy(&level->gameObject());
    Frames(1);
  }
}

TEST_F(LevelGoalsTest, AMeasuringCupInItsBandWinsWhenTheSourcesRunOutBeforeItRests) {
  LevelManager* level = Build({{"fullLevel", 100}, {"mark", 50}}, RestingDrops(12), false);
  Pour(level, 12);  // 48, and every drop of the source is used up
  Frames(1);
  EXPECT_EQ(Result(level), "WIN");
}

TEST_F(LevelGoalsTest, AnOrdinaryCupStillWinsTheMomentItIsFull) {
  LevelManager* level = Build(json::object(), RestingDrops(30), false);
  Pour(level, 23);  // 92
  Frames(1);
  EXPECT_EQ(Result(level), "WIN");
}

TEST_F(LevelGoalsTest, AnyLiquidFallingOnTheFigureSoaksItAndLosesTheLevel) {
  struct Case {
    const char* liquid;
    bool cupFullFirst;
    bool wet;
    const char* result;
  } cases[] = {
      {"red", false, true, "LOSE"},   // even the liquid a cup wants
      {"blue", false, true, "LOSE"},
      {"oild", false, true, "LOSE"},
      {"red", true, false, "WIN"},    // once decided, nothing soaks it and the outcome stays
  };
  for (const auto& c : cases) {
    json drops = json::array();
    for (int k = 0; k < 6; ++k) drops.push_back(Drop({k * 0.18f - 0.45f, 0}, 1));
    LevelManager* level = Build(json::object(), drops, true, c.liquid);
    if (c.cupFullFirst) Cup(level)->CurrentWaterLevel = 90;
    auto* figure = engine().FindObjectOfType<Dry_figure>();
    ASSERT_NE(figure, nullptr);
    Seconds(2);
    EXPECT_EQ(figure->IsWet(), c.wet) << c.liquid;
    EXPECT_EQ(Result(level), c.result) << c.liquid;
    // The liquid splashes off the figure: it is not swallowed.
    int active = 0;
    for (auto& ref : level->waterManager()[0]->Waters) active += ref.Get()->activeSelf();
    EXPECT_GT(active, 0);
    engine().Destroy(&level->gameObject());
    Frames(1);
  }
}

TEST_F(LevelGoalsTest, AFigureNoLevelIsPlayingStaysDry) {
  Spawn({{"name", "Figure"}, {"position", {0, -3}},
         {"components", {{{"type", "Dry_figure"}}, {{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {1, 2}}}}}});
  Spawn(Drop({0, 0}, 1));
  Seconds(2);
  EXPECT_FALSE(engine().FindObjectOfType<Dry_figure>()->IsWet());
}

TEST_F(LevelGoalsTest, TheSnapshotNamesEveryKindOfElementOnce) {
  struct Case {
    const char* templ;
    std::vector<std::string> kinds;
  } cases[] = {
      {"Level/Level1", {"oil", "pin"}},
      {"Level/Level3", {"oil", "slider"}},
      {"Level/Level10", {"laser", "shuttle", "tube"}},
      {"Level/Level11", {"fire", "pin", "thrower"}},
      {"Level/Level36", {"pin", "slider", "teleport"}},
      {"Level/Level65", {"dryFigure", "pin"}},
  };
  for (const auto& c : cases) {
    sluice::GameObject* root = engine().Instantiate(c.templ);
    ASSERT_NE(root, nullptr) << c.templ;
    EXPECT_EQ(LevelElementKinds(*root), c.kinds) << c.templ;
    engine().Destroy(root);
    Frames(1);
  }
}

}  // namespace
