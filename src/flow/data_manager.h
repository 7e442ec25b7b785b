// The game director: the one object kept across scene loads. It owns the profile, the event hub, audio and
// ads, holds the stage catalogue, chooses the stage to play and loads scenes behind the fading panel.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/data_resource.h"
#include "core/data_shop_controller.h"
#include "core/level_result.h"
#include "core/scene_request.h"
#include "core/ui_canvas_key.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

class LoadingPanel;
class UserProfileController;
class EventManager;
class AdManager;
class AudioAssistant;
namespace sluice {
class SkeletonData;
}

class DataManager : public sluice::Component {
 public:
  // The running director; the game's classes reach its services through GameServices instead.
  static inline DataManager* instance = nullptr;

  sluice::Ref<LoadingPanel> loadingPanel;
  DataResource dataResource;
  DataShopController dataShop;
  sluice::RoutineId coLoadScene;
  bool isAnalyticsReady = false;
  int32_t dependencyStatus = 7;
  UserProfileController* userProfile = nullptr;
  EventManager* eventManager = nullptr;
  AdManager* adManager = nullptr;
  AudioAssistant* audioAssistant = nullptr;
  std::vector<int32_t> Levels;

  int amountLevel() const { return static_cast<int>(dataShop.listDataStage.size()); }
  int GetLevelToPlay() const;
  std::string GetLevelContentName() const;
  // The content path of stage `stage`'s pin-pulling level; empty, with a log line, when it names none.
  std::string LevelContentName(int stage) const;
  int IndexLevelBallBlast() const;
  // Loads a scene behind the fading panel; its layer stack opens `firstScreen` first.
  void LoadLevel(const std::string& name, UICanvasKey firstScreen);
  void LoadLevel(const std::string& name);  // keeps the first layer of the last request
  void LoadLevelWithIndex();
  // Loads a scene at once, without the fade: the start scene's first load and the QA driver's aids.
  void OpenScene(SceneRequest request);
  const SceneRequest& sceneRequest() const { return request_; }
  // A decided level: a win pays its gems and advances the stage, stored together; then the screens are told.
  // A level decided while its scene is being left (skipped, replayed, gone home) settles nothing.
  void SettleLevel(GameOverState state);
  void GoNextLevelLogic();
  // The character data of a liquid colour, or null when that content does not exist.
  std::shared_ptr<const sluice::SkeletonData> GetDataAssetSlimByColor(ID_Color colorIndex);
  // Rebuilds Levels from the level contents in the campaign's order (an authoring step; nothing calls it while
  // playing).
  void InitAllLevel();

  void Awake() override;
  // Takes the analytics check's result on the game thread once its worker has finished.
  void Update() override;
  void OnDestroy() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  sluice::Routine LoadSceneRoutine(std::string name);
  sluice::Routine I_InitAnalytics();
  void InitializeAnalytics();
  SceneRequest request_;  // the first layer (`fisrtLayer`) and level of the scene being or last loaded
  bool loadingScene_ = false;  // the scene still shown is being left: nothing in it decides a result
  int decidedSubscription_ = 0;
  std::string dataShopPath_ = "Data/DataShop";
  std::string dataResourcePath_ = "Data/DataResource";
};
