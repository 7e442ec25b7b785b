// Resource paths the file system cannot take are "not found" with a log line, never an exception.
#include "engine/scene/content.h"
#include "engine_fixture.h"

namespace {

using ContentTest = EngineFixture;

bool Logged(const std::string& part) {
  for (const auto& line : sluice::RecentLogLines())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

TEST_F(ContentTest, PathsTheFileSystemRefusesAreNotFound) {
  struct Case {
    const char* what;
    std::string path;
    const char* logged;
  };
  const std::string tooLongForOneName(sluice::Content::kMaxResourcePathLength, 'x');
  const Case cases[] = {
      {"a name longer than the file system allows", tooLongForOneName, "cannot be resolved"},
      {"a path past the length limit", std::string(5000, 'y'), "longer than 256 characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sluice::ClearRecentLogLines();
    sluice::GameObject* object = nullptr;
    EXPECT_NO_THROW(object = engine().Instantiate(c.path));
    EXPECT_EQ(object, nullptr);
    EXPECT_FALSE(engine().content().Exists(c.path));
    EXPECT_TRUE(Logged(c.logged));
    nlohmann::json instance = {{"template", c.path}};
    EXPECT_NO_THROW(object = engine().Instantiate(instance));
    ASSERT_NE(object, nullptr);  // the instance stands, without its missing template
  }
}

}  // namespace
