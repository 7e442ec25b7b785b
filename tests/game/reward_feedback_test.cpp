// How rewards show: a used button greyed out, the time left to the next daily gift.
#include "engine/ui/ui.h"
#include "screens/ui_daily_gift.h"
#include "game_fixture.h"
#include "ui/disabled_look.h"

namespace {

class RewardFeedbackTest : public GameFixture {};

// The button gets a label child of its own, so the test covers text as well as images. The press
// and click are sent straight to the button, which must itself refuse them once it is not
// interactable.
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
  // With no images found, the loop below would pass without checking anything.
  ASSERT_FALSE(images.empty());
  // Grey means three equal channels; alpha plays no part.
  const auto grey = [](sluice::Color c) { return c.r == c.g && c.g == c.b; };
  for (const sluice::UIImage* image : images) {
    // Both colours of an image must be greyed, or a tint would remain at its lower end.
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
  // Lightness is squeezed into 0.35 to 0.85: black gives 0.35, white 0.85, and pure green 0.35 +
  // 0.5 * 0.587 = 0.6435. The white case has alpha 0.5 to show that it passes through.
  const Case cases[] = {{{0, 0, 0, 1}, 0.35f}, {{1, 1, 1, 0.5f}, 0.85f}, {{0, 1, 0, 1}, 0.35f + 0.5f * 0.587f}};
  for (const Case& c : cases) {
    const sluice::Color g = DisabledLook::Grey(c.in);
    EXPECT_FLOAT_EQ(g.r, c.grey);
    EXPECT_FLOAT_EQ(g.g, c.grey);
    EXPECT_FLOAT_EQ(g.b, c.grey);
    EXPECT_FLOAT_EQ(g.a, c.in.a);
  }
}

// Counted to the local midnight ending the later of today and the claim's day (a clock set back before the
// claim waits for the day after the claim, never pays earlier).
TEST(NextGiftTest, CountsDownToTheMidnightAfterTheLaterOfTodayAndTheClaim) {
  struct Case {
    LocalDateTime now, claimed;
    int64_t seconds;
    const char* text;
  };
  // The text rounds up to whole minutes: one second past 18:48 leaves 5h 11m 59s, still shown as
  // 5h 12m, and 30 seconds show as 0h 1m. With the clock at noon on the 15th and a claim on the
  // 16th, the count runs to the end of the 16th: 12 + 24 = 36 hours.
  const Case cases[] = {
      {{2026, 1, 31, 18, 48, 0}, {2026, 1, 31, 18, 47, 0}, 5 * 3600 + 12 * 60, "Next gift in 5h 12m"},
      {{2026, 1, 31, 18, 48, 1}, {2026, 1, 31, 18, 47, 0}, 5 * 3600 + 12 * 60 - 1, "Next gift in 5h 12m"},
      {{2026, 12, 31, 23, 59, 30}, {2026, 12, 31, 8, 0, 0}, 30, "Next gift in 0h 1m"},
      {{2026, 2, 28, 0, 0, 0}, {2026, 2, 28, 0, 0, 0}, 24 * 3600, "Next gift in 24h 0m"},
      {{2026, 1, 15, 12, 0, 0}, {2026, 1, 16, 9, 0, 0}, 36 * 3600, "Next gift in 36h 0m"},
      {{2026, 1, 17, 12, 0, 0}, {2026, 1, 16, 9, 0, 0}, 12 * 3600, "Next gift in 12h 0m"},
  };
  for (const Case& c : cases) {
    const int64_t seconds = UI_DailyGift::SecondsToNextGift(c.now, c.claimed);
    EXPECT_EQ(seconds, c.seconds) << c.text;
    EXPECT_EQ(UI_DailyGift::NextGiftText(seconds), c.text);
  }
  // Rounding up must not turn an exact zero into a minute.
  EXPECT_EQ(UI_DailyGift::NextGiftText(0), "Next gift in 0h 0m");
}

}  // namespace
