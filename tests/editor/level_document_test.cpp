/*
 * Checks the editor's level document, which holds a level as JSON and changes it through undoable
 * operations, and the short summary made from a solver's printed output. Most document tests start
 * from one small sample level and address its elements by the names that placing them generated.
 * Whole-text comparison is the main tool: undo, redo, failed edits and reloading must reproduce
 * the exact text, so a stray change anywhere in the JSON shows up. Placing and deleting also have
 * to keep the reference lists in the level's manager component in step with the elements.
 */
#include "editor/level_document.h"
#include "editor/solver_run.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using editor::ElementKind;
using editor::Json;
using editor::LevelDocument;

namespace {

// A level with a cup, a source and a pin, as an author would start one.
LevelDocument Sample() {
  // A generated name is the last part of the prefab path plus a number, giving ContainerGreen1,
  // SourceGreen1 and Pin1. The tests below rely on these names and on the cup already having one
  // component override.
  LevelDocument doc = LevelDocument::Empty(90);
  doc.Place("Prefabs/ContainerGreen", ElementKind::Cup, 0, -5);
  doc.Place("Prefabs/SourceGreen", ElementKind::Source, 0, 5);
  doc.Place("Prefabs/Pin", ElementKind::Pin, 1, 2);
  doc.SetField("ContainerGreen1", "Water_holder", "_Color", "Green");
  return doc;
}

// The manager is the first component of the level's root; its _water_Holder list refers to cups
// and its _waterManager list to sources.
const Json& Manager(const LevelDocument& doc) { return doc.json()["components"][0]; }

// One edit: apply reports whether it took effect, and check inspects the document right after it.
// PrintTo makes a failing test show the description instead of the raw bytes of the struct.
struct OperationCase {
  const char* what;
  std::function<bool(LevelDocument&)> apply;
  std::function<void(const LevelDocument&)> check;
  friend void PrintTo(const OperationCase& c, std::ostream* out) { *out << c.what; }
};

class Operations : public testing::TestWithParam<OperationCase> {};

// Runs one edit through its whole history. The check runs once, after the edit; the redone state
// is covered by comparing its text with the text that was checked.
TEST_P(Operations, ChangeUndoAndRedo) {
  LevelDocument doc = Sample();
  const std::string before = doc.Text();
  ASSERT_TRUE(GetParam().apply(doc));
  GetParam().check(doc);
  const std::string after = doc.Text();
  // Without this, an edit that reports success but changes nothing would pass the undo and redo
  // comparisons trivially.
  EXPECT_NE(after, before);
  EXPECT_TRUE(doc.dirty());
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(doc.Text(), before);
  EXPECT_TRUE(doc.CanRedo());
  ASSERT_TRUE(doc.Redo());
  EXPECT_EQ(doc.Text(), after);
  EXPECT_FALSE(doc.CanRedo());
}

// Tests are named by index because the descriptions contain spaces, which GoogleTest names may
// not. Inserting a case in the middle therefore renames the ones after it. In the rotate case, 375
// degrees is stored as 375 - 360 = 15.
INSTANTIATE_TEST_SUITE_P(
    Editor, Operations,
    testing::Values(
        OperationCase{"place a pin under the pin manager",
                      [](LevelDocument& d) { return d.Place("Prefabs/Pin", ElementKind::Pin, -2, 3) == "Pin2"; },
                      [](const LevelDocument& d) {
                        EXPECT_EQ(d.json()["children"][0]["name"], "Pins");
                        // Index 1, since the sample's Pin1 already sits first in the Pins group.
                        EXPECT_EQ(d.json()["children"][0]["children"][1]["name"], "Pin2");
                        EXPECT_FLOAT_EQ(d.PositionX("Pin2"), -2);
                      }},
        OperationCase{"place a cup lists it with the level",
                      [](LevelDocument& d) { return d.Place("Prefabs/Container", ElementKind::Cup, 3, -5) == "Container1"; },
                      [](const LevelDocument& d) {
                        EXPECT_EQ(Manager(d)["_water_Holder"].size(), 2u);
                        // The number counts per prefab name: the sample's ContainerGreen1 does not
                        // push this cup to Container2, though both share the list.
                        EXPECT_EQ(Manager(d)["_water_Holder"][1]["ref"], "Container1");
                      }},
        OperationCase{"move", [](LevelDocument& d) { return d.Move("Pin1", 4.5f, -1.25f); },
                      [](const LevelDocument& d) {
                        EXPECT_FLOAT_EQ(d.PositionX("Pin1"), 4.5f);
                        EXPECT_FLOAT_EQ(d.PositionY("Pin1"), -1.25f);
                      }},
        OperationCase{"rotate wraps to a half turn either way", [](LevelDocument& d) { return d.Rotate("Pin1", 375); },
                      [](const LevelDocument& d) { EXPECT_FLOAT_EQ(d.Rotation("Pin1"), 15); }},
        OperationCase{"scale", [](LevelDocument& d) { return d.Scale("ContainerGreen1", 1.5f, 0.5f); },
                      [](const LevelDocument& d) {
                        EXPECT_FLOAT_EQ(d.ScaleX("ContainerGreen1"), 1.5f);
                        EXPECT_FLOAT_EQ(d.ScaleY("ContainerGreen1"), 0.5f);
                      }},
        OperationCase{"delete a source drops its listing", [](LevelDocument& d) { return d.Delete("SourceGreen1"); },
                      [](const LevelDocument& d) {
                        EXPECT_EQ(d.Find("SourceGreen1"), nullptr);
                        // The sample has a single source, so an entry left behind would refer to
                        // an element that no longer exists.
                        EXPECT_TRUE(Manager(d)["_waterManager"].empty());
                        EXPECT_EQ(d.Elements().size(), 2u);
                      }},
        OperationCase{"delete a pin", [](LevelDocument& d) { return d.Delete("Pin1"); },
                      [](const LevelDocument& d) { EXPECT_EQ(d.Find("Pin1"), nullptr); }},
        OperationCase{"field edit adds the component override",
                      [](LevelDocument& d) { return d.SetField("Pin1", "Pull_trigger_point", "IsClose", false); },
                      [](const LevelDocument& d) { EXPECT_EQ(d.FieldOf("Pin1", "Pull_trigger_point", "IsClose"), false); }},
        OperationCase{"field edit changes an existing override",
                      [](LevelDocument& d) { return d.SetField("ContainerGreen1", "Water_holder", "_Color", "Blue"); },
                      [](const LevelDocument& d) {
                        EXPECT_EQ(d.FieldOf("ContainerGreen1", "Water_holder", "_Color"), "Blue");
                        // The sample already overrides this component, so the edit must change
                        // that entry in place; appending another would make the size 2.
                        EXPECT_EQ(d.Find("ContainerGreen1")->at("components").size(), 1u);
                      }}),
    [](const testing::TestParamInfo<OperationCase>& info) { return "case" + std::to_string(info.index); });

TEST(EditorDocument, MissingElementChangesNothing) {
  LevelDocument doc = Sample();
  const std::string before = doc.Text();
  // An unknown name makes each operation return false, and the text comparison below shows that
  // nothing was half applied.
  EXPECT_FALSE(doc.Move("Nope", 1, 1));
  EXPECT_FALSE(doc.Rotate("Nope", 15));
  EXPECT_FALSE(doc.Scale("Nope", 2, 2));
  EXPECT_FALSE(doc.Delete("Nope"));
  EXPECT_FALSE(doc.SetField("Nope", "A", "b", 1));
  EXPECT_EQ(doc.Text(), before);
  EXPECT_EQ(doc.CanUndo(), true);  // the sample's own placements
}

TEST(EditorDocument, UndoAllTheWayIsTheEmptyLevelAndANewChangeClearsRedo) {
  LevelDocument doc = Sample();
  // Built with the same argument as the sample, so the two texts can match once the sample's edits
  // are undone.
  const std::string empty = LevelDocument::Empty(90).Text();
  // Undo returns false once no step is left, which ends the loop.
  while (doc.Undo()) {
  }
  EXPECT_EQ(doc.Text(), empty);
  EXPECT_FALSE(doc.dirty());
  // Redoing one of the sample's four edits leaves three still redoable. The new placement must
  // discard them, as they no longer follow from the current state.
  doc.Redo();
  doc.Place("Prefabs/Fire", ElementKind::Part, 0, 0);
  EXPECT_FALSE(doc.CanRedo());
}

TEST(EditorDocument, SaveAndReloadGiveTheSameLevel) {
  LevelDocument doc = Sample();
  doc.Rotate("Pin1", 45);
  // A nested array, so that the round trip covers more than plain numbers and strings.
  doc.SetField("Pin1", "PathCreator", "_List_Points", Json::array({{0, 0, 0}, {10, 0, 0}}));
  const std::string saved = doc.Text();
  std::string why;
  auto reloaded = LevelDocument::Parse(saved, &why);
  ASSERT_TRUE(reloaded) << why;
  // Loading and saving again must give identical text, so opening a level and saving it unchanged
  // alters nothing.
  EXPECT_EQ(reloaded->Text(), saved);
  EXPECT_EQ(reloaded->Elements(), doc.Elements());
  EXPECT_FALSE(reloaded->dirty());
}

TEST(EditorDocument, BadTextIsRefused) {
  // In turn: no text, a root that is not an object, children of the wrong type, and malformed
  // JSON. The reason string is new for each text, so a message from an earlier one cannot satisfy
  // the check.
  for (const char* text : {"", "[1, 2]", "{\"children\": 3}", "{nope"}) {
    std::string why;
    EXPECT_FALSE(LevelDocument::Parse(text, &why)) << text;
    EXPECT_FALSE(why.empty()) << text;
  }
}

TEST(EditorDocument, SnapSteps) {
  // Values go to the nearest multiple of the step, the same way on both sides of zero: 22 / 15 is
  // 1.47 and gives 15, while 23 / 15 is 1.53 and gives 30. A step of 0 turns snapping off and
  // returns the value as it is.
  struct Case {
    float value, step, snapped;
  } cases[] = {{0.13f, 0.25f, 0.25f}, {-0.13f, 0.25f, -0.25f}, {0.12f, 0.25f, 0}, {22, 15, 15}, {23, 15, 30}, {1.234f, 0, 1.234f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(editor::Snap::To(c.value, c.step), c.snapped) << c.value << " by " << c.step;
}

}  // namespace

namespace {

// The level header, the per-length counts and any solution after the first are dropped, while a
// FAIL line is kept. Output with no recognised line becomes a single message that carries the raw
// text, trailing newline included, so a solver that could not start still shows why.
TEST(EditorSolver, SummaryKeepsTheThoughtlessPlaysTheCountAndTheFirstSolution) {
  struct Case {
    const char* output;
    std::vector<std::string> shown;
  } cases[] = {
      {"level 1: 2 pins, 2 actions\nevery pin at once: LOSE\npins in list order, 1.5s apart: WIN\nlength 1: 4 of 4 plays, 2 win\n"
       "4 plays searched, 2 solutions\nsolution (won at 3.83s): tap Pin1\nsolution (won at 4.1s): tap Pin2\n",
       {"every pin at once: LOSE", "pins in list order, 1.5s apart: WIN", "4 plays searched, 2 solutions",
        "solution (won at 3.83s): tap Pin1"}},
      {"every pin at once: WIN\npins in list order, 1.5s apart: WIN\n150 plays searched, 0 solutions\nFAIL: the level needs no thought\n",
       {"every pin at once: WIN", "pins in list order, 1.5s apart: WIN", "150 plays searched, 0 solutions",
        "FAIL: the level needs no thought"}},
      {"", {"the solver printed no result"}},
      {"sh: 1: sluice_solve_level: not found\n", {"the solver printed no result: sh: 1: sluice_solve_level: not found\n"}},
  };
  // Whole lists are compared, so an extra line or a different order fails too.
  for (const Case& c : cases) EXPECT_EQ(editor::SolverSummary(c.output), c.shown) << c.output;
}

}  // namespace
