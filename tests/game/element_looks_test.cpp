// What the shipped elements show of their state: a fire's toll and its endless look, teleport pairs linked
// by colour and dots, a cup's poison against its limit.
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/text_renderer.h"
#include "game_fixture.h"
#include "puzzle/fire_object.h"
#include "puzzle/tele_hole.h"
#include "puzzle/water_holder.h"

namespace {

using sluice::GameObject;

class ElementLooksTest : public GameFixture {
 protected:
  // Looks at direct children only and returns the first match, or null. Callers that chain on the
  // result rely on the prefab having that child.
  static GameObject* Child(GameObject& o, const std::string& name) {
    for (sluice::Transform* t : o.transform().children())
      if (t->gameObject().name == name) return &t->gameObject();
    return nullptr;
  }
  static sluice::Color RingOf(GameObject& o) { return Child(o, "Ring")->GetComponent<sluice::ShapeRenderer>()->color; }
};

TEST_F(ElementLooksTest, AFireShowsWhatItStillNeedsAndAnEndlessFireShowsNoNumber) {
  struct Case {
    int toll, eaten;
    const char* shown;  // "" when no number is shown
    bool endlessLook;
  } cases[] = {
      {12, 0, "12", false},
      {12, 5, "7", false},
      {999, 3, "", true},
  };
  for (const auto& c : cases) {
    // The component entry sets the toll on top of the prefab, so each case runs on the shipped
    // fire with its own number.
    GameObject* fire = Spawn({{"template", "Prefabs/Fire"},
                              {"components", {{{"type", "Fire_object"}, {"numberWater_config", c.toll}}}}});
    Frames(1);
    auto* component = fire->GetComponent<Fire_object>();
    for (int k = 0; k < c.eaten; ++k) {
      GameObject* drop = Spawn({{"template", "Prefabs/DropRed"}, {"position", {20.0 + k, 20, 0}}});
      // The drop is handed straight to the trigger, one call per drop eaten. It is spawned far
      // from the fire so that the physics does not deliver it too.
      component->OnTriggerEnter2D(*drop->GetComponent<sluice::Collider2D>());
    }
    GameObject* toll = Child(*fire, "Toll");
    ASSERT_NE(toll, nullptr);
    // An inactive label counts as an empty text, so the endless fire at 999 matches "" whatever
    // its hidden label says. For the others the label is the toll less what was eaten: 12 - 5 = 7.
    const std::string shown = toll->activeSelf() ? toll->GetComponentInChildren<sluice::TextRenderer>()->text : "";
    EXPECT_EQ(shown, c.shown) << c.toll << " " << c.eaten;
    EXPECT_EQ(Child(*fire, "Endless")->activeSelf(), c.endlessLook) << c.toll;
    engine().Destroy(fire);
    Frames(1);
  }
}

TEST_F(ElementLooksTest, TheFlameShrinksAsTheFireEats) {
  GameObject* fire = Spawn({{"template", "Prefabs/Fire"}, {"components", {{{"type", "Fire_object"}, {"numberWater_config", 4}}}}});
  Frames(1);
  const float before = Child(*fire, "Glow")->transform().localScale.x;
  for (int k = 0; k < 3; ++k) {
    GameObject* drop = Spawn({{"template", "Prefabs/DropBlue"}, {"position", {20.0 + k, 20, 0}}});
    fire->GetComponent<Fire_object>()->OnTriggerEnter2D(*drop->GetComponent<sluice::Collider2D>());
  }
  // Three of the four drops are eaten, so the fire still burns with one to go, and its glow must
  // be below 70% of its first width.
  EXPECT_LT(Child(*fire, "Glow")->transform().localScale.x, before * 0.7f);
}

TEST_F(ElementLooksTest, TeleportPairsShareAColourTheirOwnAndAreJoinedByDots) {
  GameObject* level = Spawn({{"name", "Level"},
                             {"children", {{{"template", "Prefabs/TeleHole"}, {"name", "A"}, {"position", {-3, 0, 0}}},
                                           {{"template", "Prefabs/TeleHole"}, {"name", "B"}, {"position", {3, 4, 0}}}}}});
  Frames(2);
  GameObject* a = Child(*level, "A");
  GameObject* b = Child(*level, "B");
  // The level data names only the two entrances; each one's exit is read from its component after
  // the frames above.
  GameObject* aOut = a->GetComponent<Tele_hole>()->Hole_out.Get();
  GameObject* bOut = b->GetComponent<Tele_hole>()->Hole_out.Get();
  EXPECT_EQ(RingOf(*a), RingOf(*aOut));
  EXPECT_EQ(RingOf(*b), RingOf(*bOut));
  EXPECT_NE(RingOf(*a), RingOf(*b));
  int dots = 0;
  // The comparison adds 1 for each child of the level named LinkDot.
  for (sluice::Transform* t : level->transform().children()) dots += t->gameObject().name == "LinkDot";
  EXPECT_GE(dots, 6);  // two links of 3 units, a dot every half unit clear of the rings
}

TEST_F(ElementLooksTest, ACupsPoisonGaugeRisesTowardItsLimit) {
  struct Case {
    float poison;
    bool shown;
    float share;  // of the gauge's height
  } cases[] = {{0, false, 0}, {45, true, 0.5f}, {100, true, 1}};
  for (const auto& c : cases) {
    GameObject* cup = Spawn({{"template", "Prefabs/Container"}});
    Frames(1);
    // Sets the poison directly; the gauge picks it up in the next frame.
    cup->GetComponent<Water_holder>()->Poison = c.poison;
    Frames(1);
    GameObject* level = Child(*Child(*cup, "PoisonGauge"), "Level");
    auto* bar = level->GetComponent<sluice::ShapeRenderer>();
    EXPECT_EQ(bar->visible, c.shown) << c.poison;
    // The full bar is 0.9 high and stands for a poison of 90: 45 gives 0.45, and 100 stays at 0.9
    // instead of growing past the gauge.
    EXPECT_NEAR(bar->size.y, 0.9f * c.share, 1e-4f) << c.poison;
    engine().Destroy(cup);
    Frames(1);
  }
}

}  // namespace
