// Which theme a level wears, and what wearing it changes.
#include <fstream>

#include "engine/render/camera.h"
#include "engine/render/shape_renderer.h"
#include "engine/scene/content.h"
#include "game_fixture.h"
#include "puzzle/pipe_ground_color_change.h"
#include "puzzle/theme.h"

namespace {

bool LogHas(const std::string& part) {
  const auto& log = sluice::RecentLogLines();
  return std::any_of(log.begin(), log.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

class ThemeChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("sluice-theme-test-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    for (const char* name : {"Sand", "Rock", "Ice"})
      Write(std::string("Themes/") + name, R"({"name": "T", "components": [{"type": "ThemeLook"}]})");
    Write("Themes/Plain", R"({"name": "Plain", "components": [{"type": "ShapeRenderer"}]})");
    Write("Themes/Broken", "{ not json");
    sluice::SetLogQuiet(true);
  }
  void TearDown() override {
    sluice::SetLogQuiet(false);
    std::filesystem::remove_all(root_);
  }
  void Write(const std::string& resource, const std::string& text) {
    const auto file = root_ / (resource + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  std::filesystem::path root_;
};

// By place (here a level the campaign does not list, so its number stands in): ten levels a theme, wrapping
// past the last; a level's own field names another, and a bad one is logged and the place's theme worn.
TEST_F(ThemeChoiceTest, ByPlaceAndByTheLevelsOwnField) {
  const std::vector<std::string> rotation = {"Sand", "Rock", "Ice"};
  struct Case {
    std::string level;  // resource path
    std::string field;  // the level's `theme` as JSON, or empty for none
    std::string expected;
    bool logged;
  } cases[] = {
      {"Level/Level1", "", "Sand", false},
      {"Level/Level10", "", "Sand", false},
      {"Level/Level11", "", "Rock", false},
      {"Level/Level20", "", "Rock", false},
      {"Level/Level21", "", "Ice", false},
      {"Level/Level31", "", "Sand", false},   // past the last theme, the first again
      {"Level/Level45", "", "Rock", false},
      {"Level/Level0", "", "Sand", false},
      {"Level/LevelTest", "", "Sand", false},  // not numbered: the first
      {"Level/Level2", R"("Ice")", "Ice", false},
      {"Level/Level12", R"("Sand")", "Sand", false},
      {"Level/Level3", R"("Lava")", "Sand", true},           // no such theme
      {"Level/Level13", R"("Plain")", "Rock", true},         // a template, not a theme
      {"Level/Level4", R"("Broken")", "Sand", true},         // not JSON
      {"Level/Level14", R"("../Themes/Ice")", "Rock", true},  // a path, not a name
      {"Level/Level5", R"("")", "Sand", true},
      {"Level/Level15", "7", "Rock", true},
      {"Level/Level6", "null", "Sand", true},
  };
  for (const Case& c : cases) {
    const std::string fields = c.field.empty() ? "" : R"(, "theme": )" + c.field;
    Write(c.level, R"({"name": "L")" + fields + "}");
    sluice::Content content(root_);
    sluice::ClearRecentLogLines();
    EXPECT_EQ(ChooseTheme(content, rotation, c.level, 0), c.expected) << c.level << " " << c.field;
    EXPECT_EQ(LogHas("theme: " + c.level), c.logged) << c.level << " " << c.field;
  }
}

TEST_F(ThemeChoiceTest, ARotationThatNamesNoThemeKeepsTheScenesLook) {
  Write("Level/Level1", R"({"name": "L"})");
  sluice::Content content(root_);
  for (const std::vector<std::string>& rotation : {std::vector<std::string>{}, std::vector<std::string>{"Gone"}}) {
    sluice::ClearRecentLogLines();
    EXPECT_EQ(ChooseTheme(content, rotation, "Level/Level1", 0), "");
    EXPECT_TRUE(LogHas("scene keeps its own look"));
  }
}

// A level played as the campaign's 12th wears the second theme whatever its file's number.
TEST_F(ThemeChoiceTest, ThePlaceInTheCampaignOutranksTheNumber) {
  const std::vector<std::string> rotation = {"Sand", "Rock", "Ice"};
  Write("Level/Level25", R"({"name": "L"})");
  sluice::Content content(root_);
  EXPECT_EQ(ChooseTheme(content, rotation, "Level/Level25", 12), "Rock");
  EXPECT_EQ(ChooseTheme(content, rotation, "Level/Level25", 1), "Sand");
  EXPECT_EQ(ChooseTheme(content, rotation, "Level/Level25", 0), "Ice");  // unlisted: its number, 25, stands in
}

TEST(LevelNumberOf, ReadsOnlyALevelsNumber) {
  const std::pair<const char*, int> cases[] = {
      {"Level/Level1", 1}, {"Level/Level48", 48}, {"Level/Level", -1},        {"Level/Level4a", -1},
      {"Level/Level-4", -1}, {"Prefabs/Level3", -1}, {"Level/Level99999999999", -1},
  };
  for (const auto& [path, number] : cases) EXPECT_EQ(LevelNumberOf(path), number) << path;
}

class ThemeDressTest : public GameFixture {};

// A level dressed by the shipped rotation takes its theme's sky, ground and wall colours and gets the backdrop;
// its colliders are not touched.
TEST_F(ThemeDressTest, TheLevelTakesItsThemesLook) {
  Spawn(nlohmann::json::parse(R"({"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]})"));
  auto* dresser = Spawn(nlohmann::json::parse(
      R"({"name": "Backdrop", "components": [{"type": "LevelTheme", "themes": ["Meadow", "Beach"]}]})"));
  engine().Instantiate("Prefabs/GroundSlab");
  engine().Instantiate("Prefabs/WallPin");
  auto* theme = dresser->GetComponent<LevelTheme>();
  theme->Dress("Level/Level11", 11);
  EXPECT_EQ(theme->current(), "Beach");

  sluice::GameObject* backdrop = engine().Find("Beach");
  ASSERT_NE(backdrop, nullptr);
  const ThemeLook* look = backdrop->GetComponent<ThemeLook>();
  ASSERT_NE(look, nullptr);
  EXPECT_FALSE(backdrop->transform().children().empty());
  const sluice::Camera* camera = engine().mainCamera();
  EXPECT_EQ(camera->backgroundColor, look->skyTop);
  EXPECT_TRUE(camera->backgroundGradient);
  EXPECT_EQ(camera->backgroundColorBottom, look->skyBottom);
  const auto* ground = engine().FindObjectOfType<PipeGroundColorChange>()->sprShapeRender;
  EXPECT_EQ(ground->color, look->groundColor);
  EXPECT_EQ(ground->colorBottom, look->groundColorBottom);
  EXPECT_EQ(ground->outlineColor, look->groundOutline);
  const auto* wall = engine().Find("WallPin")->GetComponent<sluice::ShapeRenderer>();
  EXPECT_EQ(wall->color, look->wallColor);
  EXPECT_EQ(wall->outlineColor, look->wallOutline);
}

}  // namespace
