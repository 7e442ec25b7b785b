/*
 * Checks that random numbers come from separate streams, all restarted by one seed, so that visual
 * effects cannot change what gameplay draws. One test compares the drops of a liquid spawner with
 * and without effects running beside it, and the other compares raw draws from the gameplay,
 * effects and audio streams. Seeding has to come before the draws that are compared.
 */
#include <algorithm>
#include <vector>

#include "engine/base/random.h"
#include "engine_fixture.h"

namespace {

using sluice::Random;

class RandomTest : public EngineFixture {
 protected:
  // The drops a two-template liquid spawner emits in half a second, optionally beside particle effects.
  std::vector<std::string> Drops(int effects) {
    // Each run starts with a new engine and the same seed, so the number of effects is the only
    // difference between two calls.
    engine_.reset();
    Random::Seed(5);
    WriteContent("Drops/A", {{"name", "A"}});
    WriteContent("Drops/B", {{"name", "B"}});
    WriteContent("Effects/Puff", {{"duration", 0.5}, {"bursts", {{{"time", 0}, {"count", 4}}}}, {"lifetime", 0.3}});
    // The effects are made before the spawner, so on a shared stream their draws could shift its
    // choices.
    for (int i = 0; i < effects; ++i)
      engine().Instantiate({{"components", {{{"type", "ParticleEffect"}, {"effect", "Effects/Puff"}}}}});
    sluice::GameObject* spawner = engine().Instantiate(
        {{"components", {{{"type", "LiquidSpawner"}, {"dropTemplates", {"Drops/A", "Drops/B"}}, {"emitRate", 60}}}}});
    Frames(30);
    std::vector<std::string> names;
    for (sluice::Transform* child : spawner->transform().children()) names.push_back(child->gameObject().name);
    return names;
  }
};

TEST_F(RandomTest, EffectsDrawFromTheirOwnStreamAndNeverShiftGameplay) {
  const std::vector<std::string> alone = Drops(0);
  // At 60 drops a second, 30 frames give about 30. The list must be long and contain both
  // templates, or equal lists would prove little.
  ASSERT_GE(alone.size(), 20u);
  EXPECT_NE(std::count(alone.begin(), alone.end(), "A"), 0);
  EXPECT_NE(std::count(alone.begin(), alone.end(), "B"), 0);
  EXPECT_EQ(Drops(3), alone);
}

TEST_F(RandomTest, OneSeedRepeatsEveryStreamAndTheStreamsDiffer) {
  auto draws = [](Random::Stream& stream) {
    std::vector<uint32_t> out;
    for (int i = 0; i < 8; ++i) out.push_back(stream.Next());
    return out;
  };
  Random::Seed(42);
  const auto gameplay = draws(Random::Gameplay()), effects = draws(Random::Effects()), audio = draws(Random::Audio());
  EXPECT_NE(gameplay, effects);
  EXPECT_NE(gameplay, audio);
  EXPECT_NE(effects, audio);
  Random::Seed(42);
  // Audio is now drawn first, so a stream that depended on the order of use would give other
  // numbers.
  EXPECT_EQ(draws(Random::Audio()), audio);
  EXPECT_EQ(draws(Random::Gameplay()), gameplay);
  Random::Seed(43);
  EXPECT_NE(draws(Random::Gameplay()), gameplay);
}

}  // namespace
