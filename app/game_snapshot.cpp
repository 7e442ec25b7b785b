#include "game_snapshot.h"

#include "core/user_profile_controller.h"
#include "engine/scene/engine.h"
#include "engine/prefs/player_prefs.h"
#include "flow/analytic_helper.h"
#include "flow/analytics_service.h"
#include "flow/data_manager.h"
#include "puzzle/level_snapshot.h"
#include "screens/audio_assistant.h"

namespace {

nlohmann::json Profile() {
  if (!DataManager::instance || !DataManager::instance->userProfile) return nullptr;
  const DataPlayer& d = DataManager::instance->userProfile->dataPlayer;
  nlohmann::json skins = nlohmann::json::array();
  for (const auto& s : d.listSkinInventory) skins.push_back({{"id", s.id}, {"quantity", s.quantity}});
  return {{"diamond", d.diamond},
          {"dayPlay", d.dayPlay},
          {"indexDayDailyGift", d.indexDayDailyGift},
          {"currentChooseSkinIndex", d.currentChooseSkinIndex},
          {"currentLevel", d.currentLevel},
          {"lastLevelReached", d.lastLevelReached},
          {"isPlayedTutorial", d.isPlayedTutorial},
          {"timePlaySavedInSecond", d.timePlaySavedInSecond},
          {"listLevelPlayed", d.listLevelPlayed},
          {"listLevelWon", d.listLevelWon},
          {"listSkinInventory", skins},
          {"isOnMusic", d.isOnMusic},
          {"isOnSound", d.isOnSound}};
}

nlohmann::json Prefs() {
  nlohmann::json prefs = nlohmann::json::object();
  if (auto* store = sluice::PlayerPrefs::Store())
    for (const auto& e : store->Entries()) {
      switch (e.kind) {
        case sluice::PrefStore::Kind::Int: prefs[e.key] = e.intValue; break;
        case sluice::PrefStore::Kind::Float: prefs[e.key] = e.floatValue; break;
        case sluice::PrefStore::Kind::String: prefs[e.key] = e.stringValue; break;
      }
    }
  return prefs;
}

nlohmann::json Audio() {
  nlohmann::json played = nlohmann::json::object();
  if (AudioAssistant::instance)
    for (const auto& [sound, count] : AudioAssistant::instance->played()) played[ToString(sound)] = count;
  const AudioAssistant* audio = AudioAssistant::instance;
  const NameMusic music = audio ? audio->playingMusic() : NameMusic::None;
  return {{"played", played},
          {"music", music != NameMusic::None ? nlohmann::json(ToString(music)) : nlohmann::json(nullptr)},
          {"musicMuted", audio && audio->mute},
          {"soundMuted", audio && audio->sfx_mode}};
}

}  // namespace

nlohmann::json GameSnapshot(sluice::Engine& engine) {
  nlohmann::json analytics = nlohmann::json::array();
  if (auto* service = AnalyticHelper::Service())
    for (const auto& e : service->events()) analytics.push_back(e);
  return {{"frame", engine.time.frameCount},
          {"time", engine.time.time},
          {"timeScale", engine.time.timeScale},
          {"scene", engine.sceneName()},
          {"profile", Profile()},
          {"prefs", Prefs()},
          {"analytics", analytics},
          {"analyticsReady", DataManager::instance ? DataManager::instance->isAnalyticsReady.load() : false},
          {"level", LevelSnapshot()},
          {"audio", Audio()}};
}
