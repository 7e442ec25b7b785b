/*
 * Drives the game's director from boot through stage choice, scene loads, level lists and
 * analytics start-up. Most tests boot the Start scene and then change the director's catalogue,
 * level list or player progress in memory before calling it. Stage choice picks a catalogue entry,
 * whose index is a position in the level list and not a level number. Tests of the level list
 * build a fresh engine over a temporary content folder, and refusals are checked through the
 * recent log. Analytics checks run on a worker thread, so those tests wait for it explicitly.
 */
#include <algorithm>
#include <fstream>
#include <future>
#include <limits>
#include <optional>
#include <set>

#include "core/user_profile_controller.h"
#include "engine/anim/animator.h"
#include "engine/scene/content.h"
#include "flow/analytics_service.h"
#include "flow/campaign_order.h"
#include "flow/data_manager.h"
#include "flow/loading_panel.h"
#include "game_fixture.h"
#include "screens/ui_test_level.h"
#include "ui/ui_canvas_controller.h"

namespace {

class DirectorTest : public GameFixture {
 protected:
  // Uses EXPECT because GoogleTest's ASSERT macros need a function returning void. The reference
  // stays valid only while the director lives.
  DataManager& Boot() {
    EXPECT_TRUE(engine().LoadScene("Start"));
    Frames(2);
    return *DataManager::instance;
  }
  // Looks through the recent lines for a part of the text, so a test clears the log first when
  // older lines could match.
  static bool LogHas(const std::string& part) {
    const auto& log = sluice::RecentLogLines();
    return std::any_of(log.begin(), log.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; });
  }
  // Sizes the catalogue with default stages, then lets Test() fill in their types and level
  // indices.
  void Catalogue(DataManager& d, int stages) {
    d.dataShop.listDataStage.assign(stages, StageData{});
    d.dataShop.Test();
  }
};

TEST_F(DirectorTest, StageChoiceFollowsProgressThenDrawsAtRandom) {
  DataManager& d = Boot();
  Catalogue(d, 10);
  auto& player = d.userProfile->dataPlayer;
  EXPECT_EQ(d.GetLevelToPlay(), 0);
  d.GoNextLevelLogic();
  EXPECT_EQ(player.lastLevelReached, 1);
  EXPECT_EQ(player.currentLevel, 1);
  EXPECT_EQ(d.GetLevelToPlay(), 1);
  // Finishing the last of ten stages moves progress to 10, one past the end. From then on progress
  // stands still and currentLevel is drawn from 0 to 9.
  player.lastLevelReached = 9;
  d.GoNextLevelLogic();
  EXPECT_EQ(player.lastLevelReached, 10);
  EXPECT_GE(player.currentLevel, 0);
  EXPECT_LT(player.currentLevel, 10);
  EXPECT_EQ(d.GetLevelToPlay(), player.currentLevel);
  std::set<int> drawn;
  for (int i = 0; i < 40; ++i) {
    d.GoNextLevelLogic();
    drawn.insert(player.currentLevel);
    EXPECT_EQ(player.lastLevelReached, 10);
  }
  // Forty draws from ten stages should give well over three different ones; a stuck choice would
  // give one.
  EXPECT_GT(drawn.size(), 3u);
}

TEST_F(DirectorTest, CatalogueLayoutContentPathsAndMiniGameStages) {
  DataManager& d = Boot();
  Catalogue(d, 12);
  EXPECT_EQ(d.dataShop.listDataStage[4].stageType, StageData::StageType::Ball_Blast);
  EXPECT_EQ(d.dataShop.listDataStage[9].indexLevelToLoad, 1);
  // Stages 4 and 9 are mini-game stages with a count of their own, so stage 9 has index 1 and
  // stage 11 gets level index 11 - 2 = 9.
  EXPECT_EQ(d.dataShop.listDataStage[11].indexLevelToLoad, 9);
  d.Levels = {1, 3, 12, 15};
  d.dataShop.listDataStage[0] = {StageData::StageType::Tugline, 2};
  // Index 2 is the third entry of Levels, which is 12, hence Level12.
  EXPECT_EQ(d.GetLevelContentName(), "Level/Level12");
  d.userProfile->dataPlayer.lastLevelReached = 9;
  d.LoadLevelWithIndex();
  Frames(40);
  EXPECT_EQ(engine().sceneName(), "GamePlay_BallBlast");
  EXPECT_EQ(d.sceneRequest().firstLayer, UICanvasKey::INGAME);
  EXPECT_EQ(d.IndexLevelBallBlast(), 1);
  // Replaces the hand-set list with the one read from the content, which must match the campaign
  // order.
  d.InitAllLevel();
  EXPECT_FALSE(d.Levels.empty());
  EXPECT_EQ(d.Levels, ReadCampaignOrder(engine().content()).levels);
}

// A stage whose level index is far past the levels (the largest int, whose successor overflows): the
// director refuses to open it and the level chooser offers it with no pick, both with a log line; a
// mini-game stage's index is the mini-game's to check, so the chooser shows it as it is.
// A catalogue number too large for 32 bits must not wrap onto a real level (4294967296 would read as 0).
TEST_F(DirectorTest, CatalogueNumbersThatDoNotFitAreRefused) {
  sluice::ClearRecentLogLines();
  const auto data = DataShopController::FromJson(nlohmann::json::parse(R"({"listDataStage": [
      {"stageType": 0, "indexLevelToLoad": 4294967296}, {"stageType": 0, "indexLevelToLoad": -4294967296},
      {"stageType": 0, "indexLevelToLoad": 7}, {"stageType": 0}]})"), "test");
  ASSERT_EQ(data.listDataStage.size(), 4u);
  // Both numbers are multiples of 2^32, whose low 32 bits are zero, so a plain narrowing would
  // give 0. They become -1, while a missing field does read as 0.
  EXPECT_EQ(data.listDataStage[0].indexLevelToLoad, -1);
  EXPECT_EQ(data.listDataStage[1].indexLevelToLoad, -1);
  EXPECT_EQ(data.listDataStage[2].indexLevelToLoad, 7);
  EXPECT_EQ(data.listDataStage[3].indexLevelToLoad, 0);
  EXPECT_TRUE(LogHas("'indexLevelToLoad' 4294967296 does not fit 32 bits"));
}

TEST_F(DirectorTest, AStageNamingNoLevelIsRefusedWhereverItsIndexIsRead) {
  DataManager& d = Boot();
  Frames(60);
  ASSERT_EQ(engine().sceneName(), "Lobby");
  // The largest int also catches a bounds check that adds one before comparing, since that sum
  // would overflow.
  d.dataShop.listDataStage[0] = {StageData::StageType::Tugline, std::numeric_limits<int32_t>::max()};
  d.dataShop.listDataStage[4] = {StageData::StageType::Ball_Blast, std::numeric_limits<int32_t>::max()};
  sluice::ClearRecentLogLines();
  d.LoadLevelWithIndex();
  Frames(60);
  EXPECT_EQ(engine().sceneName(), "Lobby");
  EXPECT_TRUE(LogHas("director: stage 0 names level index 2147483647, which Levels does not have"));

  ASSERT_NE(UICanvasController::Instance(), nullptr);
  UICanvasController::Instance()->ShowLayer(UICanvasKey::TEST_LEVEL);
  Frames(30);
  // Returns "missing" when the cell, its label or the text is absent, so a failed lookup fails the
  // comparison instead of crashing.
  auto kind = [&](const char* stage) {
    sluice::GameObject* cell = engine().Find(stage);
    sluice::GameObject* label = cell ? sluice::FindByPath(cell, "Kind") : nullptr;
    return label && label->GetComponent<sluice::UIText>() ? label->GetComponent<sluice::UIText>()->text : "missing";
  };
  EXPECT_EQ(kind("Stage1"), "?");
  // The chooser shows the index plus one, worked out in more than 32 bits: 2147483647 becomes
  // 2147483648.
  EXPECT_EQ(kind("Stage5"), "Blast 2147483648");
  EXPECT_EQ(kind("Stage2"), "Pins 2");
  ASSERT_NE(engine().Find("Stage1"), nullptr);
  EXPECT_FALSE(engine().Find("Stage1")->GetComponent<sluice::UIButton>()->interactable);
  auto* chooser = engine().FindObjectsOfType<UI_TestLevel>().at(0);
  d.userProfile->dataPlayer.lastLevelReached = 3;
  sluice::ClearRecentLogLines();
  // Calls the chooser directly, past the disabled button, to show that the pick itself is refused
  // and leaves progress at 3.
  chooser->PickStage(0);
  Frames(60);
  EXPECT_EQ(d.userProfile->dataPlayer.lastLevelReached, 3);
  EXPECT_EQ(engine().sceneName(), "Lobby");
  EXPECT_TRUE(LogHas("level chooser: stage 0 names no level it can open"));
}

TEST_F(DirectorTest, ASecondLoadWithinHalfASecondReplacesTheFirst) {
  DataManager& d = Boot();
  sluice::Animator* anim = d.loadingPanel->anim;
  ASSERT_NE(anim, nullptr);
  d.LoadLevel("GamePlay_BallBlast", UICanvasKey::INGAME);
  // Ten frames are a sixth of a second, so the second request arrives while the first is still
  // waiting behind the fade.
  Frames(10);
  d.LoadLevel("GamePlay_Tugline");
  Frames(60);
  EXPECT_EQ(engine().sceneName(), "GamePlay_Tugline");
  // Both requests start a fade-in, but a single fade-out shows that only one load was carried
  // through.
  EXPECT_EQ(anim->firedTriggers(), (std::vector<std::string>{"FadeIn", "FadeIn", "FadeOut"}));
  Frames(60);
  EXPECT_FALSE(d.loadingPanel->gameObject().activeSelf());  // the fade-out ends by closing the panel
}

TEST_F(DirectorTest, LevelFilesWhoseNumberDoesNotFitAreSkipped) {
  const auto content = dir_ / "content";
  std::filesystem::create_directories(content / "Level");
  // Two numbers do not fit a 32-bit int, 2147483648 by just one. LevelTest has no number at all
  // and is passed over without that log line.
  for (const char* name : {"Level12", "Level3", "Level99999999999", "Level2147483648", "LevelTest"})
    std::ofstream(content / "Level" / (std::string(name) + ".json")) << "{}";
  // The old engine goes before its successor is made, so the two never exist side by side; the new
  // one needs both the engine's and the game's components registered.
  engine_.reset();
  auto registry = std::make_shared<sluice::ComponentRegistry>();
  sluice::RegisterEngineComponents(*registry);
  RegisterGameComponents(*registry);
  engine_ = std::make_unique<sluice::Engine>(content, registry);
  auto* object = Spawn({{"name", "Director"}, {"components", {{{"type", "DataManager"}}}}});
  auto* d = object->GetComponent<DataManager>();
  ASSERT_NE(d, nullptr);
  sluice::ClearRecentLogLines();
  d->InitAllLevel();
  // The order is numeric; sorted by file name, Level12 would come before Level3.
  EXPECT_EQ(d->Levels, (std::vector<int32_t>{3, 12}));
  const auto& log = sluice::RecentLogLines();
  auto skipped = [](const std::string& line) { return line.find("too large for a level") != std::string::npos; };
  EXPECT_EQ(std::count_if(log.begin(), log.end(), skipped), 2);
  Frames(1);
  AnalyticHelper::Service()->WaitForChecks();
}

// The campaign's order arranges the levels; what it names wrongly is logged and skipped, and a level it leaves
// out (one just made in the editor) plays after the listed ones.
TEST_F(DirectorTest, TheCampaignOrderArrangesTheLevels) {
  const auto content = dir_ / "content";
  std::filesystem::create_directories(content / "Level");
  std::filesystem::create_directories(content / "Data");
  for (const char* name : {"Level1", "Level2", "Level3", "Level5"})
    std::ofstream(content / "Level" / (std::string(name) + ".json")) << "{}";
  std::ofstream(content / "Data" / "Campaign.json") << R"({"order": [3, 1, 3, 9, "x", -2]})";
  engine_.reset();
  auto registry = std::make_shared<sluice::ComponentRegistry>();
  sluice::RegisterEngineComponents(*registry);
  RegisterGameComponents(*registry);
  engine_ = std::make_unique<sluice::Engine>(content, registry);
  auto* d = Spawn({{"name", "Director"}, {"components", {{{"type", "DataManager"}}}}})->GetComponent<DataManager>();
  ASSERT_NE(d, nullptr);
  sluice::ClearRecentLogLines();
  d->InitAllLevel();
  // From the order, 3 and 1 are kept; the repeated 3, the absent 9, the text and the negative
  // number are dropped. The unlisted 2 and 5 follow in numeric order.
  EXPECT_EQ(d->Levels, (std::vector<int32_t>{3, 1, 2, 5}));
  for (const char* said : {"order[2] lists Level/Level3 again", "order[3] names Level/Level9, which does not exist",
                           "order[4] is not a level number", "order[5] names Level/Level-2"})
    EXPECT_TRUE(LogHas(said)) << said;
  // Places count from 1, which leaves 0 free to mean that the level is not in the list.
  EXPECT_EQ(CampaignPlace(d->Levels, 3), 1);
  EXPECT_EQ(CampaignPlace(d->Levels, 5), 4);
  EXPECT_EQ(CampaignPlace(d->Levels, 4), 0);
  Frames(1);
  AnalyticHelper::Service()->WaitForChecks();
}

TEST_F(DirectorTest, ASecondDirectorDestroysItselfAndTheProfileIsNotReloaded) {
  DataManager& d = Boot();
  d.userProfile->dataPlayer.diamond = 77;  // only in memory: a reload would lose it
  auto scene = engine().content().LoadJson("scenes/Start");
  // Instantiates the scene's own director entry a second time; the newcomer must go and leave the
  // first instance in place.
  engine().Instantiate((*scene)["objects"][1]);
  Frames(1);
  EXPECT_EQ(DataManager::instance, &d);
  EXPECT_EQ(engine().FindObjectsOfType<DataManager>().size(), 1u);
  EXPECT_EQ(d.userProfile->dataPlayer.diamond, 77);
}

TEST_F(DirectorTest, AnalyticsStartUpRetriesEveryTenSecondsUntilAvailable) {
  AnalyticHelper::SetService(std::make_shared<AnalyticsService>(dir_ / "analytics.jsonl", 3));
  DataManager& d = Boot();
  // Waiting for the worker after every frame makes its result ready for the next one, so the
  // number of checks depends on game time and not on thread timing.
  auto settle = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      Frames(1);
      AnalyticHelper::Service()->WaitForChecks();
    }
  };
  settle(25);
  EXPECT_EQ(AnalyticHelper::Service()->checksStarted(), 3);  // at 0, 10 and 20 s
  EXPECT_FALSE(d.isAnalyticsReady);
  EXPECT_EQ(d.dependencyStatus, 3);
  AnalyticHelper::Service()->SetDependencyStatus(0);
  // The next retry falls at 30 s, inside this stretch from 25 to 35 s; it is the fourth check and
  // the last, as success ends the retries.
  settle(10);
  EXPECT_TRUE(d.isAnalyticsReady);
  settle(30);
  EXPECT_EQ(AnalyticHelper::Service()->checksStarted(), 4);
  AnalyticHelper::LogEvent("LEVEL_12_REPLAYED");
  std::ifstream in(dir_ / "analytics.jsonl");
  // The parser accepts one JSON value and nothing after it, so this also shows that the file holds
  // a single event.
  auto line = nlohmann::json::parse(in);
  EXPECT_EQ(line["event"], "LEVEL_12_REPLAYED");
  EXPECT_TRUE(line["time"].is_number_integer());
}

TEST_F(DirectorTest, ADirectorDestroyedWhileItsAnalyticsCheckRunsIsNeverWrittenByTheWorker) {
  std::promise<void> release;
  std::shared_future<void> gate = release.get_future().share();
  // The check blocks on the gate until the test releases it, which keeps the worker running for as
  // long as the test needs.
  auto service = std::make_shared<AnalyticsService>(dir_ / "analytics.jsonl", 0, [gate](int configured) {
    gate.wait();
    return configured;
  });
  AnalyticHelper::SetService(service);
  DataManager& d = Boot();
  Seconds(25);  // the first check still runs: the retries start no second worker beside it
  EXPECT_EQ(service->checksStarted(), 1);
  EXPECT_FALSE(d.isAnalyticsReady);
  engine().Destroy(&d.gameObject());
  Frames(1);
  EXPECT_EQ(DataManager::instance, nullptr);
  // The gate must open before the wait below, or WaitForChecks would never return.
  release.set_value();
  service->WaitForChecks();
  // The result is kept in the service until someone takes it, so the worker can finish with no
  // director alive.
  EXPECT_EQ(service->TakeCheckResult(), std::optional<int>(0));
  EXPECT_EQ(service->TakeCheckResult(), std::nullopt);  // taken once
  // With the first check finished, a new one may start; the gate is already open, so it does not
  // block.
  EXPECT_TRUE(service->StartDependencyCheck());
}

}  // namespace
