/*
 * Drives particle effects with hand-stepped time, so counts and lifetimes can be checked at exact
 * moments. JSON is loaded into a shared `EffectDef`, an `EffectInstance` is built from it with a
 * seed, and `Play`, then `Update`, emits and ages the particles that `BuildShapes` turns into
 * polygons. `IsPlaying` covers emission, while `IsAlive` also covers particles still in flight.
 * Most cases use small inline definitions; one runs the shipped content and one feeds broken data
 * to the loader.
 */
#include "engine/anim/effect.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace sluice {
namespace {

using nlohmann::json;

// A definition that fails to load is reported with the loader's message, but null is still
// returned and the test goes on. Text that isn't valid JSON throws from `json::parse` before the
// loader is reached.
std::shared_ptr<EffectDef> Def(const char* text) {
  std::string error;
  auto def = EffectDef::Load(json::parse(text), &error);
  EXPECT_TRUE(def) << error;
  return def;
}

TEST(EffectContent, EveryShippedEffectLoadsPlaysAndEnds) {
  for (const char* name : {"Splash", "Fail", "Win", "Grow", "Fire", "LaserImpact"}) {
    SCOPED_TRACE(name);
    std::string error;
    const auto def = EffectDef::LoadFile(std::string(SLUICE_TEST_DIR) + "/../content/Effects/" + name + ".json", &error);
    ASSERT_TRUE(def) << error;
    EffectInstance effect(def, 7);
    effect.Play();
    size_t mostShapes = 0;
    // Half a second in 60 Hz steps. The highest shape count is kept because a single frame may
    // have nothing to draw.
    for (int i = 0; i < 30; ++i) {
      effect.Update(1.0f / 60);
      std::vector<VectorShape> shapes;
      effect.BuildShapes(Affine2::Scale({100, -100}), shapes);
      mostShapes = std::max(mostShapes, shapes.size());
    }
    EXPECT_GT(mostShapes, 0u);
    effect.Stop();
    // The cap of 600 steps, ten seconds, makes an effect that never dies fail the test instead of
    // hanging it.
    for (int i = 0; i < 600 && effect.IsAlive(); ++i) effect.Update(1.0f / 60);
    EXPECT_FALSE(effect.IsAlive());
  }
}

TEST(Effect, BurstsEmitTheirCountAtTheirTime) {
  // A lifetime of 5 outlasts the test, so counts only add up: 12 at 0.1 s, still 12 at 0.4 s, then
  // 12 + 5 = 17 at 0.6 s.
  const auto def = Def(R"({"duration": 1, "bursts": [{"time": 0, "count": 12}, {"time": 0.5, "count": 5}],
                           "lifetime": 5})");
  EffectInstance effect(def, 1);
  EXPECT_FALSE(effect.IsAlive());
  effect.Play();
  effect.Update(0.1f);
  EXPECT_EQ(effect.ParticleCount(), 12);
  effect.Update(0.3f);
  EXPECT_EQ(effect.ParticleCount(), 12);
  effect.Update(0.2f);
  EXPECT_EQ(effect.ParticleCount(), 17);
}

TEST(Effect, RateEmitsSteadilyAcrossSmallSteps) {
  // Each 1/60 s step is worth half a particle at rate 30, so the fraction has to carry over
  // between steps; dropping it would emit nothing. No particle dies within the second, which
  // leaves about 30.
  const auto def = Def(R"({"duration": 10, "rate": 30, "lifetime": 100})");
  EffectInstance effect(def, 1);
  effect.Play();
  for (int i = 0; i < 60; ++i) effect.Update(1.0f / 60);
  EXPECT_NEAR(effect.ParticleCount(), 30, 1);
}

TEST(Effect, StopEndsEmissionAndParticlesLiveOutTheirLives) {
  const auto def = Def(R"({"duration": 1, "looping": true, "rate": 50, "lifetime": 0.5})");
  EffectInstance effect(def, 3);
  effect.Play();
  for (int i = 0; i < 20; ++i) effect.Update(0.05f);
  effect.Stop();
  EXPECT_FALSE(effect.IsPlaying());
  EXPECT_TRUE(effect.IsAlive());
  const int left = effect.ParticleCount();
  effect.Update(0.2f);
  EXPECT_GT(effect.ParticleCount(), 0);
  EXPECT_LE(effect.ParticleCount(), left);
  // 0.2 + 0.31 = 0.51 s since the stop, just over the 0.5 s lifetime, so even the last particle
  // emitted is gone.
  effect.Update(0.31f);
  EXPECT_FALSE(effect.IsAlive());
}

TEST(Effect, NotLoopingFinishesTheCycleThenEnds) {
  const auto def = Def(R"({"duration": 1, "looping": true, "bursts": [{"time": 0, "count": 4}], "lifetime": 0.2})");
  EffectInstance effect(def, 3);
  effect.Play();
  effect.Update(0.5f);
  effect.Update(0.6f);  // wrapped: a second burst
  // Four, not eight: the first burst lived 0.2 s and was gone long before the wrap at 1 s.
  EXPECT_EQ(effect.ParticleCount(), 4);
  effect.SetLooping(false);
  effect.Update(0.5f);
  EXPECT_TRUE(effect.IsPlaying());  // the cycle runs to its end
  effect.Update(0.5f);
  EXPECT_FALSE(effect.IsPlaying());
  effect.Update(1.0f);
  EXPECT_FALSE(effect.IsAlive());
  effect.Play();  // restarts from t = 0, burst included
  effect.Update(0.01f);
  EXPECT_EQ(effect.ParticleCount(), 4);
}

TEST(Effect, SameSeedSameParticlesAndStartColourOverride) {
  const auto def = Def(R"({"duration": 1, "bursts": [{"time": 0, "count": 8}], "speed": [1, 3], "lifetime": 2,
                           "shape": {"type": "cone", "direction": 90, "spread": 40}, "gravity": [0, -10],
                           "startColor": [1, 1, 1, 1], "endColor": [1, 1, 1, 0.5]})");
  EffectInstance a(def, 42), b(def, 42), c(def, 43);
  for (EffectInstance* e : {&a, &b, &c}) {
    e->SetStartColor({0.2f, 0.4f, 0.9f, 1});
    e->Play();
    e->Update(0.05f);
  }
  const auto pa = a.AllParticles(), pb = b.AllParticles(), pc = c.AllParticles();
  ASSERT_EQ(pa.size(), 8u);
  bool anyDifferent = false;
  for (size_t i = 0; i < pa.size(); ++i) {
    EXPECT_EQ(pa[i]->velocity, pb[i]->velocity);
    EXPECT_EQ(pa[i]->lifetime, pb[i]->lifetime);
    // One differing velocity is enough, since two seeds may agree on a single particle by chance.
    anyDifferent |= !(pa[i]->velocity == pc[i]->velocity);
    EXPECT_GT(pa[i]->velocity.y, 0);  // the cone points up, within 20 degrees
    // The tangent of 20 degrees is about 0.364, so 0.37 leaves a little room for rounding.
    EXPECT_LT(std::abs(pa[i]->velocity.x), pa[i]->velocity.y * 0.37f);
    EXPECT_EQ(pa[i]->startColor, (Color{0.2f, 0.4f, 0.9f, 1}));
    // The override also recolours the end of the life, but the authored end alpha of 0.5 stays.
    EXPECT_EQ(pa[i]->endColor, (Color{0.2f, 0.4f, 0.9f, 0.5f}));
  }
  EXPECT_TRUE(anyDifferent);
}

TEST(Effect, LayersPlayAlongside) {
  const auto def = Def(R"({"duration": 1, "bursts": [{"time": 0, "count": 2}], "lifetime": 1,
                           "layers": [{"duration": 1, "bursts": [{"time": 0, "count": 3}], "lifetime": 1,
                                       "particle": "star"}]})");
  EffectInstance effect(def, 5);
  effect.Play();
  effect.Update(0.1f);
  EXPECT_EQ(effect.ParticleCount(), 5);
  std::vector<VectorShape> shapes;
  effect.BuildShapes(Affine2{}, shapes);
  ASSERT_EQ(shapes.size(), 5u);
  // The layer's shapes follow the parent's two, so index 4 is the last of its three stars.
  EXPECT_EQ(shapes[4].points.size(), 10u);  // a star
}

TEST(EffectDef, RejectsBadDataWithAMessageNamingTheField) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  // Nested fields are named by their full path, so a fault in a layer reads `layers[0].speed`.
  // Every text is valid JSON, which leaves the rejection to `Load` and not to the parser.
  const Case cases[] = {
      {R"({"duration": 0})", "duration"},
      {R"({"rate": -1})", "rate"},
      {R"({"bursts": [{"time": 0}]})", "bursts[0].count"},
      {R"({"lifetime": [2, 1]})", "lifetime"},
      {R"({"shape": {"type": "donut"}})", "donut"},
      {R"({"particle": "heart"})", "heart"},
      {R"({"startColor": [2, 0, 0]})", "startColor[0]"},
      {R"({"layers": [{"speed": "fast"}]})", "layers[0].speed"},
      {R"([1, 2])", "expected an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_EQ(EffectDef::Load(json::parse(c.text), &error), nullptr);
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace sluice
