// The player profile's operations: every change updates the record, tells the event hub, and writes the
// value through to the preference store.
#pragma once

#include <string>

#include "core/data_player.h"
#include "engine/scene/game_object.h"

class DataManager;
struct GameServices;
class DataShopController;
class EventManager;

class UserProfileController : public sluice::Component {
 public:
  DataPlayer dataPlayer;
  std::string idUser;
  std::string nameUser;
  DataManager* dataController = nullptr;
  bool isInit = false;
  bool isRemoveDataTest = false;
  bool isInitDataTest = false;

  // First call only: takes the director's services and loads the profile from the store.
  void Init(const GameServices& services);
  void UpdateBaseItem(USER_DATA_SIMPLE rewardType, int quantity);
  int GetBaseItem(USER_DATA_SIMPLE type) const;
  void UpdateLastLevelReached(int index);
  SkinInventory* GetSkinInventory(int id);
  bool IsUnlockThisSkin(int id);
  void UnlockSkin(int id);
  int GetAmountSkinUnlocked();
  void SetPlayedTutorial();
  void SetLevelPlayed(int index);
  void SetLevelWonFirstTime(int index);
  // Keeps `stars` (1 to 3) as stage `index`'s best when it beats the stored one.
  void RecordStars(int index, int stars);
  int BestStars(int index) const;
  bool IsFirstTimePlayGame() const;
  void MarkAsNotFirstTime();
  void SetUpDataFirstTime();
  // Records the whole seconds played in this process when the application quits.
  void OnApplicationQuit();

  void Deserialize(sluice::FieldReader& reader) override;

 private:
  void LoadProfile(const DataShopController* catalogue);
  void Notify(USER_DATA_SIMPLE type);
  EventManager* events_ = nullptr;
};
