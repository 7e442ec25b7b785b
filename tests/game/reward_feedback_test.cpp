// How rewards show: a used button greyed out.
#include "engine/ui/ui.h"
#include "game_fixture.h"
#include "ui/disabled_look.h"

namespace {

class RewardFeedbackTest : public GameFixture {};

TEST_F(RewardFeedbackTest, AUsedButtonTurnsGreyInsideAndTakesNoTaps) {
  sluice::GameObject* object = Spawn({{"template", "UI/Kit/ButtonBlue"}, {"name", "btnX2"},
                                      {"children", {{{"name", "Label"}, {"components", {{{"type", "UIText"}, {"text", "x2"}}}}}}}});
  ASSERT_TRUE(object);
  auto* button = object->GetComponent<sluice::UIButton>();
  ASSERT_TRUE(button);
  int clicks = 0;
  button->AddListener([&] { ++clicks; });
  DisabledLook::Apply(*button);
  EXPECT_FALSE(button->interactable);
  button->OnPointerDown();
  button->OnPointerClick();
  EXPECT_EQ(clicks, 0);
  std::vector<sluice::UIImage*> images;
  object->GetComponentsInChildren(images, true);
  ASSERT_FALSE(images.empty());
  const auto grey = [](sluice::Color c) { return c.r == c.g && c.g == c.b; };
  for (const sluice::UIImage* image : images) {
    EXPECT_TRUE(grey(image->color)) << image->gameObject().name;
    EXPECT_TRUE(grey(image->colorBottom)) << image->gameObject().name;
  }
  EXPECT_TRUE(grey(object->GetComponentInChildren<sluice::UIText>()->color));
}

TEST(DisabledLookTest, GreyKeepsAlphaAndOrderOfLightness) {
  struct Case {
    sluice::Color in;
    float grey;
  };
  const Case cases[] = {{{0, 0, 0, 1}, 0.35f}, {{1, 1, 1, 0.5f}, 0.85f}, {{0, 1, 0, 1}, 0.35f + 0.5f * 0.587f}};
  for (const Case& c : cases) {
    const sluice::Color g = DisabledLook::Grey(c.in);
    EXPECT_FLOAT_EQ(g.r, c.grey);
    EXPECT_FLOAT_EQ(g.g, c.grey);
    EXPECT_FLOAT_EQ(g.b, c.grey);
    EXPECT_FLOAT_EQ(g.a, c.in.a);
  }
}

}  // namespace
