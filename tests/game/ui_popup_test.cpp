// The message popup on its real template, the loading overlay, and the layer widgets.
#include <gtest/gtest.h>

#include <optional>

#include "engine/ui/canvas_scaler.h"
#include "ui/extend_button.h"
#include "ui/ui_canvas_popup.h"
#include "ui/ui_scale_to_fit.h"
#include "ui_fixture.h"

namespace {

class UiPopupTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    ui = SpawnController();
    // Runs the controller's Start, so each test begins with a working stack.
    Frames(1);
  }
  UICanvasPopup* Shown() { return ui->GetLayer<UICanvasPopup>(); }
  // Counts only what is in the Bottom stack; a closed popup leaves the stack and drops out of the
  // count, even though its object may live on in the cache.
  int PopupsShown() {
    int n = 0;
    for (AbsUICanvas* layer : ui->layersDict[AbsUICanvas::Position::Bottom]) n += layer->layerKey == UICanvasKey::POPUP;
    return n;
  }
  UICanvasController* ui = nullptr;
};

TEST_F(UiPopupTest, TheSameMessageIsShownOnceAtATime) {
  const std::string message = "There are no video to watch now";
  UICanvasPopup::OpenPopup("Oops!", message);
  UICanvasPopup::OpenPopup("Oops!", message);
  EXPECT_EQ(PopupsShown(), 1);
  UICanvasPopup::OpenPopup("Oops!", "Another message");
  EXPECT_EQ(PopupsShown(), 2) << "different messages stack";
  // Gives both popups time to finish opening before they are cancelled.
  Seconds(0.5f);
  Shown()->OnClickButtonCancel();
  // Looked up afresh: the first cancel has already taken its popup out of the stack, so this
  // reaches the other one.
  ui->GetLayer<UICanvasPopup>()->OnClickButtonCancel();
  EXPECT_EQ(PopupsShown(), 0);
  // The repeat check looks at visible popups only, so a closed message can be shown again.
  UICanvasPopup::OpenPopup("Oops!", message);
  EXPECT_EQ(PopupsShown(), 1);
}

TEST_F(UiPopupTest, EachVariantShowsItsButtonsAndAReusedPopupOnlyThoseItNeeds) {
  struct Case {
    std::function<void()> open;
    std::vector<std::string> buttons;
    bool close;
  };
  // The rows go from two buttons to one to none on the same object, so a button left over from the
  // previous variant would show up in the labels.
  const Case cases[] = {
      {[] { UICanvasPopup::OpenPopup("Skip", "Skip this level?", "Yes", "No", [](bool) {}, false); }, {"Yes", "No"}, false},
      {[] { UICanvasPopup::OpenPopup("Oops!", "Not enough gems", [](bool) {}, false); }, {"OK"}, false},
      {[] { UICanvasPopup::OpenPopup("Oops!", "No video now"); }, {}, true},
  };
  AbsUICanvas* first = nullptr;
  std::optional<float> panelTop;
  for (const Case& c : cases) {
    c.open();
    UICanvasPopup* popup = Shown();
    ASSERT_NE(popup, nullptr);
    if (!first) first = popup;
    EXPECT_EQ(popup, first) << "the closed popup is reused";
    EXPECT_EQ(popup->ShownButtonLabels(), c.buttons);
    EXPECT_EQ(popup->btnClose->gameObject().activeSelf(), c.close);
    // A message without answers gets the short panel; the panel's top edge stays where it was.
    const sluice::UIImage* panel = popup->panel.Get();
    ASSERT_NE(panel, nullptr);
    // Compares two bools: the short height must be used exactly when there are no buttons.
    EXPECT_EQ(panel->size.y == popup->panelHeightNoButtons, c.buttons.empty());
    // The top edge lies half a height below the centre's y value, so y grows downwards. For
    // example, centre 960 with height 400 gives 760, and a panel of height 300 needs its centre at
    // 910 to match.
    const float top = panel->transform().localPosition.y - panel->size.y * 0.5f;
    if (!panelTop) panelTop = top;
    EXPECT_FLOAT_EQ(top, *panelTop);
    Seconds(0.5f);
    popup->Close();
    // Lets the closing animation end, after which the popup is inactive and waits in the cache for
    // the next row.
    Seconds(0.5f);
    EXPECT_TRUE(ui->layerCachesDict[UICanvasKey::POPUP].size() == 1 && !popup->gameObject().activeSelf());
  }
}

TEST_F(UiPopupTest, AnAnswerClosesThePopupFirstAndThenReports) {
  std::vector<std::pair<bool, bool>> answers;  // (answer, popup still shown when told)
  // Reads the stack from inside the callback, so the second value is false only if the popup had
  // left before the answer was reported.
  auto record = [&](bool answer) { answers.push_back({answer, ui->IsLayerExisted(UICanvasKey::POPUP)}); };
  UICanvasPopup::OpenPopup("Quit", "Quit the game?", "Yes", "No", record, true);
  Shown()->btnOk->Click();
  UICanvasPopup::OpenPopup("Quit", "Quit the game?", "Yes", "No", record, true);
  Shown()->btnNotOk->Click();
  UICanvasPopup::OpenPopup("Quit", "Quit the game?", "Yes", "No", record, true);
  // The close button reports nothing, which is why three popups give only two answers.
  Shown()->btnClose->Click();
  EXPECT_EQ(answers, (std::vector<std::pair<bool, bool>>{{true, false}, {false, false}}));
}

TEST_F(UiPopupTest, APopupOpensUnderTimeScaleZeroAndThenTakesTheBackKey) {
  // An animation driven by scaled time would never finish here, so opening and closing must both
  // run on unscaled time.
  engine().time.timeScale = 0;
  UICanvasPopup::OpenPopup("Oops!", "Paused");
  UICanvasPopup* popup = Shown();
  EXPECT_FALSE(popup->isLayerAnimOpenDone);
  Frames(20);
  ASSERT_TRUE(popup->isLayerAnimOpenDone);
  sluice::GameObject* content = popup->gContentAll.Get();
  EXPECT_FLOAT_EQ(content->transform().localScale.x, 1);
  EXPECT_FLOAT_EQ(content->GetComponent<sluice::CanvasGroup>()->alpha, 1);
  EXPECT_TRUE(LogHas("Open done"));
  // Sent only after opening is done, as a layer that is still opening does not get the back key.
  engine().input.QueueBack();
  Frames(20);
  EXPECT_EQ(PopupsShown(), 0);
  EXPECT_FALSE(popup->gameObject().activeSelf());
  EXPECT_TRUE(LogHas("Close done"));
}

TEST_F(UiPopupTest, HidingTheOverlayDropsItsPendingAutoHide) {
  ui->ShowLoading();
  // Auto-hide comes between 59 and 61 seconds, as the end of the test shows. After 30 seconds
  // about 30 remain, so a timer that survived HideLoading would fire within the 40 seconds waited
  // below.
  Seconds(30);
  ui->HideLoading();
  EXPECT_TRUE(LogHas("Close Loading"));
  // False shows the overlay with no auto-hide of its own, so only a leftover timer could remove
  // it.
  ui->ShowLoading(false);
  Seconds(40);
  EXPECT_TRUE(ui->IsLayerLoadingActive()) << "the first showing's auto-hide was stopped";
  ui->HideLoading();
  ui->ShowLoading(true);
  Seconds(59);
  EXPECT_TRUE(ui->IsLayerLoadingActive());
  Seconds(2);
  EXPECT_FALSE(ui->IsLayerLoadingActive());
}

TEST(UIScaleToFit, ShrinksOnlyScreensNarrowerOrShorterThanTheReference) {
  struct Case {
    sluice::Vec2 screen;
    float match;
    sluice::CanvasScaler::ScreenMatchMode mode;
    float factor;
  };
  using M = sluice::CanvasScaler::ScreenMatchMode;
  // With match 1 the width-to-height ratios are compared: 720/1600 = 0.45 against 1080/1920 =
  // 0.5625 gives 0.8. With match 0 it is height to width, so 1080x1600 shrinks to about 0.83. A
  // ratio above the reference stays at 1, and Expand is left at 1.
  const Case cases[] = {
      {{720, 1600}, 1, M::MatchWidthOrHeight, 0.8f},
      {{1080, 1920}, 1, M::MatchWidthOrHeight, 1},
      {{1440, 1920}, 1, M::MatchWidthOrHeight, 1},
      {{1080, 1600}, 0, M::MatchWidthOrHeight, (1600.0f / 1080) / (1920.0f / 1080)},
      {{720, 1600}, 0, M::MatchWidthOrHeight, 1},
      {{720, 1600}, 1, M::Expand, 1},
  };
  for (const Case& c : cases) {
    sluice::CanvasScaler scaler;
    scaler.matchWidthOrHeight = c.match;
    scaler.screenMatchMode = c.mode;
    EXPECT_FLOAT_EQ(UIScaleToFit::FitFactor(scaler, c.screen), c.factor) << c.screen.x << "x" << c.screen.y;
  }
}

TEST_F(UiFixture, AnExtendButtonIgnoresTapsAndFadesWhileItBounces) {
  sluice::GameObject* object = Spawn({{"name", "Bouncy"},
                                      {"components", {{{"type", "UIButton"}}, {{"type", "CanvasGroup"}}, {{"type", "ExtendButton"}}}}});
  auto* extend = object->GetComponent<ExtendButton>();
  int actions = 0;
  // The listener goes on the ExtendButton and not on the inner button, because the action must
  // wait for the bounce. It has not run after 0.3 seconds and has run once after 0.4.
  extend->AddListener([&] { ++actions; });
  extend->button->Click();
  EXPECT_FALSE(extend->button->interactable);
  EXPECT_FLOAT_EQ(extend->canvasGroup->alpha, 0.7f);
  Seconds(0.3f);
  EXPECT_FALSE(extend->button->interactable);
  EXPECT_EQ(actions, 0);
  Seconds(0.1f);
  EXPECT_TRUE(extend->button->interactable);
  EXPECT_FLOAT_EQ(extend->canvasGroup->alpha, 1);
  EXPECT_EQ(actions, 1);
  EXPECT_FLOAT_EQ(object->transform().localScale.x, 1) << "the bounce ends at rest";
}

}  // namespace
