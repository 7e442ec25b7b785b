// A text label over a button, made in code or from content, lets the tap through to the button.
#include "engine/ui/ui.h"
#include "engine_fixture.h"

namespace {

using UILabelTest = EngineFixture;

// Lays a label over a button, once through components added in code and once from JSON, then taps
// the shared spot. The raycast must give the button alone, and a queued press and release must
// reach its listener. Dropping the engine between rounds keeps the first button out of the second
// raycast.
TEST_F(UILabelTest, ALabelOverAButtonLetsItsTapThroughWhereverItWasMade) {
  for (const bool fromContent : {false, true}) {
    SCOPED_TRACE(fromContent ? "content-made label" : "code-made label");
    engine_.reset();
    sluice::GameObject* object = engine().CreateObject("Next");
    object->transform().localPosition = {540, 960, 0};
    auto* button = object->AddComponent<sluice::UIButton>();
    button->size = {300, 120};
    int taps = 0;
    button->AddListener([&] { ++taps; });
    if (fromContent) {
      engine().Instantiate(nlohmann::json{{"name", "Label"}, {"components", {{{"type", "UIText"}, {"text", "Next"},
                                                                                {"size", {300, 120}}}}}},
                           object);
    } else {
      auto* label = engine().CreateObject("Label", object)->AddComponent<sluice::UIText>();
      label->text = "Next";
      label->size = {300, 120};
    }
    // A label that took hits would make this two, or put itself in front.
    const auto hits = sluice::RaycastAll(engine(), {540, 960});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits.front(), button);
    engine().input.QueuePointerDown({540, 960});
    engine().input.QueuePointerUp({540, 960});
    Frames(2);
    EXPECT_EQ(taps, 1);
  }
}

}  // namespace
