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

// A level played before it is saved, then saved: the override serves in place of the file (even one that
// does not exist yet), and Forget makes the next load and the next instance read the rewritten file, not the
// JSON or the expanded template cached from before.
TEST_F(ContentTest, OverrideAndForget) {
  WriteContent("Level/Level1", {{"name", "OnDisk"}});
  sluice::Content& content = engine().content();
  ASSERT_EQ(engine().Instantiate("Level/Level1")->name, "OnDisk");

  content.Override("Level/Level1", {{"name", "Edited"}});
  content.Override("Level/Level2", {{"name", "New"}});
  EXPECT_TRUE(content.Exists("Level/Level2"));
  EXPECT_EQ(engine().Instantiate("Level/Level1")->name, "Edited");
  EXPECT_EQ(engine().Instantiate("Level/Level2")->name, "New");

  WriteContent("Level/Level1", {{"name", "Saved"}});
  for (const char* path : {"Level/Level1", "Level/Level2"}) content.Forget(path);
  EXPECT_FALSE(content.Exists("Level/Level2"));
  EXPECT_EQ(engine().Instantiate("Level/Level1")->name, "Saved");
  EXPECT_EQ((*content.LoadJson("Level/Level1"))["name"], "Saved");
}

}  // namespace
