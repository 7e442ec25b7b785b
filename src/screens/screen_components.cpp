/*
 * Fills the component registry with the screen layers and the smaller components that work with
 * them, pairing each C++ type with a string key. The key is the name content uses, so it is
 * separate from the class name although the two match here: a class renamed in C++ has to keep its
 * old key for existing content to go on finding it.
 */
#include "screens/screen_components.h"

#include "engine/scene/registry.h"
#include "screens/button_sound.h"
#include "screens/color_blind_button.h"
#include "screens/mute_button.h"
#include "screens/skin_reveal.h"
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

void RegisterScreenComponents(sluice::ComponentRegistry& r) {
  r.Register<MuteButton>("MuteButton");
  r.Register<ColorBlindButton>("ColorBlindButton");
  r.Register<ButtonSound>("ButtonSound");
  r.Register<UI_LobbyController>("UI_LobbyController");
  r.Register<UI_InGame>("UI_InGame");
  r.Register<UI_Pause>("UI_Pause");
  r.Register<UI_GameOver>("UI_GameOver");
  r.Register<UI_Setting>("UI_Setting");
  r.Register<UI_Aquarium>("UI_Aquarium");
  r.Register<UI_Shop>("UI_Shop");
  r.Register<ButtonGoShop>("ButtonGoShop");
  r.Register<UI_DailyGift>("UI_DailyGift");
  r.Register<DailyGiftElement>("DailyGiftElement");
  r.Register<UI_ChooseSkin>("UI_ChooseSkin");
  // UI_ChooseSkin looks for this component on each cell it instantiates and stops filling its list
  // when the template lacks it.
  r.Register<UI_SkinElement>("UI_SkinElement");
  r.Register<SkinReveal>("SkinReveal");
  r.Register<UI_TestLevel>("UI_TestLevel");
  r.Register<TestLevelHotkey>("TestLevelHotkey");
}
