// The level controller's end rules and the timing of the game-over screen.
#include "core/level_result.h"
#include "engine/physics/liquid_particle.h"
#include "game_fixture.h"
#include "puzzle/level_manager.h"
#include "puzzle/water_holder.h"
#include "puzzle/water_manager.h"

namespace {

using nlohmann::json;

// Builds small levels from JSON, sets cup fill, poison and lost particles by hand, and checks when
// the level manager decides the outcome and how many frames later the game-over screen opens.
// Build runs one frame before it returns, so a level that is decided at once has already used one
// frame of its wait. The recorded result is shared between levels and has to be reset before
// another wait is measured.
class LevelRulesTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    LevelResult::Reset();
  }
  // A level with `cups` containers and `sources` sources of `particles` particles each; `holderRefs` lists
  // the container entries (an empty string leaves the entry missing).
  LevelManager* Build(int cups, int sources, int particles, std::vector<std::string> holderRefs = {}) {
    json children = json::array();
    json holders = json::array(), managers = json::array();
    for (int i = 0; i < cups; ++i) {
      const std::string name = "Cup" + std::to_string(i);
      children.push_back({{"name", name}, {"position", {i * 3.0 - 3, -5}},
                          {"components", {{{"type", "Water_holder"}, {"percent_config", 10}, {"Color_list", {"#FF0000"}}},
                                          {{"type", "CircleCollider2D"}, {"isTrigger", true}}}}});
      // Without holderRefs each cup is listed once, in order; otherwise the list below replaces
      // this completely, gaps and repeats included.
      if (holderRefs.empty()) holders.push_back({{"ref", name}});
    }
    for (const auto& ref : holderRefs) holders.push_back(ref.empty() ? json(nullptr) : json{{"ref", ref}});
    for (int s = 0; s < sources; ++s) {
      json drops = json::array();
      // The particles have no gravity, so a source keeps its liquid until a test takes some away.
      for (int k = 0; k < particles; ++k)
        drops.push_back({{"name", "1"}, {"tag", "Metaball_liquid"}, {"position", {k * 0.2, 0}},
                         {"components", {{{"type", "LiquidParticle"}, {"gravityScale", 0}}}}});
      const std::string name = "Source" + std::to_string(s);
      children.push_back({{"name", name}, {"position", {s * 4.0, 5}},
                          {"components", {{{"type", "WaterManager"}, {"Color_list", {"#FF0000"}}}}},
                          {"children", {{{"name", "Spawner"}, {"components", {{{"type", "LiquidSpawner"}}}}, {"children", drops}}}}});
      managers.push_back({{"ref", name}});
    }
    Spawn({{"name", "Level"},
           {"components", {{{"type", "LevelManager"}, {"_water_Holder", holders}, {"_waterManager", managers}},
                           {{"type", "BoxCollider2D"}, {"isTrigger", true}, {"offset", {0, -12}}, {"size", {40, 1}}}}},
           {"children", children}});
    Frames(1);
    return LevelManager::Instant();
  }
  Water_holder* Cup(LevelManager* level, int i) { return level->water_Holder()[i].Get(); }
  void LoseParticles(LevelManager* level, int source, int count) {
    auto& waters = level->waterManager()[source]->Waters;
    // Counting starts at the first particle each time, so calls overlap: 19 and then 20 leaves 20
    // lost, not 39.
    for (int k = 0; k < count; ++k) waters[k]->SetActive(false);
  }
  std::string Result(LevelManager* level) { return !level->decided() ? "none" : level->won() ? "WIN" : "LOSE"; }
  // Frames from now until the game-over screen opens.
  int FramesUntilGameOver(int limit = 600) {
    // Counts from 1, so a screen that opens during the first frame gives 1. The limit of 600
    // frames is 10 s, after which -1 fails any comparison.
    for (int f = 1; f <= limit; ++f) {
      Frames(1);
      if (LevelResult::Last()) return f;
    }
    return -1;
  }
};

TEST_F(LevelRulesTest, ALevelWithoutContainersIsWonAtOnceAndTheScreenOpensASecondLater) {
  LevelManager* level = Build(0, 1, 4);
  EXPECT_EQ(Result(level), "WIN");
  // One second is 60 frames, and Build has already run the first.
  EXPECT_NEAR(FramesUntilGameOver(), 59, 1);
  EXPECT_EQ(LevelResult::Last(), GameOverState::WIN);
}

TEST_F(LevelRulesTest, PoisonIsTestedBeforeFillAndTheThresholdsAreExact) {
  struct Case {
    float fillA, poisonA, fillB, poisonB;
    const char* result;
  } cases[] = {
      {90, 0, 90, 0, "WIN"},       // exactly 90 is full
      {90, 90, 90, 0, "WIN"},      // exactly 90 poison is not poisoned
      {90, 0, 95, 91, "LOSE"},     // one poisoned cup loses even when every cup is full
      {89.9f, 0, 90, 0, "none"},   // not all full, sources still hold liquid
  };
  for (const auto& c : cases) {
    // The source stays full in every case, so a LOSE can only come from poison.
    LevelManager* level = Build(2, 1, 10);
    Cup(level, 0)->CurrentWaterLevel = c.fillA;
    Cup(level, 0)->Poison = c.poisonA;
    Cup(level, 1)->CurrentWaterLevel = c.fillB;
    Cup(level, 1)->Poison = c.poisonB;
    Frames(1);
    EXPECT_EQ(Result(level), c.result) << c.fillA << " " << c.poisonA << " " << c.fillB << " " << c.poisonB;
    engine().Destroy(&level->gameObject());
    Frames(1);
  }
}

TEST_F(LevelRulesTest, ASourceIsSpentOnlyAboveNinetyFivePercentAndOnlyThenIsTheLevelLost) {
  LevelManager* level = Build(1, 1, 20);
  LoseParticles(level, 0, 19);  // exactly 95 %
  Frames(1);
  EXPECT_EQ(Result(level), "none");
  // Now 20 of 20 are gone, which is above the limit that 19 of 20 only reached.
  LoseParticles(level, 0, 20);
  Frames(1);
  EXPECT_EQ(Result(level), "LOSE");
}

TEST_F(LevelRulesTest, WithoutSourcesOnlyFullOrPoisonedCupsEndTheLevel) {
  LevelManager* level = Build(1, 0, 0);
  // Having no sources must not count as having run out of liquid.
  Frames(30);
  EXPECT_EQ(Result(level), "none");
  Cup(level, 0)->CurrentWaterLevel = 90;
  Frames(1);
  EXPECT_EQ(Result(level), "WIN");
}

TEST_F(LevelRulesTest, TheOutcomeIsFixedWhenDecided) {
  LevelManager* level = Build(1, 1, 5);
  Cup(level, 0)->CurrentWaterLevel = 95;
  Frames(1);
  // This poison would lose an undecided level. The 120 frames then run past the one-second wait,
  // so the screen shows which outcome was kept.
  Cup(level, 0)->Poison = 500;
  Frames(120);
  EXPECT_EQ(LevelResult::Last(), GameOverState::WIN);
}

TEST_F(LevelRulesTest, EachContainerStillCelebratingWhenReachedAddsASecond) {
  LevelManager* level = Build(3, 1, 5);
  Cup(level, 1)->CurrentWaterLevel = 95;
  Cup(level, 1)->CheckGrowing();  // its celebration starts and loops
  // Poison in the first cup decides the level while only the second is celebrating, so the wait is
  // 2 s: 120 frames less the one that decided it.
  Cup(level, 0)->Poison = 95;
  Frames(1);
  ASSERT_EQ(Result(level), "LOSE");
  EXPECT_NEAR(FramesUntilGameOver(), 119, 1);  // 1 s, plus 1 s for the second cup
  // Without this the next wait would find the old result and return after one frame.
  LevelResult::Reset();
  engine().Destroy(&level->gameObject());
  Frames(1);
  level = Build(3, 1, 5);
  for (int i = 0; i < 3; ++i) {
    Cup(level, i)->CurrentWaterLevel = 90;
    Cup(level, i)->CheckGrowing();
  }
  Frames(1);
  // One second plus one for each of the three cups is 4 s, or 240 frames, less the one already
  // run.
  EXPECT_NEAR(FramesUntilGameOver(), 239, 1);
}

TEST_F(LevelRulesTest, MissingEntriesAreFilledWithTheFirstContainerAndLiquidLeavingTheLevelIsRemoved) {
  // The first and third entries are missing and must end up pointing at the same container.
  LevelManager* level = Build(2, 1, 3, {"", "Cup1", ""});
  ASSERT_EQ(level->water_Holder().size(), 3u);
  EXPECT_EQ(level->water_Holder()[0].Get(), level->water_Holder()[2].Get());
  auto* drop = level->waterManager()[0]->Waters[0].Get();
  // The drop now falls from y = 5 to the level's trigger box around y = -12. At 9.8 units per
  // second squared that takes about 1.9 s, so 3 s is enough.
  drop->GetComponent<sluice::LiquidParticle>()->SetGravityScale(1);
  Seconds(3);
  EXPECT_FALSE(drop->activeSelf());
}

TEST_F(LevelRulesTest, LeavingTheLevelBeforeTheRoutineEndsOpensNoScreen) {
  LevelManager* level = Build(0, 0, 0);
  ASSERT_EQ(Result(level), "WIN");
  // Half of the one-second wait has passed when the level is destroyed; the 120 frames after that
  // would be more than enough for the screen to open.
  Frames(30);
  engine().Destroy(&level->gameObject());
  Frames(120);
  EXPECT_FALSE(LevelResult::Last());
}

}  // namespace
