// Liquids that react: lava hardens water into stone, two colours mix into a third, and the symbols that tell
// liquids apart without their colours.
#include <string>
#include <vector>

#include "core/color_blind.h"
#include "engine/physics/physics.h"
#include "engine/prefs/player_prefs.h"
#include "game_fixture.h"
#include "puzzle/level_snapshot.h"
#include "puzzle/liquid.h"
#include "puzzle/liquid_reaction.h"
#include "puzzle/liquid_symbol.h"
#include "puzzle/water_holder.h"
#include "puzzle/water_manager.h"

using sluice::GameObject;
using sluice::Vec2;

namespace {

// Lets the tests bring two chosen particles together without waiting for the physics: Particle
// picks them out of spawned blobs, Touch delivers the contact by hand, and Stones counts what the
// contact left behind.
class ReactionTest : public GameFixture {
 protected:
  // Particles hang under the blob's first child, not under the blob itself. Callers let at least
  // one frame pass after spawning before they reach for one.
  static GameObject& Particle(GameObject* blob, int i) { return blob->transform().GetChild(0)->GetChild(i)->gameObject(); }
  // One-sided: only a's components hear of the contact, with b's collider and position in it. A
  // test that then sees b change as well shows that a single notification settles both particles.
  static void Touch(GameObject& a, GameObject& b) {
    const sluice::Collision2D contact{b.GetComponent<sluice::Collider2D>(), b.transform().position().xy()};
    for (auto& c : a.components()) c->OnCollisionEnter2D(contact);
  }
  // Stones are told from other round bodies by object name alone, so renaming them would make this
  // count 0.
  int Stones() {
    int n = 0;
    for (auto* c : engine().FindObjectsOfType<sluice::CircleCollider2D>())
      if (c->gameObject().name == "Stone") ++n;
    return n;
  }
};

// The pair is spawned six units apart, at x = -3 and x = 3, so the contact under test is the one
// Touch delivers. Oil and lava itself are the cases that must come through unchanged.
TEST_F(ReactionTest, LavaHardensEveryWaterItTouchesAndNothingElse) {
  struct Case {
    const char* blob;
    bool hardens;
  };
  const Case cases[] = {{"BlobRed_S", true},  {"BlobBlue_S", true}, {"BlobGreen_S", true},
                        {"BlobOil_S", false}, {"BlobLava_S", false}};
  for (const Case& c : cases) {
    GameObject* lavaBlob = Spawn({{"template", "Prefabs/BlobLava_S"}, {"position", {-3, 0, 0}}});
    GameObject* otherBlob = Spawn({{"template", std::string("Prefabs/") + c.blob}, {"position", {3, 0, 0}}});
    Frames(1);
    GameObject& lava = Particle(lavaBlob, 0);
    GameObject& other = Particle(otherBlob, 0);
    ASSERT_EQ(LiquidOf(lava), LiquidId::lava);
    // Only the difference is compared, so stones that outlive an earlier case do not upset a later
    // one: starting from 1, a hardening pair must end at 2.
    const int before = Stones();
    Touch(lava, other);
    Frames(1);
    // Hardening uses up both particles and leaves one stone for the two; otherwise both stay
    // active and the count stands still.
    EXPECT_EQ(!other.activeSelf(), c.hardens) << c.blob;
    EXPECT_EQ(!lava.activeSelf(), c.hardens) << c.blob;
    EXPECT_EQ(Stones() - before, c.hardens ? 1 : 0) << c.blob;
    // The next case spawns at the same two places, so this pair has to be gone before it starts.
    engine().Destroy(lavaBlob);
    engine().Destroy(otherBlob);
    Frames(1);
  }
}

TEST_F(ReactionTest, StoneIsASolidTheLiquidRestsOn) {
  // Lava poured on a pool of blue leaves a crust the rest of the lava lies on, above the water.
  Spawn({{"template", "Prefabs/GroundSlab"}, {"position", {0, -2, 0}}, {"scale", {0.6, 1, 1}}});
  // The two thin walls at x = -1.3 and x = 1.3 make a basin with the slab below, so the lava has
  // to come down on the blue instead of flowing round it.
  Spawn({{"template", "Prefabs/GroundSlab"}, {"position", {-1.3, -0.5, 0}}, {"scale", {0.1, 6, 1}}});
  Spawn({{"template", "Prefabs/GroundSlab"}, {"position", {1.3, -0.5, 0}}, {"scale", {0.1, 6, 1}}});
  GameObject* blue = Spawn({{"template", "Prefabs/BlobBlue_M"}, {"position", {0, -1.1, 0}}});
  GameObject* lava = Spawn({{"template", "Prefabs/BlobLava_S"}, {"position", {0, 1.5, 0}}});
  Seconds(3);
  EXPECT_GT(Stones(), 5);
  auto* lavaSource = lava->GetComponent<WaterManager>();
  auto* blueSource = blue->GetComponent<WaterManager>();
  // Both start beyond any real height, so the first active particle replaces them. If no lava were
  // left, lowestLava would stay at 1e9 and pass the height check for nothing, which the ASSERT_LT
  // below rules out.
  float lowestLava = 1e9f, highestBlue = -1e9f;
  for (auto& p : lavaSource->Waters)
    if (p && p->activeSelf()) lowestLava = std::min(lowestLava, p->transform().position().y);
  for (auto& p : blueSource->Waters)
    if (p && p->activeSelf()) highestBlue = std::max(highestBlue, p->transform().position().y);
  ASSERT_LT(lowestLava, 1e9f) << "some lava is left";
  // The 0.2 allows for an uneven surface: with the highest blue at -0.5, lava may reach down to
  // just above -0.7.
  EXPECT_GT(lowestLava, highestBlue - 0.2f) << "the lava stays above the water";
}

TEST_F(ReactionTest, MixTableTurnsInputsIntoTheProductOnly) {
  using L = LiquidId;
  // The answer is for the touched particle only, so order matters: red touched by purple becomes
  // purple, while purple touched by red gives none, meaning no change.
  struct Case {
    L touched, toucher, becomes;
  };
  const Case cases[] = {
      {L::red, L::blue, L::purple},   {L::blue, L::red, L::purple},  {L::red, L::purple, L::purple},
      {L::blue, L::purple, L::purple}, {L::purple, L::red, L::none}, {L::red, L::red, L::none},
      {L::green, L::blue, L::none},   {L::red, L::green, L::none},   {L::oil, L::red, L::none},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MixedLiquid(c.touched, c.toucher, L::red, L::blue, L::purple), c.becomes)
        << static_cast<int>(c.touched) << " touched by " << static_cast<int>(c.toucher);
  // The product still reacts with lava; no purple blob is among the cases of the lava test above.
  EXPECT_TRUE(HardensWithLava(L::purple));
}

TEST_F(ReactionTest, RedMeetingBlueMakesPurpleThatFillsAPurpleCupAndSpreadsThroughThePools) {
  Spawn({{"template", "Prefabs/GroundSlab"}, {"position", {0, -2, 0}}, {"scale", {1.2, 1, 1}}});
  GameObject* red = Spawn({{"template", "Prefabs/BlobRed_S"}, {"position", {-0.5, -1.3, 0}}});
  GameObject* blue = Spawn({{"template", "Prefabs/BlobBlue_S"}, {"position", {3, -1.3, 0}}});
  GameObject* mixer = Spawn({{"template", "Prefabs/SourcePurple"}});
  Frames(2);
  auto* mix = mixer->GetComponent<Liquid_mix>();
  auto* purple = mixer->GetComponent<WaterManager>();
  ASSERT_EQ(mix->product(), LiquidId::purple);
  EXPECT_TRUE(purple->isGameOver()) << "nothing mixed yet: nothing to give";
  GameObject& r = Particle(red, 0);
  GameObject& b = Particle(blue, 0);
  // Only r is notified, yet both particles must turn.
  Touch(r, b);
  EXPECT_EQ(LiquidOf(r), LiquidId::purple);
  EXPECT_EQ(LiquidOf(b), LiquidId::purple);
  // Turning is more than a new colour: the particle is renamed and moved under the mixer's first
  // child, so the mixer now has liquid to give and the red source counts a loss.
  EXPECT_EQ(r.name, "5");
  EXPECT_EQ(&r.transform().parent()->gameObject(), &mixer->transform().GetChild(0)->gameObject());
  EXPECT_FALSE(purple->isGameOver());
  EXPECT_GT(red->GetComponent<WaterManager>()->LostRatio(), 0);
  // The red pool the purple particle sits in turns, though none of its particles begins a new contact.
  Frames(10);
  int turned = 0;
  // Counted through the red source's own list, so turned particles are expected to stay in it.
  // Empty entries add 0.
  for (auto& p : red->GetComponent<WaterManager>()->Waters) turned += p && LiquidOf(*p) == LiquidId::purple;
  EXPECT_GT(turned, 30);

  GameObject* cup = Spawn({{"template", "Prefabs/ContainerPurple"}, {"position", {0, -8, 0}}});
  Spawn({{"name", "Level"}, {"components", {{{"type", "LevelManager"}, {"_water_Holder", {nullptr}}}}}});
  Frames(1);
  auto* holder = cup->GetComponent<Water_holder>();
  ASSERT_EQ(holder->liquid(), LiquidId::purple);
  // The trigger is called by hand, since the cup stands far below the pools. One purple particle
  // must raise the level by exactly one percent_config and add no poison.
  holder->OnTriggerEnter2D(*r.GetComponent<sluice::Collider2D>());
  EXPECT_FLOAT_EQ(holder->CurrentWaterLevel, holder->percent_config);
  EXPECT_FLOAT_EQ(holder->Poison, 0);
}

TEST_F(ReactionTest, SnapshotNamesTheKindsOfElementALevelHolds) {
  const nlohmann::json children = nlohmann::json::array({{{"template", "Prefabs/Pin"}}, {{"template", "Prefabs/BlobLava_S"}},
                                                         {{"template", "Prefabs/SourcePurple"}}, {{"template", "Prefabs/Fire"}}});
  GameObject* root = Spawn({{"name", "Level"}, {"children", children}});
  // The kinds come back in alphabetical order, not in the order of the children, and the purple
  // source is reported as "mix".
  EXPECT_EQ(LevelElementKinds(*root), (std::vector<std::string>{"fire", "lava", "mix", "pin"}));
}

TEST_F(ReactionTest, EveryLiquidHasItsOwnSymbolAndTheFluidShowsItOnlyWhenAsked) {
  using L = LiquidId;
  const L liquids[] = {L::red, L::blue, L::green, L::oil, L::purple, L::lava};
  std::vector<std::vector<Vec2>> outlines;
  for (L l : liquids) {
    std::vector<Vec2> out;
    LiquidSymbolOutline(l, {0, 0}, 10, out);
    ASSERT_FALSE(out.empty()) << static_cast<int>(l);
    // Each outline is compared with all those before it, which covers every pair. Position and
    // size arguments are the same for all, so a difference lies in the shape.
    for (const auto& other : outlines) EXPECT_NE(out, other) << static_cast<int>(l);
    outlines.push_back(out);
  }
  // A dense patch gets one symbol at its middle; a lone drop of spray none.
  LiquidPattern pattern;
  std::vector<Vec2> particles, centres;
  // Sixteen points 0.12 apart, from 0.1 to 0.46 on both axes, so the middle is (0.1 + 0.46) / 2 =
  // 0.28.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) particles.push_back({0.1f + 0.12f * i, 0.1f + 0.12f * j});
  particles.push_back({5.1f, 5.1f});
  pattern.Patches(particles, centres);
  ASSERT_EQ(centres.size(), 1u);
  EXPECT_NEAR(centres[0].x, 0.28f, 1e-4);

  GameObject* blob = Spawn({{"template", "Prefabs/BlobGreen_S"}});
  Frames(1);
  auto* drawn = blob->transform().GetChild(0)->gameObject().GetComponent<LiquidPattern>();
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->liquid, L::green);
  // Set to off first, so the check does not depend on a setting left from before. The pattern
  // follows each change at once, with no frame in between.
  ColorBlind::Set(false);
  EXPECT_FALSE(drawn->IsRenderer());
  ColorBlind::Set(true);
  EXPECT_TRUE(drawn->IsRenderer());
  EXPECT_EQ(sluice::PlayerPrefs::GetInt(ColorBlind::kKey), 1);
}

TEST_F(ReactionTest, AHeavierLiquidSinksBelowALighterOneInOneTank) {
  // Poured in either order, the heavier liquid ends at the bottom; equal weights keep the order they were poured in.
  struct Case {
    float topWeight, bottomWeight;
    bool topEndsLower;
  };
  const Case cases[] = {{2, 1, true}, {1, 2, false}, {1, 1, false}};
  // Tanks are not destroyed between cases; each is built 10 units further right, at -20, -10 and
  // 0, so they do not share liquid.
  float x = -20;
  for (const Case& c : cases) {
    Spawn({{"template", "Prefabs/GroundSlab"}, {"position", {x, -2.2, 0}}, {"scale", {0.9, 0.8, 1}}});
    Spawn({{"template", "Prefabs/GroundSlab"}, {"position", {x - 1.7, 0.5, 0}}, {"scale", {0.1, 10, 1}}});
    Spawn({{"template", "Prefabs/GroundSlab"}, {"position", {x + 1.7, 0.5, 0}}, {"scale", {0.1, 10, 1}}});
    GameObject* bottom = Spawn({{"template", "Prefabs/BlobRed_M"}, {"position", {x, -1.2, 0}},
                                {"components", {{{"type", "WaterManager"}, {"weight", c.bottomWeight}}}}});
    GameObject* top = Spawn({{"template", "Prefabs/BlobGreen_M"}, {"position", {x, 0.6, 0}},
                             {"components", {{{"type", "WaterManager"}, {"weight", c.topWeight}}}}});
    x += 10;
    Seconds(5);
    // Mean height of the particles still active; 0 when none are left, which avoids dividing by
    // zero.
    auto meanY = [](GameObject* blob) {
      float sum = 0;
      int n = 0;
      for (auto& p : blob->GetComponent<WaterManager>()->Waters)
        if (p && p->activeSelf()) sum += p->transform().position().y, ++n;
      return n ? sum / static_cast<float>(n) : 0.0f;
    };
    // With 2 over 1 the green poured on top must end with the lower mean. With equal weights it
    // must not, so the pouring order stands.
    EXPECT_EQ(meanY(top) < meanY(bottom), c.topEndsLower) << c.topWeight << " over " << c.bottomWeight;
    // The weight acts through the particle's gravity scale, which must equal it.
    EXPECT_FLOAT_EQ(Particle(top, 0).GetComponent<sluice::Rigidbody2D>()->gravityScale, c.topWeight);
  }
}

TEST_F(ReactionTest, AWeightOutOfRangeIsSkippedWithALogLine) {
  for (float weight : {0.0f, -1.0f, 11.0f}) {
    // Cleared before each spawn, or the line logged for an earlier weight would satisfy the check
    // for this one.
    sluice::ClearRecentLogLines();
    GameObject* blob = Spawn({{"template", "Prefabs/BlobRed_S"}, {"components", {{{"type", "WaterManager"}, {"weight", weight}}}}});
    // The rejected value leaves the weight at 1, and this already holds before any frame has run.
    EXPECT_FLOAT_EQ(blob->GetComponent<WaterManager>()->weight, 1) << weight;
    bool logged = false;
    for (const std::string& line : sluice::RecentLogLines()) logged = logged || line.find("weight") != std::string::npos;
    EXPECT_TRUE(logged) << weight;
    engine().Destroy(blob);
    Frames(1);
  }
}

}  // namespace
