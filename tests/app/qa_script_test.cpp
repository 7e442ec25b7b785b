// The QA script's expect values: a quoted string keeps every character it holds, a '#' inside it included.
#include <gtest/gtest.h>

#include "qa_script.h"

namespace {

TEST(QaScriptTest, AnExpectValueKeepsItsSpacesAndHashesAsWritten) {
  struct Case {
    const char* line;
    nlohmann::json value;
  };
  const Case cases[] = {
      {R"(expect ui.texts.Version == "Sluice  v0.6.0")", "Sluice  v0.6.0"},
      {R"(expect a == "#1" # a comment)", "#1"},
      {R"(expect a == "say \"#\" twice")", "say \"#\" twice"},
      {"expect a == plain  words", "plain  words"},
      {"expect a == 12 # twelve", 12},
      {"expect a\t==\t[1,  2]\t", nlohmann::json::array({1, 2})},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto commands = ParseQaScript(c.line, &error);
    ASSERT_TRUE(commands) << c.line << ": " << error;
    ASSERT_EQ(commands->size(), 1u) << c.line;
    EXPECT_EQ(commands->front().value, c.value) << c.line;
  }
}

}  // namespace
