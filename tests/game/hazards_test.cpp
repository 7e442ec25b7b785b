// Hazards and gadgets: fire, oil, laser, teleport hole and thrower acting on the liquid.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/particle_effect.h"
#include "engine/physics/physics.h"
#include "engine/render/shape_renderer.h"
#include "game_fixture.h"
#include "puzzle/fire_object.h"
#include "puzzle/laser.h"
#include "puzzle/liquid.h"
#include "puzzle/oild_infect.h"
#include "puzzle/pull_trigger_point.h"
#include "puzzle/steam_puff.h"
#include "puzzle/tele_hole.h"
#include "puzzle/throw_object.h"
#include "puzzle/throw_trigger.h"
#include "puzzle/water_manager.h"

using sluice::GameObject;
using sluice::Vec2;

namespace {

// Spawns content prefabs in the headless engine and checks how each hazard changes the liquid
// drops, sources or thrown bodies it meets. Some tests call a component's trigger or collision
// handler directly with a chosen collider, which makes the contact exact; others only place
// objects and run frames, so that physics has to produce the contact. Fields listed under
// "components" in a spawn set values on the prefab's component, and a frame usually runs before
// the result is read. The laser and thrower tests extend the same helpers with builders of their
// own.
class HazardTest : public GameFixture {
 protected:
  // The colour completes a prefab name, so "Red" spawns Prefabs/DropRed; it must match a prefab in
  // the content.
  GameObject* Drop(const std::string& color, Vec2 at) {
    return Spawn({{"template", "Prefabs/Drop" + color}, {"position", {at.x, at.y, 0}}});
  }
  // Dereferences the lookup without a check, so the object must carry a collider.
  static sluice::Collider2D& ColliderOf(GameObject* o) { return *o->GetComponent<sluice::Collider2D>(); }
};

TEST_F(HazardTest, FireSwallowsEveryLiquidUntilPutOut) {
  struct Case {
    int config;
    std::vector<std::string> drops;
  };
  // Each case lists exactly as many drops as its config, so the last drop is the one that puts the
  // fire out. The second case mixes liquids to show that they all count towards the same total.
  const Case cases[] = {{1, {"Red"}}, {3, {"Blue", "Oil", "Green"}}};
  float x = -4;
  for (const Case& c : cases) {
    GameObject* fire = Spawn({{"template", "Prefabs/Fire"},
                              {"position", {x, -8, 0}},
                              {"components", {{{"type", "Fire_object"}, {"numberWater_config", c.config}}}}});
    // The second fire stands at x = 0, four units clear of the first at x = -4.
    x += 4;
    Frames(1);
    auto* f = fire->GetComponent<Fire_object>();
    GameObject* steam = f->Partical.Get();
    ASSERT_NE(steam, nullptr);
    EXPECT_EQ(steam->transform().parent(), nullptr) << "the steam is a free object";
    EXPECT_NEAR(steam->transform().position().x, fire->transform().position().x, 1e-5);
    EXPECT_FALSE(steam->activeSelf());
    for (size_t i = 0; i < c.drops.size(); ++i) {
      // With a config of 3 the fire must still burn before drops 0, 1 and 2, so going out too
      // early fails here rather than at the end.
      EXPECT_TRUE(fire->activeSelf()) << "before drop " << i;
      // The drop appears 13 units above the fire and no frame runs inside the loop, so the handler
      // call is the only contact that gets counted.
      GameObject* d = Drop(c.drops[i], {0, 5});
      f->OnTriggerEnter2D(ColliderOf(d));
      EXPECT_FALSE(d->activeSelf());
      EXPECT_TRUE(steam->activeSelf());
    }
    EXPECT_EQ(f->numberWaterCount, c.config);
    EXPECT_FALSE(fire->activeSelf());
    // The steam object was still active after the last drop; putting the fire out ends the effect
    // by stopping its loop, not by hiding it.
    EXPECT_FALSE(steam->GetComponent<sluice::ParticleEffect>()->looping);
  }
}

TEST_F(HazardTest, WaterOnFireRisesAsSteamThatFadesAwayAndOtherLiquidsDoNot) {
  struct Case {
    const char* drop;
    LiquidId liquid;
    bool steams;
  };
  // Purple starts from the red prefab and is changed after spawning, so the fire has to go by the
  // drop's current liquid and not by the prefab it came from. The config of 5 below leaves the
  // fire burning after the single drop.
  const Case cases[] = {{"Red", LiquidId::red, true},   {"Blue", LiquidId::blue, true}, {"Green", LiquidId::green, true},
                        {"Red", LiquidId::purple, true}, {"Oil", LiquidId::oil, false},  {"Lava", LiquidId::lava, false}};
  for (const Case& c : cases) {
    GameObject* fire = Spawn({{"template", "Prefabs/Fire"}, {"position", {0, -8, 0}},
                              {"components", {{{"type", "Fire_object"}, {"numberWater_config", 5}}}}});
    Frames(1);
    GameObject* d = Drop(c.drop, {0, -7.5});
    SetLiquid(*d, c.liquid);  // as its source would
    fire->GetComponent<Fire_object>()->OnTriggerEnter2D(ColliderOf(d));
    Frames(1);
    const auto puffs = engine().FindObjectsOfType<SteamPuff>();
    ASSERT_EQ(puffs.size(), c.steams ? 1u : 0u) << c.drop;
    if (c.steams) {
      const float startY = puffs[0]->transform().position().y;
      Seconds(0.5f);
      // Stops the test if the puff is already gone, because puffs[0] was fetched before the wait
      // and is dereferenced next. Together with the check after another second, this places the
      // end of a puff's life between about 0.5 s and 1.5 s.
      ASSERT_EQ(engine().FindObjectsOfType<SteamPuff>().size(), 1u);
      EXPECT_GT(puffs[0]->transform().position().y, startY + 0.5f) << "steam rises";
      Seconds(1.0f);
      EXPECT_TRUE(engine().FindObjectsOfType<SteamPuff>().empty()) << "and vanishes";
    }
    // The next case puts its fire at the same spot, so this one has to go first.
    engine().Destroy(fire);
    Frames(1);
  }
}

// No handler is called here. The blob falls two units onto the fire, with a slab just beneath it,
// and must deliver enough drops within 120 frames to meet the prefab's own count.
TEST_F(HazardTest, FireIsPutOutByLiquidFallingOnIt) {
  GameObject* fire = Spawn({{"template", "Prefabs/Fire"}, {"position", {0, -6, 0}}});
  Spawn({{"template", "Prefabs/GroundSlab"}, {"position", {0, -6.3, 0}}});
  Spawn({{"template", "Prefabs/BlobBlue_S"}, {"position", {0, -4, 0}}});
  Seconds(2);
  EXPECT_FALSE(fire->activeSelf());
}

TEST_F(HazardTest, OilTurnsTouchedLiquidIntoOilOnce) {
  GameObject* oilSource = Spawn({{"template", "Prefabs/BlobOil_S"}, {"position", {-3, 0, 0}}});
  GameObject* redSource = Spawn({{"template", "Prefabs/BlobRed_S"}, {"position", {3, 0, 0}}});
  Frames(1);
  // A source holds a spawner, which holds the particles, so the first particle is two levels down.
  GameObject* oil = &oilSource->transform().GetChild(0)->GetChild(0)->gameObject();
  ASSERT_NE(oil->GetComponent<Oild_infect>(), nullptr);
  EXPECT_EQ(oil->name, "4");
  GameObject* red = &redSource->transform().GetChild(0)->GetChild(0)->gameObject();
  const sluice::Vec3 where = red->transform().position();
  // The contact is built by hand because the two sources stand 6 units apart and their particles
  // would not meet by themselves.
  sluice::Collision2D contact{&ColliderOf(red), where.xy()};
  oil->GetComponent<Oild_infect>()->OnCollisionEnter2D(contact);
  EXPECT_EQ(red->name, "4");
  EXPECT_EQ(red->GetComponent<sluice::SpriteRenderer>()->color, (sluice::Color{0, 0, 0, 1}));
  EXPECT_NE(red->GetComponent<Oild_infect>(), nullptr);
  // The turned drop moves under the oil's parent while its world position stays the same; without
  // that it would jump across to the oil source.
  EXPECT_EQ(red->transform().parent(), oil->transform().parent());
  EXPECT_NEAR(red->transform().position().x, where.x, 1e-4);
  EXPECT_NEAR(red->transform().position().y, where.y, 1e-4);
  // Its source still owns it and counts it as lost.
  auto* redWater = redSource->GetComponent<WaterManager>();
  EXPECT_GT(redWater->LostRatio(), 0);

  // Already oil: not changed again, whatever it is called.
  red->name = "oil-marked";
  // The changed name serves as a marker: a second conversion would set it back to "4".
  oil->GetComponent<Oild_infect>()->OnCollisionEnter2D(contact);
  EXPECT_EQ(red->name, "oil-marked");
  int infects = 0;
  // Adds one for each component that is an Oild_infect, so a repeated contact that stacked a
  // second one would give 2.
  for (auto& c : red->components()) infects += dynamic_cast<Oild_infect*>(c.get()) != nullptr;
  EXPECT_EQ(infects, 1);
}

TEST_F(HazardTest, OilSpreadsThroughABodyOfLiquidByContact) {
  Spawn({{"template", "Prefabs/GroundSlab"}, {"position", {0, -1, 0}}, {"scale", {2, 1, 1}}});
  GameObject* red = Spawn({{"template", "Prefabs/BlobRed_S"}, {"position", {0, -0.3, 0}}});
  Spawn({{"template", "Prefabs/BlobOil_S"}, {"position", {0, 0.9, 0}}});
  Frames(1);
  auto* source = red->GetComponent<WaterManager>();
  Seconds(2.5f);
  int turned = 0;
  // Turned drops stay in the red source's list, so counting the name "4" there finds converted red
  // drops and leaves out the oil source's own. Entries can be empty, hence the test on ref first.
  for (auto& ref : source->Waters)
    if (ref && ref->name == "4") ++turned;
  EXPECT_GT(turned, 5);
}

class LaserTest : public HazardTest {
 protected:
  // The beam starts switched on and LifeOn is 10 s, far longer than the few frames of a case, so
  // it does not switch off midway.
  Laser* MakeLaser(float offsetY = 0) {
    GameObject* l = Spawn({{"template", "Prefabs/Laser"},
                           {"position", {-5, 0, 0}},
                           {"components", {{{"type", "Laser"}, {"LifeOn", 10}, {"LifeOff", 1}, {"IsOn", true},
                                            {"OffsetY", offsetY}}}}});
    return l->GetComponent<Laser>();
  }
  // Particles held in place so only the beam acts on them.
  GameObject* Held(Vec2 at) {
    GameObject* d = Drop("Red", at);
    d->GetComponent<sluice::Rigidbody2D>()->SetGravityScale(0);
    return d;
  }
};

TEST_F(LaserTest, BeamDestroysLiquidWithinItsRayUpToTheFirstWall) {
  struct Case {
    bool wall;
    float x;  // along the beam from the emitter
    bool destroyed;
  };
  // The emitter is at x = -5, so distances 19 and 25 are world x 14 and 20: the destroying ray
  // ends somewhere between them. With the wall 8 along the beam, a drop at 5 is in front of it and
  // one at 12 is behind it.
  const Case cases[] = {{false, 5, true}, {false, 19, true}, {false, 25, false}, {true, 5, true}, {true, 12, false}};
  for (const Case& c : cases) {
    // The offset puts the beam at y = 0.1 while the drops are centred on y = 0, so it also shows
    // that the line follows OffsetY.
    Laser* laser = MakeLaser(0.1f);
    // Turned by 90 degrees, the ground slab stands upright across the beam at x = 3.
    GameObject* wall = c.wall ? Spawn({{"template", "Prefabs/GroundSlab"},
                                       {"position", {-5 + 8, 0, 0}},
                                       {"rotation", 90}})
                              : nullptr;
    GameObject* d = Held({-5 + c.x, 0});
    Frames(2);
    EXPECT_EQ(!d->activeSelf(), c.destroyed) << "wall " << c.wall << " at " << c.x;
    auto* line = laser->LineRender.at(0).Get();
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->positions[0].y, 0.1f, 1e-4);
    const float endX = line->positions[1].x;
    if (c.wall) {
      // The line stops at the near face of the wall: 3 less 0.25 for half the slab's thickness
      // gives 2.75.
      EXPECT_NEAR(endX, -5 + 8 - 0.25f, 0.05f);
      EXPECT_NEAR(line->positions[1].y, 0.1f, 0.01f);
    } else {
      EXPECT_NEAR(endX, -5 + 100, 1e-3) << "the drawn beam keeps its full length";
    }
    engine().Destroy(&laser->gameObject());
    if (wall) engine().Destroy(wall);
    // A drop that survived its case would otherwise still lie on the beam line in the next one.
    d->SetActive(false);
    Frames(1);
  }
}

TEST_F(LaserTest, AlternatesOnAndOffStartingWithItsContentPhase) {
  GameObject* l = Spawn({{"template", "Prefabs/Laser"},
                         {"components", {{{"type", "Laser"}, {"LifeOn", 2}, {"LifeOff", 1}, {"IsOn", true}}}}});
  auto* laser = l->GetComponent<Laser>();
  Frames(1);
  const struct {
    float at;
    // With 2 s on and 1 s off, the beam switches at 2, 3, 5 and 6 s. Most samples sit 0.1 s, or 6
    // frames, to either side of a switch, which leaves room for frame rounding.
    bool on;
  } timeline[] = {{1.9f, true}, {2.1f, false}, {2.9f, false}, {3.1f, true}, {4.9f, true}, {5.1f, false}, {6.1f, true}};
  // One frame has already run, so the first wait is 1.9 s less 1/60 s, which comes to 113 frames.
  float now = 1.0f / 60.0f;
  for (const auto& t : timeline) {
    Seconds(t.at - now);
    now = t.at;
    EXPECT_EQ(laser->IsOn, t.on) << t.at;
    EXPECT_EQ(laser->LaserLine->activeSelf(), t.on) << t.at;
  }
}

TEST_F(LaserTest, OffBeamSparesLiquid) {
  // Starting off with LifeOff at 5 s, the beam stays dark for all three frames. The drop is 5
  // units along, a distance at which a lit beam destroys it.
  GameObject* l = Spawn({{"template", "Prefabs/Laser"},
                         {"position", {-5, 0, 0}},
                         {"components", {{{"type", "Laser"}, {"LifeOn", 1}, {"LifeOff", 5}, {"IsOn", false}}}}});
  GameObject* d = Held({0, 0});
  Frames(3);
  EXPECT_TRUE(d->activeSelf());
  EXPECT_FALSE(l->GetComponent<Laser>()->LaserLine->activeSelf());
}

TEST_F(HazardTest, TeleHoleMovesLiquidToItsExitKeepingItsVelocity) {
  GameObject* hole = Spawn({{"template", "Prefabs/TeleHole"}, {"position", {-2, 5, 0}}});
  Frames(1);
  auto* tele = hole->GetComponent<Tele_hole>();
  // The drop enters off the hole's centre, so the entry mark can be told apart from the hole's own
  // position at x = -2.
  GameObject* d = Drop("Blue", {-2.2f, 5.1f});
  Frames(1);
  d->GetComponent<sluice::Rigidbody2D>()->SetVelocity({1.5f, -2});
  tele->OnTriggerEnter2D(ColliderOf(d));
  const sluice::Vec3 exit = tele->Hole_out->transform().position();
  EXPECT_NEAR(d->transform().position().x, exit.x, 1e-4);
  EXPECT_NEAR(d->transform().position().y, exit.y, 1e-4);
  GameObject* fxIn = tele->Fx_in.Get();
  ASSERT_NE(fxIn, nullptr);
  EXPECT_TRUE(fxIn->activeSelf());
  EXPECT_TRUE(tele->Fx_out->activeSelf());
  EXPECT_NEAR(fxIn->transform().position().x, -2.2f, 0.05f);
  Frames(1);
  const Vec2 v = d->GetComponent<sluice::Rigidbody2D>()->velocity();
  EXPECT_NEAR(v.x, 1.5f, 0.05f);
  EXPECT_NEAR(v.y, -2.0f, 0.4f) << "only a frame of gravity";
  // A step of 0.02 s at 1.5 units per second carries the drop 0.03 past the exit, so it keeps
  // moving from there.
  EXPECT_NEAR(d->transform().position().x, exit.x + 1.5f * 0.02f, 0.05f);
  // The entry mark stays where the first particle went in.
  GameObject* second = Drop("Blue", {-1.8f, 4.9f});
  // Following this drop would shift the mark by 0.4, eight times the tolerance.
  tele->OnTriggerEnter2D(ColliderOf(second));
  EXPECT_NEAR(fxIn->transform().position().x, -2.2f, 0.05f);
}

TEST_F(HazardTest, LiquidFallingIntoTheHoleComesOutAtTheExit) {
  GameObject* hole = Spawn({{"template", "Prefabs/TeleHole"}, {"position", {0, 0, 0}}});
  GameObject* d = Drop("Green", {0, 1});
  Seconds(0.5f);
  const sluice::Vec3 exit = hole->GetComponent<Tele_hole>()->Hole_out->transform().position();
  EXPECT_NEAR(d->transform().position().x, exit.x, 0.1f);
  // The drop must be at or below the exit, having gone on falling after it came out.
  EXPECT_LT(d->transform().position().y, exit.y + 0.01f);
}

class ThrowTest : public HazardTest {
 protected:
  // The tests call CalV and Fire themselves, so the trigger gets a Delay of -1 instead of a time
  // to fire at. The end point is then placed in world coordinates, replacing the prefab's
  // position.
  ThrowObject* MakeThrower(Vec2 end, int angle = 60) {
    GameObject* t = Spawn({{"template", "Prefabs/Thrower"},
                           {"components", {{{"type", "ThrowObject"}, {"Angle", angle}},
                                           {{"type", "ThrowTrigger"}, {"Delay", -1}}}}});
    auto* thrower = t->GetComponent<ThrowObject>();
    thrower->EndPoint->transform().SetPosition({end, 0});
    return thrower;
  }
};

TEST_F(ThrowTest, ThrowingLeftMirrorsThrowingRight) {
  // The start point comes from the prefab, so a first thrower is spawned just to read its x; the
  // targets are then set 4 units to either side of it.
  const float start = MakeThrower({0, 0})->StartPoint->transform().position().x;
  // The sign of the angle must not matter, since the side of the target decides the direction: -60
  // gives about 1.047 rad to the right and -1.047 rad to the left.
  for (const int angle : {45, -60, 70}) {
    ThrowObject* right = MakeThrower({start + 4, -1}, angle);
    ThrowObject* left = MakeThrower({start - 4, -1}, angle);
    right->CalV();
    left->CalV();
    EXPECT_GT(right->V, 0) << angle;
    EXPECT_NEAR(right->V, left->V, 1e-4) << angle;
    EXPECT_NEAR(right->Angle_Rad, std::abs(angle) * sluice::kPi / 180, 1e-5);
    EXPECT_NEAR(left->Angle_Rad, -right->Angle_Rad, 1e-6);
  }
  // The target shares the start's x, which a throw at 60 degrees never returns to, so the speed
  // stays 0.
  ThrowObject* above = MakeThrower({start, 3});
  above->CalV();
  EXPECT_FLOAT_EQ(above->V, 0);
}

TEST_F(ThrowTest, ThrownBodyLandsOnItsEndPointUnderTenUnitsOfGravity) {
  // The launch speed only leads to the target under matching gravity. For 60 degrees, 5 across and
  // 1 down, the projectile formula with 10 gives about 7.2 units per second and a flight of about
  // 1.4 s, well inside the 300 frames followed below.
  engine().physics().SetGravity({0, -10});
  for (const float dx : {5.0f, -5.0f}) {
    ThrowObject* thrower = MakeThrower({0, 0});
    const sluice::Vec3 s = thrower->StartPoint->transform().position();
    const Vec2 target{s.x + dx, s.y - 1};
    thrower->EndPoint->transform().SetPosition({target, 0});
    GameObject* ball = thrower->Fire();
    ASSERT_NE(ball, nullptr);
    // Follow the flight until it comes back down to the target's height.
    float crossedX = NAN;
    Vec2 last = ball->transform().position().xy();
    for (int i = 0; i < 300 && std::isnan(crossedX); ++i) {
      Frames(1);
      const Vec2 p = ball->transform().position().xy();
      // Only a downward crossing counts: the ball was at or above the target's height and is now
      // below it. The first three frames are skipped.
      if (last.y >= target.y && p.y < target.y && i > 2) crossedX = p.x;
      last = p;
    }
    ASSERT_FALSE(std::isnan(crossedX)) << dx;
    EXPECT_NEAR(crossedX, target.x, 0.35f) << dx;
    engine().Destroy(ball);
    engine().Destroy(&thrower->gameObject());
    Frames(1);
  }
}

TEST_F(ThrowTest, TriggerFiresAfterItsDelayOrWhenItsPinOpens) {
  GameObject* timed = Spawn({{"template", "Prefabs/Thrower"},
                             {"components", {{{"type", "ThrowTrigger"}, {"Delay", 0.5}}}}});
  auto* byTime = timed->GetComponent<ThrowTrigger>();
  GameObject* pin = Spawn({{"name", "Pin"}, {"position", {3, 3, 0}}, {"components", {{{"type", "Pull_trigger_point"}}}}});
  // This thrower is built without a prefab: it starts from its own object and aims at its child.
  // It is given no Delay, so its pin is what sets it off.
  GameObject* pinned = Spawn({{"name", "Pinned"},
                              {"components", {{{"type", "ThrowObject"}, {"Angle", 45}, {"Bullet", "Prefabs/ThrowBall"},
                                               {"StartPoint", {{"ref", "."}}}, {"EndPoint", {{"ref", "Target"}}}},
                                              {{"type", "ThrowTrigger"}}}},
                              {"children", {{{"name", "Target"}, {"position", {3, -1, 0}}}}}});
  auto* byPin = pinned->GetComponent<ThrowTrigger>();
  // The pin is a separate object, so it is linked here, before the first frame runs.
  byPin->Pin.Reset(pin->GetComponent<Pull_trigger_point>());
  Frames(1);
  Seconds(0.3f);
  EXPECT_FALSE(byTime->fired());
  EXPECT_FALSE(byPin->fired());
  // The timed trigger is checked after 19 frames, about 0.32 s, and after 37, about 0.62 s, one on
  // each side of its 0.5 s delay.
  Seconds(0.3f);
  EXPECT_TRUE(byTime->fired());
  EXPECT_FALSE(byPin->fired());
  // Moving the pin one unit up is what opens it; the trigger must notice within the next frame.
  pin->transform().SetPosition({3, 4, 0});
  Frames(1);
  EXPECT_TRUE(byPin->fired());
  Frames(2);
  const auto balls = engine().FindObjectsOfType<sluice::Rigidbody2D>();
  ASSERT_EQ(balls.size(), 2u);  // one from each thrower, both in flight
  for (sluice::Rigidbody2D* ball : balls) {
    const Vec2 p = ball->transform().position().xy(), v = ball->velocity();
    // A bad launch speed would show up as NaN or infinity in the body's position or velocity.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(v.x) && std::isfinite(v.y))
        << ball->gameObject().name << " at " << p.x << ", " << p.y;
    EXPECT_GT(v.Length(), 1.0f) << ball->gameObject().name;
  }
}

TEST_F(ThrowTest, AnUnreachableTargetIsRefusedWithALogLineAndNothingIsThrown) {
  struct Case {
    Vec2 offset;  // of the end point from the start point
    int angle;
    const char* why;
  };
  // A level throw at angle 0 cannot reach a point at its own height, on either side. The last
  // angle is the lowest int, written as a subtraction because 2147483648 does not fit an int; its
  // absolute value does not fit either, so it must be refused without being negated as an int.
  const Case cases[] = {
      {{0, 0}, 60, "the end point is on the start point"},
      {{4, 0}, 0, "reaches the end point"},
      {{-4, 0}, 0, "reaches the end point"},
      {{4, -1}, 90, "is not between -90 and 90"},
      {{4, -1}, -2147483647 - 1, "is not between -90 and 90"},
  };
  for (const Case& c : cases) {
    ThrowObject* thrower = MakeThrower({0, 0}, c.angle);
    thrower->EndPoint->transform().SetPosition({thrower->StartPoint->transform().position().xy() + c.offset, 0});
    EXPECT_FALSE(thrower->CalV()) << c.why;
    EXPECT_EQ(thrower->V, 0) << c.why;
    EXPECT_NE(thrower->Unreachable().find(c.why), std::string::npos) << thrower->Unreachable();
    // Emptied so that the last line read below can only come from Fire.
    sluice::ClearRecentLogLines();
    EXPECT_EQ(thrower->Fire(), nullptr) << c.why;
    // Calling back() on an empty list is undefined, so the test stops here if nothing was logged.
    ASSERT_FALSE(sluice::RecentLogLines().empty());
    EXPECT_NE(sluice::RecentLogLines().back().find("nothing thrown"), std::string::npos) << sluice::RecentLogLines().back();
    engine().Destroy(&thrower->gameObject());
    Frames(1);
  }
  EXPECT_TRUE(engine().FindObjectsOfType<sluice::Rigidbody2D>().empty());
}

TEST_F(HazardTest, EveryPrefabBuildsWithoutContentComplaints) {
  const std::filesystem::path prefabs = std::filesystem::path(SLUICE_TEST_DIR) / ".." / "content" / "Prefabs";
  int built = 0;
  // Reads only the folder itself, not its subfolders. A new prefab file is covered without any
  // change here.
  for (const auto& entry : std::filesystem::directory_iterator(prefabs)) {
    if (entry.path().extension() != ".json") continue;
    sluice::ClearRecentLogLines();
    const std::string name = "Prefabs/" + entry.path().stem().string();
    ASSERT_NE(engine().Instantiate(name), nullptr) << name;
    Frames(1);
    // A log line holding the word "content" counts as a complaint; other lines are let through.
    for (const std::string& line : sluice::RecentLogLines())
      EXPECT_EQ(line.find("content"), std::string::npos) << name << ": " << line;
    ++built;
  }
  // Without a minimum, an empty folder would pass, since the loop would check nothing.
  EXPECT_GT(built, 30);
}

}  // namespace
