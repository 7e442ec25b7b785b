// The layout rules over a layer's real boxes: each case builds one small layer and names the faults it
// must report (none for a composed one).
#include <string>
#include <vector>

#include "engine/base/hex_color.h"
#include "ui_fixture.h"

namespace {

using sluice::Vec2;

// The cases build through these from outside the fixture, so they are public.
class LayoutCheckTest : public UIFixture {
 public:
  using UIFixture::Element;
  sluice::GameObject* layer_ = nullptr;
  void SetUp() override {
    UIFixture::SetUp();
    layer_ = Canvas("Layer");
  }
  sluice::UIButton* Button(const char* name, Vec2 position, Vec2 size, sluice::GameObject* parent = nullptr) {
    return Element<sluice::UIButton>(name, parent ? parent : layer_, position, size);
  }
  sluice::UIText* Label(const char* name, sluice::GameObject* parent, Vec2 position, Vec2 size) {
    auto* text = Element<sluice::UIText>(name, parent, position, size);
    text->text = "Label";
    return text;
  }
  std::vector<std::string> Faults() { return sluice::LayoutFaults(engine()); }
};

bool AnyHas(const std::vector<std::string>& faults, const std::string& part) {
  for (const auto& f : faults)
    if (f.find(part) != std::string::npos) return true;
  return false;
}

TEST_F(LayoutCheckTest, EachRuleReportsItsFaultAndOnlyThat) {
  struct Case {
    const char* what;
    void (*build)(LayoutCheckTest&);
    std::vector<const char*> expected;  // a piece of each fault, in any order; empty: composed
  };
  const Case cases[] = {
      {"two separate finger-sized buttons",
       [](LayoutCheckTest& t) {
         t.Button("a", {300, 900}, {200, 200});
         t.Button("b", {700, 900}, {200, 200});
       },
       {}},
      {"buttons that share a strip",
       [](LayoutCheckTest& t) {
         t.Button("a", {300, 900}, {300, 200});
         t.Button("b", {500, 900}, {300, 200});
       },
       {"Layer/a (150,800 300x200) overlaps button Layer/b"}},
      {"buttons that only touch",
       [](LayoutCheckTest& t) {
         t.Button("a", {300, 900}, {200, 200});
         t.Button("b", {500, 900}, {200, 200});
       },
       {}},
      {"a 96 px plus button",
       [](LayoutCheckTest& t) { t.Button("plus", {540, 900}, {96, 300}); },
       {"Layer/plus (492,750 96x300) is smaller than a fingertip"}},
      {"a 122 px button",
       [](LayoutCheckTest& t) { t.Button("plus", {540, 900}, {122, 122}); },
       {}},
      {"a button half off the left edge",
       [](LayoutCheckTest& t) { t.Button("edge", {0, 900}, {200, 200}); },
       {"Layer/edge (-100,800 200x200) leaves the screen"}},
      {"a label wider than its ribbon",
       [](LayoutCheckTest& t) {
         auto* ribbon = t.Element("Ribbon", t.layer_, {540, 300}, {600, 150});
         t.Label("Title", &ribbon->gameObject(), {0, 0}, {720, 130});
       },
       {"Layer/Ribbon/Title (180,235 720x130) leaves its panel Layer/Ribbon"}},
      {"a label inside the button that holds it",
       [](LayoutCheckTest& t) {
         auto* button = t.Button("btnOk", {540, 900}, {500, 160});
         t.Label("Label", &button->gameObject(), {0, 0}, {460, 130});
       },
       {}},
      {"a title running under the close button",
       [](LayoutCheckTest& t) {
         auto* ribbon = t.Element("Ribbon", t.layer_, {540, 300}, {760, 150});
         t.Label("Title", &ribbon->gameObject(), {0, 0}, {720, 130});
         t.Button("btnClose", {950, 330}, {150, 150});
       },
       {"Layer/Ribbon/Title (180,235 720x130) lies under button Layer/btnClose"}},
      {"a cell's name drawn on the cell's button",
       [](LayoutCheckTest& t) {
         auto* cell = t.Element<sluice::UIElement>("Cell", t.layer_, {540, 900}, {200, 240});
         cell->raycastTarget = false;
         t.Button("btnChoose", {0, 0}, {200, 240}, &cell->gameObject());
         t.Label("txtName", &cell->gameObject(), {0, 90}, {180, 40});
       },
       {}},
      {"a label below the screen's bottom",
       [](LayoutCheckTest& t) { t.Label("Caption", t.layer_, {540, 1910}, {400, 60}); },
       {"Layer/Caption (340,1880 400x60) leaves the screen"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto* child : layer_->transform().children()) engine().Destroy(&child->gameObject());
    Frames(1);
    c.build(*this);
    const std::vector<std::string> faults = Faults();
    EXPECT_EQ(faults.size(), c.expected.size()) << (faults.empty() ? "" : faults.front());
    for (const char* piece : c.expected) EXPECT_TRUE(AnyHas(faults, piece)) << piece;
  }
}

TEST_F(LayoutCheckTest, OnlyWhatATapReachesAndWhatIsShownCounts) {
  // A small button under a full-screen dim of a layer above, and a label faded out, break no rule: the
  // player can neither press the one nor see the other.
  Button("hidden", {540, 900}, {60, 60});
  auto* faded = Label("Faded", layer_, {0, 0}, {400, 60});
  faded->gameObject().AddComponent<sluice::CanvasGroup>()->alpha = 0;
  sluice::GameObject* popup = Canvas("Popup", 10);
  Element("Dim", popup, {540, 960}, {1080, 1920});
  Frames(1);
  EXPECT_EQ(Faults(), std::vector<std::string>{});
  // The boxes list names the shown ones, top layer included.
  bool dim = false, hidden = false;
  for (const sluice::UIBox& box : sluice::VisibleUIBoxes(engine())) {
    dim |= box.path == "Popup/Dim" && box.kind == sluice::UIBox::Kind::Image;
    hidden |= box.path == "Layer/hidden";
  }
  EXPECT_TRUE(dim);
  EXPECT_FALSE(hidden);
}

TEST_F(LayoutCheckTest, AButtonsBoxFollowsItsScale) {
  // A button that swells (PLAY's pulse) is measured at its drawn size.
  auto* play = Button("play", {540, 900}, {600, 200});
  Button("below", {540, 1110}, {200, 200});
  Frames(1);
  EXPECT_EQ(Faults(), std::vector<std::string>{});
  play->transform().localScale = {1.2f, 1.2f, 1};
  EXPECT_TRUE(AnyHas(Faults(), "Layer/play (180,780 720x240) overlaps button Layer/below"));
}

}  // namespace

namespace {

TEST_F(LayoutCheckTest, ALabelShowsThroughOnlyWhatLetsItBeSeen) {
  // A caption on the screen below, and over it on a layer above: a box of some look, sitting over it.
  struct Case {
    const char* what;
    const char* color;
    Vec2 size;
    bool sameText;  // the box above repeats the caption in place
    bool fault;
  };
  const Case cases[] = {
      {"a see-through pill", "#1B2A4999", {340, 120}, false, true},
      {"an opaque card", "#FFFFFF", {340, 120}, false, false},
      {"a screen-wide dim", "#00000088", {1080, 1920}, false, false},
      {"the same counter repeated in place", "#1B2A4999", {340, 120}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sluice::GameObject* below = Canvas("Hud", 0);
    Label("txtLevel", below, {540, 135}, {320, 110})->text = "Level 1";
    sluice::GameObject* above = Canvas("GameOver", 10);
    auto* box = Element("Box", above, {540, c.size.y < 1920 ? 135.0f : 960.0f}, c.size);
    box->raycastTarget = false;
    box->color = *sluice::ParseHexColor(c.color);
    if (c.sameText) Label("Value", &box->gameObject(), {0, 0}, {320, 110})->text = "Level 1";
    Frames(1);
    EXPECT_EQ(AnyHas(Faults(), "Hud/txtLevel (380,80 320x110) shows through image GameOver/Box"), c.fault);
    engine().Destroy(below);
    engine().Destroy(above);
    Frames(1);
  }
}

}  // namespace

namespace {

// Each glyph half the size wide, a line one size high; no wrapping (the cases' texts have no spaces).
sluice::TextExtent HalfWidthGlyphs(std::string_view text, float size, bool, float, float outline) {
  return {static_cast<float>(text.size()) * size * 0.5f + 2 * outline, size + 2 * outline};
}

class TextFitLayoutTest : public LayoutCheckTest {
 public:
  void SetUp() override {
    LayoutCheckTest::SetUp();
    sluice::SetTextMeasure(&HalfWidthGlyphs);
  }
  void TearDown() override {
    sluice::SetTextMeasure(nullptr);
    LayoutCheckTest::TearDown();
  }
};

TEST_F(TextFitLayoutTest, ATextThatCannotShrinkIntoItsBoxOrCoversAnotherIsAFault) {
  struct Case {
    const char* what;
    const char* first;   // 400x100 box at (540, 900), size 80: fits 10 glyphs as written, 14 at the floor
    const char* second;  // the same box `below` px lower, or none
    float below;
    std::vector<const char*> expected;
  };
  const Case cases[] = {
      {"a text that fits as written", "abcdefghij", nullptr, 0, {}},
      {"a text that fits once shrunk", "abcdefghijklm", nullptr, 0, {}},
      {"a text too long for the floor", "abcdefghijklmnopqrst", nullptr, 0,
       {"Layer/First (340,850 400x100) overflows its box with \"abcdefghijklmnopqrst\" (560x56)"}},
      {"two lines one above the other", "abcdefghij", "abcdefghij", 90, {}},
      {"two lines that cross by half their height", "abcdefghij", "abcdefghij", 40,
       {"Layer/First (340,850 400x100) overlaps the text of text Layer/Second"}},
      {"lines whose boxes graze", "abcdefghij", "abcdefghij", 70, {}},
      {"a one-glyph decoration over a line", "abcdefghij", "S", 40, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* first = Label("First", layer_, {540, 900}, {400, 100});
    first->text = c.first;
    first->fontSize = 80;
    sluice::UIText* second = nullptr;
    if (c.second) {
      second = Label("Second", layer_, {540, 900 + c.below}, {400, 100});
      second->text = c.second;
      second->fontSize = 80;
    }
    Frames(1);
    const std::vector<std::string> faults = Faults();
    EXPECT_EQ(faults.size(), c.expected.size()) << ::testing::PrintToString(faults);
    for (const char* part : c.expected) EXPECT_TRUE(AnyHas(faults, part)) << part << " in " << ::testing::PrintToString(faults);
    engine().Destroy(&first->gameObject());
    if (second) engine().Destroy(&second->gameObject());
    Frames(1);
  }
}

}  // namespace
