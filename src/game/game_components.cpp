#include "game/game_components.h"

#include "ads/ad_manager.h"
#include "ads/ad_overlay.h"
#include "core/event_manager.h"
#include "core/user_profile_controller.h"
#include "ui/data_user_show_value.h"
#include "engine/scene/registry.h"
#include "flow/data_manager.h"
#include "flow/game_manager.h"
#include "flow/loading_panel.h"
#include "flow/start_scene_manager.h"
#include "minigame/character_movement_controller.h"
#include "minigame/mini_game_components.h"
#include "puzzle/container_fill.h"
#include "puzzle/hazard_components.h"
#include "puzzle/hide_on_press.h"
#include "puzzle/level_manager.h"
#include "puzzle/path_creator.h"
#include "puzzle/pin_components.h"
#include "puzzle/pull_trigger_manager.h"
#include "puzzle/pull_trigger_point.h"
#include "puzzle/water_holder.h"
#include "puzzle/water_manager.h"
#include "sound/audio_assistant.h"
#include "screens/button_sound.h"
#include "screens/mute_button.h"
#include "screens/test_level_hotkey.h"
#include "screens/ui_aquarium.h"
#include "screens/ui_choose_skin.h"
#include "screens/ui_daily_gift.h"
#include "screens/ui_game_over.h"
#include "screens/ui_in_game.h"
#include "screens/ui_lobby_controller.h"
#include "screens/ui_pause.h"
#include "screens/ui_setting.h"
#include "screens/ui_shop.h"
#include "screens/ui_test_level.h"
#include "ui/ui_components.h"

void RegisterGameComponents(sluice::ComponentRegistry& r) {
  r.Register<UserProfileController>("UserProfileController");
  r.Register<EventManager>("EventManager");
  r.Register<DataManager>("DataManager");
  r.Register<LoadingPanel>("LoadingPanel");
  r.Register<StartSceneManager>("StartSceneManager");
  r.Register<GameManager>("GameManager");
  r.Register<AudioAssistant>("AudioAssistant");
  r.Register<MuteButton>("MuteButton");
  r.Register<ButtonSound>("ButtonSound");
  r.Register<AdManager>("AdManager");
  r.Register<AdOverlay>("AdOverlay");
  r.Register<UI_LobbyController>("UI_LobbyController");
  r.Register<UI_InGame>("UI_InGame");
  r.Register<UI_Pause>("UI_Pause");
  r.Register<UI_GameOver>("UI_GameOver");
  r.Register<CharacterMovementController>("CharacterMovementController");
  r.Register<UI_Setting>("UI_Setting");
  r.Register<UI_Aquarium>("UI_Aquarium");
  r.Register<UI_Shop>("UI_Shop");
  r.Register<ButtonGoShop>("ButtonGoShop");
  r.Register<UI_DailyGift>("UI_DailyGift");
  r.Register<DailyGiftElement>("DailyGiftElement");
  r.Register<UI_ChooseSkin>("UI_ChooseSkin");
  r.Register<UI_SkinElement>("UI_SkinElement");
  r.Register<UI_TestLevel>("UI_TestLevel");
  r.Register<TestLevelHotkey>("TestLevelHotkey");
  r.Register<BaseDataUserUIShow>("BaseDataUserUIShow");
  r.Register<DataUserShowValue>("DataUserShowValue");
  r.Register<LevelManager>("LevelManager");
  r.Register<WaterManager>("WaterManager");
  r.Register<Water_holder>("Water_holder");
  r.Register<ContainerFill>("ContainerFill");
  r.Register<HideOnPress>("HideOnPress");
  r.Register<PathCreator>("PathCreator");
  r.Register<Pull_trigger_manager>("Pull_trigger_manager");
  r.Register<Pull_trigger_point>("Pull_trigger_point");
  RegisterPinComponents(r);
  RegisterHazardComponents(r);
  RegisterUiComponents(r);
  RegisterMiniGameComponents(r);
}
