#include "screens/ui_lobby_controller.h"

#include "core/user_profile_controller.h"
#include "engine/scene/registry.h"
#include "flow/data_manager.h"
#include "screens/audio_assistant.h"

void UI_LobbyController::Start() {
  if (AudioAssistant::instance) AudioAssistant::instance->PlayMusic(NameMusic::Menu, 0.3f, 0);
  if (auto* button = btnPlay.Get()) button->AddListener([this] { OnClickGoToPlay(); });
}

void UI_LobbyController::OnClickGoToPlay() {
  AudioAssistant::Shot(NameSound::UI_Touch);
  DataManager* director = DataManager::instance;
  if (!director || !director->userProfile) return;
  // Once the catalogue is finished every press draws a new random stage.
  if (director->userProfile->dataPlayer.lastLevelReached >= director->amountLevel()) director->GoNextLevelLogic();
  director->LoadLevelWithIndex();
}

void UI_LobbyController::Deserialize(sluice::FieldReader& r) { r.Field("btnPlay", btnPlay); }
