// Liquids and containers: sources own their particles and give them their liquid, containers count the right
// liquid and are poisoned by any other, spawn tubes pour while held.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/particle_effect.h"
#include "engine/physics/liquid_particle.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/shape_renderer.h"
#include "engine/ui/ui.h"
#include "game_fixture.h"
#include "puzzle/container_fill.h"
#include "puzzle/level_manager.h"
#include "puzzle/liquid.h"
#include "puzzle/oild_infect.h"
#include "puzzle/spaw_tube.h"
#include "puzzle/spaw_tube_gauge.h"
#include "puzzle/water_holder.h"
#include "puzzle/water_manager.h"
#include "sound/audio_assistant.h"

using sluice::GameObject;
using sluice::Vec2;

namespace {

// Shared setup for the liquid tests. Drops are mostly handed to a container by calling its trigger
// handler directly, so the counts follow from the test's own numbers and not from how particles
// happen to fall.
class LiquidTest : public GameFixture {
 protected:
  // A level whose one container entry is filled in from the scene when it starts.
  LevelManager* MakeLevel() {
    // The list has one null entry for the level to fill. The tests spawn the container after the
    // level and then run a frame, so that both exist when the level starts.
    GameObject* root = Spawn({{"name", "Level"}, {"components", {{{"type", "LevelManager"}, {"_water_Holder", {nullptr}}}}}});
    return root->GetComponent<LevelManager>();
  }
  // percent is what one drop of the right liquid adds to the level and poison is what one wrong
  // drop adds. With 10 and 50, eight right drops give 80 and a single wrong one gives 50 poison.
  Water_holder* MakeContainer(const std::string& color, float percent, float poison) {
    GameObject* cup = Spawn({{"template", "Prefabs/Container"},
                             {"position", {0, -6, 0}},
                             {"components", {{{"type", "Water_holder"}, {"_Color", color},
                                              {"percent_config", percent}, {"poison_config", poison}}}}});
    return cup->GetComponent<Water_holder>();
  }
  // Gives a particle a liquid and the name a source would give it.
  static void Become(GameObject& particle, LiquidId liquid) {
    // The liquid set here is what gets counted. The name is the enum's number as text, so blue
    // becomes "2" and oil "4".
    SetLiquid(particle, liquid);
    particle.name = std::to_string(static_cast<int>(liquid));
  }
  // A free particle of a liquid, away from everything.
  GameObject* Particle(LiquidId liquid, Vec2 at = {-4, 6}) {
    // The red drop template serves for every liquid, because Become replaces what it came with.
    // The default spot is far from the cup at (0, -6), so physics does not add a contact of its
    // own to the one a test makes.
    GameObject* p = Spawn({{"template", "Prefabs/DropRed"}, {"position", {at.x, at.y, 0}}});
    Become(*p, liquid);
    return p;
  }
  // Stands in for the physics step by reporting the contact itself. The particle must have a
  // Collider2D, since the pointer is dereferenced unchecked.
  static void Arrive(Water_holder& cup, GameObject& particle) {
    cup.OnTriggerEnter2D(*particle.GetComponent<sluice::Collider2D>());
  }
  // Hands `count` particles of `liquid` to the container as trigger contacts.
  void Feed(Water_holder& cup, LiquidId liquid, int count) {
    // Each contact gets a fresh particle, because the container switches off those it has taken
    // in. No frame runs between contacts, so the level cannot react until the whole batch has been
    // counted.
    for (int i = 0; i < count; ++i) Arrive(cup, *Particle(liquid));
  }
};

// The full level is left at its default of 90. Eight drops of 10 stop at 80, and the ninth reaches
// 90 exactly, which already counts as full.
TEST_F(LiquidTest, RightLiquidFillsAfterPercentConfigStepsAndStartsTheCelebration) {
  MakeLevel();
  Water_holder* cup = MakeContainer("Blue", 10, 50);
  Frames(1);
  ASSERT_EQ(cup->IDWater, 2);
  Feed(*cup, LiquidId::blue, 8);
  EXPECT_FLOAT_EQ(cup->CurrentWaterLevel, 80);
  EXPECT_FALSE(cup->IsWaterFill());
  EXPECT_FALSE(cup->IsAnim);
  // The effects are listed from 0 while the liquid ids start at 1 for red, so blue, with id 2,
  // uses entry 1. Entry 0 must stay off when the blue cup is full.
  GameObject* win = cup->Partical_win[1].Get();
  ASSERT_NE(win, nullptr);
  EXPECT_FALSE(win->activeSelf());

  Feed(*cup, LiquidId::blue, 1);
  EXPECT_FLOAT_EQ(cup->CurrentWaterLevel, 90);
  EXPECT_TRUE(cup->IsWaterFill());
  EXPECT_TRUE(cup->IsAnim);
  EXPECT_TRUE(cup->isDone);
  EXPECT_TRUE(win->activeSelf());
  EXPECT_FALSE(cup->Partical_win[0]->activeSelf());
  EXPECT_FLOAT_EQ(cup->Poison, 0);
  // The looping celebration never ends by itself.
  Seconds(3);
  EXPECT_TRUE(cup->IsAnim);
}

// Runs wrong liquids into a blue cup and checks the poison total, the verdict and that the fill
// level stays at 0.
TEST_F(LiquidTest, WrongLiquidPoisonsAndOilPoisonsAtOnce) {
  struct Case {
    LiquidId liquid;
    int count;
    float poisonConfig;
    float poison;
    bool poisoned;
  };
  // The poison limit must be exceeded, not just reached: two greens at 45 make exactly 90 and do
  // not poison, while two reds at 50 make 100 and do. Oil adds its own 100 and ignores
  // poison_config, which is why it poisons even with that set to 0.
  const Case cases[] = {
      {LiquidId::red, 1, 50, 50, false}, {LiquidId::red, 2, 50, 100, true}, {LiquidId::green, 2, 45, 90, false},
      {LiquidId::oil, 1, 0, 100, true},  {LiquidId::none, 1, 50, 50, false},  // no source's liquid at all
  };
  for (const Case& c : cases) {
    // A poisoned container decides its level, so every case gets a level of its own.
    LevelManager* level = MakeLevel();
    Water_holder* cup = MakeContainer("Blue", 10, c.poisonConfig);
    Frames(1);
    Feed(*cup, c.liquid, c.count);
    const int id = static_cast<int>(c.liquid);
    EXPECT_FLOAT_EQ(cup->Poison, c.poison) << id << " x" << c.count;
    EXPECT_EQ(cup->IsPoison(), c.poisoned) << id << " x" << c.count;
    EXPECT_FLOAT_EQ(cup->CurrentWaterLevel, 0) << id;
    ASSERT_NE(cup->Partical_fail.Get(), nullptr);
    // The fail effect starts with the first wrong drop, so it is expected in the rows that end
    // unpoisoned too.
    EXPECT_TRUE(cup->Partical_fail->activeSelf());
    // The next level looks for its container in the scene, so this cup and level have to go first.
    // The extra frame lets the removal finish before the next case spawns its own pair.
    engine().Destroy(&cup->gameObject());
    engine().Destroy(&level->gameObject());
    Frames(1);
  }
}

// A particle's name is only what content and snapshots read: a stale one never changes what it counts as.
TEST_F(LiquidTest, ContainersCountAParticleByItsLiquidWhateverItIsNamed) {
  // Every name here contradicts the liquid beside it. Going by names, the red drop called "2"
  // would fill the blue cup by 10 and the blue drop called "4" would poison it as oil; going by
  // liquids the results are the reverse.
  const struct {
    LiquidId liquid;
    const char* staleName;
    float fill, poison;
  } cases[] = {
      {LiquidId::red, "2", 0, 50},
      {LiquidId::blue, "4", 10, 0},
      {LiquidId::green, "2", 0, 50},
      {LiquidId::oil, "2", 0, 100},
  };
  for (const auto& c : cases) {
    LevelManager* level = MakeLevel();
    Water_holder* cup = MakeContainer("Blue", 10, 50);
    Frames(1);
    GameObject* p = Particle(c.liquid);
    // Set after Particle returns, because Become has just written the matching name.
    p->name = c.staleName;
    Arrive(*cup, *p);
    const int id = static_cast<int>(c.liquid);
    EXPECT_FLOAT_EQ(cup->CurrentWaterLevel, c.fill) << id;
    EXPECT_FLOAT_EQ(cup->Poison, c.poison) << id;
    engine().Destroy(&cup->gameObject());
    engine().Destroy(&level->gameObject());
    Frames(1);
  }
}

// Infects one particle of a red source and follows it through both places that tell liquids apart:
// the source's lost ratio and the container's count.
TEST_F(LiquidTest, OilInfectionChangesTheLiquidThatSourcesAndContainersCount) {
  MakeLevel();
  Water_holder* cup = MakeContainer("Red", 10, 50);
  // The blobs stand six units apart, so the one contact between red and oil is the one built by
  // hand below.
  GameObject* redBlob = Spawn({{"template", "Prefabs/BlobRed_S"}, {"position", {3, 0, 0}}});
  GameObject* oilBlob = Spawn({{"template", "Prefabs/BlobOil_S"}, {"position", {-3, 0, 0}}});
  Frames(1);
  auto* source = redBlob->GetComponent<WaterManager>();
  // A blob's first child holds its particles, so the second GetChild picks single particles. Two
  // are taken from the red blob: one to infect and one to stay red for comparison.
  GameObject* oil = &oilBlob->transform().GetChild(0)->GetChild(0)->gameObject();
  GameObject* infected = &redBlob->transform().GetChild(0)->GetChild(0)->gameObject();
  GameObject* clean = &redBlob->transform().GetChild(0)->GetChild(1)->gameObject();
  ASSERT_EQ(LiquidOf(*oil), LiquidId::oil);
  ASSERT_EQ(LiquidOf(*infected), LiquidId::red);
  // The contact is written from the oil's side: it carries the collider of the particle being
  // touched, and the oil particle's handler receives it.
  const sluice::Collision2D contact{infected->GetComponent<sluice::Collider2D>(), infected->transform().position().xy()};
  oil->GetComponent<Oild_infect>()->OnCollisionEnter2D(contact);
  EXPECT_EQ(LiquidOf(*infected), LiquidId::oil);
  EXPECT_EQ(infected->name, "4");

  // Named red again, it is still oil to everything that tells liquids apart.
  infected->name = "1";
  // One particle turned to oil out of the whole source gives a ratio of 1 / size. Had the restored
  // name "1" counted, the ratio would be 0.
  EXPECT_FLOAT_EQ(source->LostRatio(), 1.0f / static_cast<float>(source->Waters.size()));
  Arrive(*cup, *clean);
  EXPECT_FLOAT_EQ(cup->CurrentWaterLevel, 10);
  // The clean particle has already raised the level to 10. The infected one leaves it there and
  // adds oil's full 100 poison instead of the configured 50.
  Arrive(*cup, *infected);
  EXPECT_FLOAT_EQ(cup->CurrentWaterLevel, 10);
  EXPECT_FLOAT_EQ(cup->Poison, 100);
  EXPECT_TRUE(cup->IsPoison());
}

// Replaces all three default limits and checks each on both sides. One red adds 15, within the
// limit of 20; oil then adds its tuned 10, and 25 is over.
TEST_F(LiquidTest, ContainerThresholdsTunedInContentDecideFullAndPoisoned) {
  MakeLevel();
  GameObject* object = Spawn({{"template", "Prefabs/Container"},
                              {"position", {0, -6, 0}},
                              {"components", {{{"type", "Water_holder"}, {"_Color", "Blue"}, {"percent_config", 10},
                                               {"poison_config", 15}, {"fullLevel", 50}, {"poisonLimit", 20},
                                               {"oilPoison", 10}}}}});
  auto* cup = object->GetComponent<Water_holder>();
  Frames(1);
  Feed(*cup, LiquidId::red, 1);
  EXPECT_FLOAT_EQ(cup->Poison, 15);
  EXPECT_FALSE(cup->IsPoison());
  Feed(*cup, LiquidId::oil, 1);
  EXPECT_FLOAT_EQ(cup->Poison, 25);
  EXPECT_TRUE(cup->IsPoison());

  // The cup still takes in blue although it is poisoned, because no frame has run in which the
  // level could decide the game. Four drops make 40 of the 50 needed, and the fifth reaches it. A
  // frame placed before these feeds could stop the drops from counting.
  Feed(*cup, LiquidId::blue, 4);
  EXPECT_FALSE(cup->IsWaterFill());
  EXPECT_FALSE(cup->IsAnim);
  Feed(*cup, LiquidId::blue, 1);
  EXPECT_TRUE(cup->IsWaterFill());
  EXPECT_TRUE(cup->IsAnim);
  EXPECT_TRUE(cup->Partical_win[1]->activeSelf());
  // The liquid drawn in the cup rises to the brim at the tuned level.
  Seconds(1.5f);
  auto* fill = object->GetComponentInChildren<ContainerFill>()->GetComponent<sluice::ShapeRenderer>();
  // The highest outline point is the drawn surface, in the shape's own coordinates. The level is
  // at 50 here, so reaching the brim shows that the drawing follows the tuned fullLevel and not
  // the default of 90.
  float top = -1;
  for (const Vec2& point : fill->points) top = std::max(top, point.y);
  EXPECT_NEAR(top, 1.75f, 0.05f);
}

// A full level must be above 0, while the two poison values are rejected when negative. A rejected
// value leaves the default in place, and the other two fields keep theirs as well.
TEST_F(LiquidTest, ContainerThresholdsOutOfRangeAreSkippedWithALogLine) {
  const struct {
    const char* field;
    float value;
  } cases[] = {{"fullLevel", 0}, {"fullLevel", -10}, {"poisonLimit", -1}, {"oilPoison", -100}};
  for (const auto& c : cases) {
    // The values are checked while the object is being spawned, so the log is emptied just before.
    // Otherwise the lines of earlier cases would be counted again.
    sluice::ClearRecentLogLines();
    GameObject* object = Spawn({{"template", "Prefabs/Container"},
                                {"components", {{{"type", "Water_holder"}, {c.field, c.value}}}}});
    auto* cup = object->GetComponent<Water_holder>();
    EXPECT_FLOAT_EQ(cup->fullLevel, 90) << c.field << " " << c.value;
    EXPECT_FLOAT_EQ(cup->poisonLimit, 90) << c.field << " " << c.value;
    EXPECT_FLOAT_EQ(cup->oilPoison, 100) << c.field << " " << c.value;
    int skipped = 0;
    for (const std::string& line : sluice::RecentLogLines())
      if (line.find(std::string(c.field) + ": must be") != std::string::npos) ++skipped;
    // Exactly one line is wanted: none would hide the mistake from whoever edits the content, and
    // more would mean the field was reported repeatedly.
    EXPECT_EQ(skipped, 1) << c.field << " " << c.value;
    engine().Destroy(object);
    Frames(1);
  }
}

TEST_F(LiquidTest, ColourIndicesOutsideTheirListsAreSkippedWithALogLine) {
  // Covers a negative index, indices past the end, the lowest 32-bit integer, the highest unsigned
  // 64-bit integer, a floating-point number too large for a signed 64-bit integer, and a name that
  // is no known colour. A careless narrowing to int could turn some of these into a valid index.
  const nlohmann::json values[] = {-4, 6, 99, -2147483648LL, 18446744073709551615ULL, 1e19, "Orange"};
  for (const nlohmann::json& value : values) {
    sluice::ClearRecentLogLines();
    GameObject* cup = Spawn({{"template", "Prefabs/Container"}, {"components", {{{"type", "Water_holder"}, {"_Color", value}}}}});
    GameObject* blob = Spawn({{"template", "Prefabs/BlobBlue_S"}, {"components", {{{"type", "WaterManager"}, {"Color", value}}}}});
    Frames(1);
    auto* holder = cup->GetComponent<Water_holder>();
    // Both components fall back to red, and the container's liquid id follows from that colour as
    // 1.
    EXPECT_EQ(holder->_Color, Water_holder::ID_Color::Red) << value;
    EXPECT_EQ(holder->IDWater, 1) << value;
    EXPECT_EQ(blob->GetComponent<WaterManager>()->Color, WaterManager::ID_Color::red) << value;
    // One line is expected from the container's _Color and one from the source's Color. The
    // leading dot in the second pattern keeps it from matching the container's field, whose name
    // has an underscore there.
    int skipped = 0;
    for (const std::string& line : sluice::RecentLogLines())
      if (line.find("_Color: not a known value") != std::string::npos || line.find(".Color: not a known value") != std::string::npos)
        ++skipped;
    EXPECT_EQ(skipped, 2) << value;
    engine().Destroy(cup);
    engine().Destroy(blob);
    Frames(1);
  }
}

// The two drops land at different points, so a splash that followed each arrival would end at
// (-0.4, -5.8) and not at the first drop's (0.3, -5.5).
TEST_F(LiquidTest, EffectsMarkTheFirstArrivalAndStayPut) {
  MakeLevel();
  Water_holder* cup = MakeContainer("Red", 10, 50);
  Frames(1);
  GameObject* first = Particle(LiquidId::red, {0.3f, -5.5f});
  Arrive(*cup, *first);
  GameObject* second = Particle(LiquidId::red, {-0.4f, -5.8f});
  Arrive(*cup, *second);
  GameObject* splash = cup->Parical.Get();
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->activeSelf());
  EXPECT_NEAR(splash->transform().position().x, 0.3f, 1e-4);
  EXPECT_NEAR(splash->transform().position().y, -5.5f, 1e-4);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_FALSE(second->activeSelf());
  // The growing effect loops while liquid keeps coming and stops looping a second after the last drop.
  ASSERT_NE(cup->_Partical_Grow, nullptr);
  EXPECT_TRUE(cup->_Partical_Grow->gameObject().activeSelf());
  EXPECT_TRUE(cup->_Partical_Grow->looping);
  Seconds(1.2f);
  EXPECT_FALSE(cup->_Partical_Grow->looping);
}

TEST_F(LiquidTest, AfterTheDecisionParticlesVanishWithASoundButCountNothing) {
  GameObject* audio = Spawn({{"name", "Audio"}, {"components", {{{"type", "AudioAssistant"}}}}});
  LevelManager* level = MakeLevel();
  Water_holder* cup = MakeContainer("Red", 10, 50);
  Frames(1);
  Feed(*cup, LiquidId::oil, 1);
  // Oil has poisoned the cup, but the level needs this frame to notice and move to over. Without
  // it the late drops would still be counted.
  Frames(1);
  ASSERT_EQ(level->_GameState(), LevelManager::GAME_STATE::over);
  auto* assistant = audio->GetComponent<AudioAssistant>();
  ASSERT_NE(assistant, nullptr);
  assistant->InitConstant();
  // A sound that has not been played may have no entry, and at() needs one, so a missing entry is
  // read as 0.
  const int dropsBefore = assistant->played().count(NameSound::WATER_DROP) ? assistant->played().at(NameSound::WATER_DROP) : 0;
  const float poison = cup->Poison;
  GameObject* late = Particle(LiquidId::red);
  Arrive(*cup, *late);
  // Blue is a wrong liquid for this red cup and would add 150 poison if it still counted, while
  // the late red drop would add 10 to the level.
  Feed(*cup, LiquidId::blue, 3);
  EXPECT_FALSE(late->activeSelf());
  EXPECT_FLOAT_EQ(cup->CurrentWaterLevel, 0);
  EXPECT_FLOAT_EQ(cup->Poison, poison);
  EXPECT_GT(assistant->played().at(NameSound::WATER_DROP), dropsBefore);
}

// The one container test here that leaves the contact to physics: a blob released above the cup
// has to fall into its trigger.
TEST_F(LiquidTest, LiquidPouredIntoTheCupReachesItsTrigger) {
  MakeLevel();
  Water_holder* cup = MakeContainer("Green", 2, 50);
  Spawn({{"template", "Prefabs/BlobGreen_S"}, {"position", {0, -3.5, 0}}});
  Seconds(3);
  // At 2 per drop, 40 means that at least twenty particles arrived. The exact number depends on
  // how they fall, so only a lower bound is checked.
  EXPECT_GE(cup->CurrentWaterLevel, 2 * 20);
  EXPECT_FLOAT_EQ(cup->Poison, 0);
}

TEST_F(LiquidTest, SourceGivesItsParticlesItsLiquidNameAndColourAndSetsTheFluidLook) {
  GameObject* blob = Spawn({{"template", "Prefabs/BlobBlue_M"}});
  Frames(1);
  auto* source = blob->GetComponent<WaterManager>();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->_IDWater, 2);
  // Taken from the scene itself, so that the source's own list can be compared with what was
  // really placed. The check for more than 50 keeps an empty blob from passing the loop below
  // without testing anything.
  const size_t placed = blob->transform().GetChild(0)->children().size();
  ASSERT_GT(placed, 50u);
  EXPECT_EQ(source->Waters.size(), placed);
  for (auto& ref : source->Waters) {
    ASSERT_TRUE(ref);
    EXPECT_EQ(LiquidOf(*ref), LiquidId::blue);
    EXPECT_EQ(ref->name, "2");
    EXPECT_EQ(ref->tag, "Metaball_liquid");
    EXPECT_EQ(ref->GetComponent<sluice::SpriteRenderer>()->color, source->GetColor());
  }
  auto* spawner = blob->transform().GetChild(0)->gameObject().GetComponent<sluice::LiquidSpawner>();
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(spawner->fillColor, source->GetColor());
  EXPECT_TRUE(spawner->dropTemplates.empty());
  EXPECT_FLOAT_EQ(spawner->alphaCutoff, 0.6f);
  EXPECT_FLOAT_EQ(spawner->outlineStrength, 3.5f);
}

// The limit must be exceeded: with twenty drops, nineteen lost is exactly 95% and not enough, and
// the twentieth makes it 100%.
TEST_F(LiquidTest, SourceIsSpentAboveNinetyFivePercentLost) {
  GameObject* root = Spawn({{"template", "Prefabs/SourceRed"}});
  Frames(1);
  auto* source = root->GetComponent<WaterManager>();
  EXPECT_FALSE(source->IsGameOver()) << "a source with no particles is never spent";
  std::vector<GameObject*> drops;
  for (int i = 0; i < 20; ++i) drops.push_back(source->SpawWater("Prefabs/DropRed"));
  ASSERT_EQ(source->Waters.size(), 20u);
  for (int i = 0; i < 19; ++i) drops[i]->SetActive(false);
  EXPECT_FALSE(source->isGameOver()) << "exactly 95% lost is not spent";
  // The last drop is still active and is lost through its liquid alone, so both ways of being lost
  // add up in one ratio.
  Become(*drops[19], LiquidId::oil);
  EXPECT_TRUE(source->isGameOver());
  // While this flag is set the source does not report itself spent, even with everything lost. A
  // tube with a limited supply holds it until the supply runs out.
  source->DelayEndGame = true;
  EXPECT_FALSE(source->isGameOver());
  source->DelayEndGame = false;
  // Turned to oil counts as lost even while still in play.
  for (GameObject* d : drops) {
    d->SetActive(true);
    Become(*d, LiquidId::oil);
  }
  EXPECT_TRUE(source->isGameOver());
}

// Adds tubes to the liquid setup. A hold is started by calling OnClick and, in most tests, ended
// through real pointer input.
class TubeTest : public LiquidTest {
 protected:
  // A maxWater of -1 means an unlimited supply. The angle is in degrees, and x keeps several tubes
  // in one test apart.
  Spaw_tube* MakeTube(int maxWater, float angle = 0, float x = 0) {
    GameObject* t = Spawn({{"template", "Prefabs/TubeRed"},
                           {"position", {x, 4, 0}},
                           {"rotation", angle},
                           {"components", {{{"type", "Spaw_tube"}, {"MaxWater", maxWater}}}}});
    return t->GetComponent<Spaw_tube>();
  }
  // OnClick starts a hold without any pointer press, so a press is queued first to give the
  // release something to end. The tube may go on pouring during these frames, so drops are counted
  // after this returns.
  void Release() {
    engine().input.QueuePointerDown({540, 960});
    Frames(1);
    engine().input.QueuePointerUp({540, 960});
    Frames(1);
  }
};

TEST_F(TubeTest, UnlimitedTubePoursOneDropPerFrameWhileHeld) {
  Spaw_tube* tube = MakeTube(-1);
  Frames(1);
  // Despite its name, this member refers to the tube's WaterManager, the source that owns the
  // drops, and not to a container.
  WaterManager* source = tube->Water_holder.Get();
  ASSERT_NE(source, nullptr);
  EXPECT_FALSE(source->DelayEndGame);
  tube->OnClick();
  Frames(10);
  EXPECT_EQ(source->Waters.size(), 10u);
  Release();
  EXPECT_FALSE(tube->isClick);
  const size_t poured = source->Waters.size();
  Frames(5);
  EXPECT_EQ(source->Waters.size(), poured);
  for (auto& ref : source->Waters) {
    EXPECT_EQ(LiquidOf(*ref), LiquidId::red);
    EXPECT_EQ(ref->name, "1");
  }
}

// A tap quicker than a frame on a tube that updates before the pin manager: the tube learns of the press
// only after its own step of that frame, and must still see the release.
TEST_F(TubeTest, AQuickTapEndsTheHoldOfATubeThatUpdatesBeforeThePinManager) {
  Spawn({{"name", "Camera"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}, {"orthographicSize", 10}}}}});
  // The tube is spawned before the pin manager so that it updates first. Swapping the two would
  // let the tube learn of the press before its own step, and the case would no longer be tested.
  Spaw_tube* tube = MakeTube(-1);
  Spawn({{"name", "PinManager"}, {"components", {{{"type", "Pull_trigger_manager"}}}}});
  Frames(1);
  const sluice::Vec2 at = engine().mainCamera()->WorldToScreenPoint(tube->transform().position());
  // All three events are queued before a frame runs, so the press and the release fall into the
  // same frame.
  engine().input.QueuePointerMove(at);
  engine().input.QueuePointerDown(at);
  engine().input.QueuePointerUp(at);
  Frames(3);
  EXPECT_FALSE(tube->isClick);
  WaterManager* source = tube->Water_holder.Get();
  ASSERT_NE(source, nullptr);
  const size_t poured = source->Waters.size();
  // One drop may slip out before the release is seen. The count staying the same over five more
  // frames is what proves that the hold ended.
  EXPECT_LE(poured, 1u);
  Frames(5);
  EXPECT_EQ(source->Waters.size(), poured);
}

// Each frame of holding uses one unit, but the unit that empties the tube gives no drop: a supply
// of 5 runs 4, 3, 2, 1, 0 and pours four.
TEST_F(TubeTest, LimitedTubePoursOneLessThanItsSupplyThenReleasesItsSource) {
  Spaw_tube* tube = MakeTube(5);
  Frames(1);
  WaterManager* source = tube->Water_holder.Get();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->DelayEndGame);
  auto* bar = tube->WaterLevel.Get();
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->fillAmount, 1);
  EXPECT_EQ(bar->color, source->GetColor());
  tube->OnClick();
  Frames(2);
  EXPECT_FLOAT_EQ(bar->fillAmount, 3.0f / 5.0f);
  EXPECT_TRUE(source->DelayEndGame);
  Frames(10);
  EXPECT_EQ(source->Waters.size(), 4u);
  EXPECT_EQ(tube->currentWater, 0);
  // With nothing left to pour, the source may be judged spent again, so the tube lets go of the
  // flag it held from the start.
  EXPECT_FALSE(source->DelayEndGame);
  EXPECT_FLOAT_EQ(bar->fillAmount, 0);
  Release();
  // A second hold on an empty tube must pour nothing, so the count stays at four.
  tube->OnClick();
  Frames(5);
  EXPECT_EQ(source->Waters.size(), 4u);
}

TEST_F(TubeTest, DropsLeaveAlongTheTubesLocalMinusX) {
  // Local minus x is (-1, 0) unrotated. Turned by 90 degrees it points down, (0, -1), and by 180
  // degrees to the right, (1, 0).
  const struct {
    float angle;
    Vec2 dir;
  } cases[] = {{90, {0, -1}}, {0, {-1, 0}}, {180, {1, 0}}};
  for (const auto& c : cases) {
    // Earlier tubes are not removed, so the angle also spaces them out: x is 3, 0 and 6.
    Spaw_tube* tube = MakeTube(-1, c.angle, c.angle / 30);
    Frames(1);
    tube->OnClick();
    Frames(1);
    // Ends the hold directly after one drop, so that no later drop can push the one being
    // measured. The next frame gives it time to move.
    tube->isClick = false;
    WaterManager* source = tube->Water_holder.Get();
    ASSERT_EQ(source->Waters.size(), 1u);
    Frames(1);
    const Vec2 v = source->Waters[0]->GetComponent<sluice::Rigidbody2D>()->velocity();
    const float speed = v.Length();
    ASSERT_GT(speed, 0.5f) << c.angle;
    // Gravity bends the path a little; the push decides the direction.
    EXPECT_GT((v.x * c.dir.x + v.y * c.dir.y) / speed, 0.9f) << c.angle;
  }
}

// The tube's window shows its liquid: the source's colour, and on a limited tube a column that shrinks with
// the supply toward the tube's back, gone when the supply is.
TEST_F(TubeTest, GaugeShowsTheLiquidsColourAndWhatIsLeft) {
  Spaw_tube* tube = MakeTube(9);
  Frames(1);
  auto* gauge = tube->GetComponent<SpawTubeGauge>();
  ASSERT_NE(gauge, nullptr);
  auto* column = gauge->Liquid.Get();
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->color, tube->Water_holder->GetColor());
  // Drops leave toward minus x, so the tube's back is the column's right edge: its centre plus
  // half its width.
  const float full = column->size.x, back = column->offset.x + full / 2;
  tube->OnClick();
  Frames(3);  // three of nine units used
  EXPECT_NEAR(column->size.x, full * 6 / 9, 1e-4f);
  // The back edge must not move while the column shrinks, so its centre has to shift by half the
  // lost width. With a third of the supply used, that is a sixth of the full width.
  EXPECT_NEAR(column->offset.x + column->size.x / 2, back, 1e-4f);
  EXPECT_TRUE(column->visible);
  // Ten more frames are more than the six units left, so the supply is certain to be gone.
  Frames(10);
  EXPECT_FALSE(column->visible);

  Spaw_tube* endless = MakeTube(-1, 0, 3);
  Frames(1);
  endless->OnClick();
  Frames(5);
  auto* endlessColumn = endless->GetComponent<SpawTubeGauge>()->Liquid.Get();
  // Both tubes come from the same template, so the full width measured on the first one serves
  // here too. Five frames of pouring must not shorten it.
  EXPECT_NEAR(endlessColumn->size.x, full, 1e-4f);
  EXPECT_TRUE(endlessColumn->visible);
}

TEST_F(TubeTest, ZeroSupplyIsRejectedAsContent) {
  // A supply of 0 leaves the field at -1, so the tube becomes an unlimited one. No frame is
  // needed, because the value is checked while the tube is spawned.
  Spaw_tube* tube = MakeTube(0);
  EXPECT_EQ(tube->MaxWater, -1);
}

}  // namespace
