/*
 * Starts the game's lasting services, picks the stage to play and moves between scenes. Awake
 * loads the catalogue, publishes the services and subscribes to decided levels; OnDestroy undoes
 * the last two. A stage leads through its `indexLevelToLoad` to an entry of `Levels`, or for
 * Ball_Blast straight to a mini-game level. Scene loads write `request_`, which is published
 * through GameServices, and the fading load runs as one coroutine that a newer load replaces. For
 * analytics, a coroutine asks for the check and Update collects the answer.
 */
#include "flow/data_manager.h"

#include "ads/ad_manager.h"
#include "core/event_manager.h"
#include "core/user_profile_controller.h"
#include "core/yielders.h"
#include "engine/base/app_config.h"
#include "engine/scene/content.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "flow/analytic_helper.h"
#include "flow/campaign_order.h"
#include "flow/analytics_service.h"
#include "flow/ledger.h"
#include "flow/loading_panel.h"
#include "sound/audio_assistant.h"
#include "ui/ui_canvas_controller.h"

using sluice::Engine;
using sluice::LogWarning;

void DataManager::Awake() {
  // A second director removes itself before it publishes or subscribes; the matching test in
  // OnDestroy keeps it from withdrawing the first one's services.
  if (instance && instance != this) {
    engine().Destroy(&gameObject());
    return;
  }
  instance = this;
  engine().DontDestroyOnLoad(&gameObject());
  if (auto json = engine().content().LoadJson(dataShopPath_)) dataShop = DataShopController::FromJson(*json, dataShopPath_);
  else LogWarning("director: no shop data at '" + dataShopPath_ + "'");
  if (auto json = engine().content().LoadJson(dataResourcePath_)) {
    sluice::FieldReader reader(*json, &gameObject(), dataResourcePath_, nullptr);
    reader.Field("colorPipeGround", dataResource.colorPipeGround);
  }
  userProfile = GetComponent<UserProfileController>();
  eventManager = GetComponent<EventManager>();
  audioAssistant = GetComponent<AudioAssistant>();
  adManager = GetComponent<AdManager>();
  // Publishing precedes the profile's Init, which is handed the current services. The catalogue,
  // resource and request pointers lead into this object, so they must be withdrawn when it is
  // destroyed.
  GameServices::Publish({this, userProfile, eventManager, adManager, audioAssistant, &dataShop, &dataResource, &request_});
  if (userProfile) userProfile->Init(GameServices::Current());
  if (auto* panel = loadingPanel.Get()) panel->Init();
  if (audioAssistant) audioAssistant->InitConstant();
  if (!AnalyticHelper::Service()) {
    const auto file = sluice::AppConfig::dataDir.empty() ? std::filesystem::path() : sluice::AppConfig::dataDir / "analytics.jsonl";
    AnalyticHelper::SetService(std::make_shared<AnalyticsService>(file, sluice::AppConfig::analyticsDependencyStatus));
  }
  decidedSubscription_ = LevelResult::Decided().Add([this](GameOverState state) { SettleLevel(state); });
  StartCoroutine(I_InitAnalytics());
}

void DataManager::OnDestroy() {
  if (instance != this) return;
  LevelResult::Decided().Remove(decidedSubscription_);
  GameServices::Withdraw();
  instance = nullptr;
}

void DataManager::SettleLevel(GameOverState state) {
  if (loadingScene_) {
    sluice::LogInfo("director: the level ended while its scene was being left; no result");
    return;
  }
  // The win is paid before Settled is invoked, so its listeners find the gems and the stage
  // already updated. The stage is read before PayLevelWin steps it, so the stars go to the stage
  // just played.
  if (state == GameOverState::WIN)
    Ledger::PayLevelWin(GameServices::Current(), userProfile ? GetLevelToPlay() : -1, LevelResult::LastScore().stars);
  LevelResult::Settled().Invoke(state);
}

int DataManager::GetLevelToPlay() const {
  const DataPlayer& d = userProfile->dataPlayer;
  // With 10 stages, a lastLevelReached of 4 gives 4; at 10 the catalogue is finished and
  // currentLevel, which the stage step then draws at random, decides. An empty catalogue can still
  // yield 0, which is no valid index, so callers test the range.
  if (d.lastLevelReached < amountLevel()) return d.lastLevelReached;
  if (d.currentLevel < 0 || d.currentLevel >= amountLevel()) {
    // A stored stage beyond the catalogue (it may have shrunk since): start over at the first stage.
    LogWarning("director: current level " + std::to_string(d.currentLevel) + " is outside the catalogue; playing stage 0");
    return 0;
  }
  return d.currentLevel;
}

std::string DataManager::GetLevelContentName() const { return LevelContentName(GetLevelToPlay()); }

std::string DataManager::LevelContentName(int stage) const {
  if (stage < 0 || stage >= amountLevel()) return "";
  // The lookup takes two steps: a stage with index 0 and `Levels` {7, 3} gives "Level/Level7".
  // Reordering `Levels` therefore changes which level a stage opens.
  const int index = dataShop.listDataStage[stage].indexLevelToLoad;
  if (index < 0 || index >= static_cast<int>(Levels.size())) {
    LogWarning("director: stage " + std::to_string(stage) + " names level index " + std::to_string(index) +
               ", which Levels does not have");
    return "";
  }
  return "Level/Level" + std::to_string(Levels[index]);
}

int DataManager::IndexLevelBallBlast() const {
  const int stage = GetLevelToPlay();
  return stage >= 0 && stage < amountLevel() ? dataShop.listDataStage[stage].indexLevelToLoad : 0;
}

void DataManager::LoadLevel(const std::string& name, UICanvasKey firstScreen) {
  // Replaces the whole request, so a level content or mini-game level set for the last scene does
  // not carry over.
  request_ = {.scene = name, .firstLayer = firstScreen};
  LoadLevel(name);
}

void DataManager::LoadLevel(const std::string& name) {
  request_.scene = name;
  if (coLoadScene) StopCoroutine(coLoadScene);
  coLoadScene = StartCoroutine(LoadSceneRoutine(name));
}

// `name` is taken by value because the coroutine can outlive the caller's string.
sluice::Routine DataManager::LoadSceneRoutine(std::string name) {
  loadingScene_ = true;
  // A load from a paused scene (the level chooser over the pause menu) would wait on frozen time for good:
  // the menu goes, and its freeze with it. A full-screen ad's freeze stays; the load waits for the ad.
  if (UICanvasController* stack = UICanvasController::Instance()) stack->HideLayer(UICanvasKey::PAUSE_MENU);
  if (auto* panel = loadingPanel.Get()) panel->FadeIn();
  // Gives the panel time to cover the scene: 0.5 seconds outlasts its default fade of 0.35, but a
  // `fadeSeconds` above 0.5 would let the load start before the fade ends.
  co_await Yielders::Get(0.5f);
  auto load = engine().LoadSceneAsync(name);
  while (!load->isDone) co_await sluice::NextFrame{};
  loadingScene_ = false;
  if (auto* panel = loadingPanel.Get()) panel->FadeOut();
}

void DataManager::LoadLevelWithIndex() {
  const int stage = GetLevelToPlay();
  if (stage < 0 || stage >= amountLevel()) return;
  switch (dataShop.listDataStage[stage].stageType) {
    case StageData::StageType::Tugline:
      if (LevelContentName(stage).empty()) return;  // refused: it would open an empty scene
      LoadLevel("GamePlay_Tugline", UICanvasKey::INGAME);
      break;
    case StageData::StageType::Ball_Blast:
      LoadLevel("GamePlay_BallBlast", UICanvasKey::INGAME);
      // Set after LoadLevel, which resets the request; the routine's half-second wait keeps this
      // ahead of the scene load.
      request_.miniGameLevel = dataShop.listDataStage[stage].indexLevelToLoad;
      break;
  }
}

void DataManager::OpenScene(SceneRequest request) {
  request_ = std::move(request);
  engine().LoadSceneAsync(request_.scene);
}

void DataManager::GoNextLevelLogic() { Ledger::StepStage(GameServices::Current()); }

std::shared_ptr<const sluice::SkeletonData> DataManager::GetDataAssetSlimByColor(ID_Color colorIndex) {
  return LoadSlimeByColor(colorIndex);
}

void DataManager::InitAllLevel() {
  CampaignOrder order = ReadCampaignOrder(engine().content());
  for (const std::string& fault : order.faults) LogWarning("director: " + fault);
  Levels = std::move(order.levels);
}

sluice::Routine DataManager::I_InitAnalytics() {
  // Asks again every 10 seconds until Update has taken a status of 0, so a failed check is
  // retried.
  while (!isAnalyticsReady) {
    if (auto* service = AnalyticHelper::Service()) service->StartDependencyCheck();
    co_await Yielders::Get(10.0f);
  }
}

void DataManager::Update() {
  if (isAnalyticsReady) return;
  auto* service = AnalyticHelper::Service();
  if (!service) return;
  if (const auto status = service->TakeCheckResult()) {
    dependencyStatus = *status;
    if (*status == 0) InitializeAnalytics();
  }
}

void DataManager::InitializeAnalytics() { isAnalyticsReady = true; }

void DataManager::Deserialize(sluice::FieldReader& r) {
  r.Field("loadingPanel", loadingPanel);
  // These two keys hold content paths; Awake loads the data they name.
  r.Field("dataShop", dataShopPath_);
  r.Field("dataResource", dataResourcePath_);
  r.Field("Levels", Levels);
}
