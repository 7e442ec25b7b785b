// Each press goes once to the top-most UI target; what the UI takes the world never sees.
#include "ui_fixture.h"

namespace {

using sluice::Vec2;

// Counts what the world's view of the pointer reports.
class WorldProbe : public sluice::Component {
 public:
  int presses = 0, releases = 0, heldFrames = 0;
  void Update() override {
    presses += engine().input.pointerPressed();
    releases += engine().input.pointerReleased();
    heldFrames += engine().input.pointerHeld();
  }
};

class PointerRoutingTest : public UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    probe_ = engine().CreateObject("World")->AddComponent<WorldProbe>();
    canvas_ = Canvas("Layer");
    raycaster_ = canvas_->AddComponent<sluice::GraphicRaycaster>();
    // The button spans x 340 to 740 and y 860 to 1060 around its position, so taps at {100, 100}
    // or {540, 1500} miss it.
    button_ = Element<sluice::UIButton>("Button", canvas_, {540, 960}, {400, 200});
    button_->AddListener([this] { ++clicks_; });
  }
  void Tap(Vec2 at) {
    Press(at);
    Release(at);
  }

  WorldProbe* probe_ = nullptr;
  sluice::GameObject* canvas_ = nullptr;
  sluice::GraphicRaycaster* raycaster_ = nullptr;
  sluice::UIButton* button_ = nullptr;
  int clicks_ = 0;
};

TEST_F(PointerRoutingTest, ATapOnAButtonClicksItAndTheWorldSeesNothing) {
  Press({540, 960});
  EXPECT_EQ(engine().pointerRouter().pressedElement(), button_);
  Frames(3);
  Release({540, 960});
  EXPECT_EQ(clicks_, 1);
  // One sum covers the press frame, the three held frames and the release frame: a single flag
  // leaked in one of them makes it non-zero.
  EXPECT_EQ(probe_->presses + probe_->releases + probe_->heldFrames, 0);
  EXPECT_EQ(engine().pointerRouter().pressedElement(), nullptr);
  Tap({100, 100});  // the next press, elsewhere, is the world's again
  EXPECT_EQ(probe_->presses, 1);
  EXPECT_EQ(probe_->releases, 1);
  EXPECT_EQ(clicks_, 1);
}

TEST_F(PointerRoutingTest, WhatLetsAPressThroughToTheWorld) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  const Case cases[] = {
      {"a disabled raycaster", [&] { raycaster_->SetEnabled(false); }},
      {"a canvas that does not block raycasts", [&] { canvas_->GetComponent<sluice::UICanvas>()->blocksRaycasts = false; }},
      {"a canvas that is not interactable", [&] { canvas_->GetComponent<sluice::UICanvas>()->interactable = false; }},
      {"a fully faded canvas", [&] { canvas_->GetComponent<sluice::UICanvas>()->alpha = 0; }},
      {"a button that is no raycast target", [&] { button_->raycastTarget = false; }},
      {"an inactive button", [&] { button_->gameObject().SetActive(false); }},
  };
  // The fixture has already run SetUp once, so each case first tears that down and builds a fresh
  // scene. arrange captures by reference and reads canvas_, raycaster_ and button_ when called, so
  // it reaches the new objects. clicks_ is not rebuilt and carries over, which suits a test where
  // no case may click.
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    c.arrange();
    Tap({540, 960});
    EXPECT_EQ(probe_->presses, 1) << c.what;
    EXPECT_EQ(clicks_, 0) << c.what;
  }
}

TEST_F(PointerRoutingTest, LabelsAndIconsInsideAButtonPassTheirPressesToIt) {
  auto* label = Element<sluice::UIText>("Label", &button_->gameObject(), {0, 0}, {400, 200});
  // Positions are relative to the parent, so the icon is centred on {640, 960} and spans x 600 to
  // 680, within the button.
  auto* icon = Element("Icon", &button_->gameObject(), {100, 0}, {80, 80});
  icon->sortingOrder = 1;
  EXPECT_FALSE(label->raycastTarget);  // by default, also when made in code
  Tap({540, 960});
  Tap({640, 960});  // on the icon, a raycast target drawn over the button
  EXPECT_EQ(clicks_, 2);
  EXPECT_EQ(probe_->presses, 0);
}

TEST_F(PointerRoutingTest, AReleaseAwayFromThePressedButtonDoesNotClick) {
  Press({540, 960});
  // y 1500 lies below the button's lower edge at 1060; a click needs both the press and the
  // release on the button.
  Release({540, 1500});
  EXPECT_EQ(clicks_, 0);
  EXPECT_EQ(probe_->releases, 0);  // the release of a press the UI took stays the UI's
  // Pressing elsewhere and releasing over the button does not click either.
  Press({540, 1500});
  Release({540, 960});
  EXPECT_EQ(clicks_, 0);
}

TEST_F(PointerRoutingTest, APanelOnTopSwallowsThePressAndANonInteractableButtonStillBlocks) {
  auto* popup = Canvas("Popup", 10);
  // The image spans x 0 to 1080 and y 0 to 1920, so the tap meets it before the button, whose
  // canvas has order 0 against the popup's 10.
  Element("Blocker", popup, {540, 960}, {1080, 1920});
  Tap({540, 960});
  EXPECT_EQ(clicks_, 0);
  EXPECT_EQ(probe_->presses, 0);
  engine().Destroy(popup);
  Frames(1);
  // A button that is not interactable is still a raycast target: the press stops there without a
  // click, unlike raycastTarget = false, which hands the press to the world.
  button_->interactable = false;
  Tap({540, 960});
  EXPECT_EQ(clicks_, 0);
  EXPECT_EQ(probe_->presses, 0);
}

TEST_F(PointerRoutingTest, AHeldButtonShrinksAndDarkensUntilReleased) {
  auto* label = Element<sluice::UIText>("Label", &button_->gameObject(), {0, 0}, {400, 200});
  auto* outside = Element("Outside", canvas_, {100, 100}, {50, 50});
  Press({540, 960});
  EXPECT_FLOAT_EQ(button_->transform().localScale.x, 0.92f);
  EXPECT_FLOAT_EQ(sluice::PaintOf(label->gameObject()).shade, 0.85f);
  EXPECT_FLOAT_EQ(sluice::PaintOf(outside->gameObject()).shade, 1.0f);
  Release({540, 1500});
  EXPECT_FLOAT_EQ(button_->transform().localScale.x, 1.0f);
  EXPECT_FLOAT_EQ(sluice::PaintOf(label->gameObject()).shade, 1.0f);
  // Hidden while held, it comes back at its own size.
  Press({540, 960});
  // No frame runs between hiding and the check, so SetActive itself has to restore the scale.
  button_->gameObject().SetActive(false);
  EXPECT_FLOAT_EQ(button_->transform().localScale.x, 1.0f);
  // A non-interactable button takes the press but shows nothing.
  button_->gameObject().SetActive(true);
  // Ends the press still open from before the button was hidden, so that the next Press starts a
  // new one; released off the button, it adds no click.
  Release({540, 1500});
  button_->interactable = false;
  Press({540, 960});
  EXPECT_FLOAT_EQ(button_->transform().localScale.x, 1.0f);
  EXPECT_EQ(clicks_, 0);
}

TEST_F(PointerRoutingTest, ClickableButtonsAreThoseATapCouldPressNow) {
  Element<sluice::UIButton>("Second", canvas_, {540, 400}, {200, 100});
  auto* dim = Element<sluice::UIButton>("Dim", canvas_, {540, 1400}, {200, 100});
  dim->interactable = false;
  auto* hidden = Canvas("Hidden", 3);
  hidden->GetComponent<sluice::UICanvas>()->alpha = 0;
  Element<sluice::UIButton>("Faded", hidden, {540, 1700}, {200, 100});
  auto* cover = Canvas("Cover", 5);
  Element("Sheet", cover, {540, 400}, {600, 300});  // covers Second
  Element<sluice::UIButton>("OnTop", cover, {540, 1600}, {200, 100});
  auto names = [&] {
    std::string out;
    for (sluice::UIButton* b : sluice::ClickableButtons(engine())) out += b->gameObject().name + " ";
    return out;
  };
  // Second is under the sheet (x 240 to 840, y 250 to 550), Dim is not interactable, and Faded
  // sits on a canvas with alpha 0, so none of them is listed.
  EXPECT_EQ(names(), "Button OnTop ");
  engine().Destroy(cover);
  Frames(1);
  EXPECT_EQ(names(), "Button Second ");
  // Button and Second both live on canvas_, so switching off its raycaster empties the list.
  raycaster_->SetEnabled(false);
  EXPECT_EQ(names(), "");
}

}  // namespace
