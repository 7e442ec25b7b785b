// Content numbers that do not fit the field's type are skipped with a log line, never converted.
#include "engine_fixture.h"

namespace {

enum class Mode { A, B, C };

// The defaults differ from every value the cases expect to be accepted, so a successful read
// always shows as a change.
struct Read {
  int whole = 5;
  Mode mode = Mode::A;
  float real = 0.5f;
  sluice::Vec2 point{1, 1};
};

// Asks for all four fields although each case supplies one. The absent ones must keep their
// defaults without a log line, or the accepted cases would fail on the log check.
Read ReadFields(const nlohmann::json& fields) {
  std::vector<std::function<void()>> deferred;
  sluice::FieldReader reader(fields, nullptr, "Test", &deferred);
  Read read;
  reader.Field("whole", read.whole);
  // The names stand in the order of the enum, and a number is taken as an index into it: 2 gives
  // Mode::C.
  reader.Field("mode", read.mode, {"A", "B", "C"});
  reader.Field("real", read.real);
  reader.Field("point", read.point);
  return read;
}

TEST(FieldNumbers, ValuesOutsideTheirTypeAreSkippedWithALogLine) {
  struct Case {
    const char* json;  // one field
    bool read;         // false: the default stays and the log says why
  };
  // The cases sit on both sides of each limit: 2147483647 is the largest int and 2147483648 one
  // too many. 18446744073709551615 would turn into -1 if it were simply cast. A float ends near
  // 3.4e38, so 1e39 does not fit. 7.0 is whole and accepted, 1.5 is not.
  const Case cases[] = {
      {R"({"whole": 7})", true},
      {R"({"whole": 7.0})", true},
      {R"({"whole": 2147483647})", true},
      {R"({"whole": -2147483648})", true},
      {R"({"whole": 1e19})", false},
      {R"({"whole": -1e19})", false},
      {R"({"whole": 2147483648})", false},
      {R"({"whole": 18446744073709551615})", false},
      {R"({"whole": 1.5})", false},
      {R"({"mode": 2})", true},
      {R"({"mode": 1e19})", false},
      {R"({"mode": 9223372036854775807})", false},
      {R"({"real": 2.5})", true},
      {R"({"real": 1e39})", false},
      {R"({"real": -1e300})", false},
      {R"({"point": [2, 3]})", true},
      {R"({"point": [2, 1e300]})", false},
  };
  sluice::SetLogQuiet(true);
  const Read defaults;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    sluice::ClearRecentLogLines();
    const Read read = ReadFields(nlohmann::json::parse(c.json));
    // Compares every field, so a point of which only the good half was stored would count as
    // changed: [2, 1e300] must leave {1, 1} untouched.
    const bool changed = read.whole != defaults.whole || read.mode != defaults.mode || read.real != defaults.real ||
                         !(read.point == defaults.point);
    EXPECT_EQ(changed, c.read);
    EXPECT_EQ(sluice::RecentLogLines().empty(), c.read);
  }
  sluice::SetLogQuiet(false);
}

using PlacementTest = EngineFixture;

TEST_F(PlacementTest, APlacementTooLargeForAFloatKeepsItsDefault) {
  sluice::GameObject* object = engine().Instantiate(
      nlohmann::json::parse(R"({"name": "Far", "position": [1e39, 2], "scale": 1e300, "rotation": 1e39})"));
  ASSERT_NE(object, nullptr);
  // Unlike a point field, a position is checked number by number: x keeps its default 0 while the
  // valid 2 is still used for y.
  EXPECT_EQ(object->transform().localPosition, (sluice::Vec3{0, 2, 0}));
  EXPECT_EQ(object->transform().localScale, (sluice::Vec3{1, 1, 1}));
  EXPECT_EQ(object->transform().localEulerAngles, (sluice::Vec3{0, 0, 0}));
  ASSERT_FALSE(sluice::RecentLogLines().empty());
  EXPECT_NE(sluice::RecentLogLines().back().find("too large for a float"), std::string::npos);
}

}  // namespace
