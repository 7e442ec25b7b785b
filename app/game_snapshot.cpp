/*
 * Gathers the state of the running game into one JSON object for QA dumps and script checks.
 * GameSnapshot at the end builds the top level and asks one helper per area; the helpers read the
 * game's global instances and, for the UI, the engine's live objects. Nothing is kept here between
 * calls, so each result describes the moment it was taken. Where a source does not exist, its
 * section becomes null, false or an empty container while its top-level key stays.
 */
#include "game_snapshot.h"

#include <map>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "core/color_blind.h"
#include "core/game_services.h"
#include "core/player_settings.h"
#include "core/user_profile_controller.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/frame_time_overlay.h"
#include "engine/scene/engine.h"
#include "engine/ui/ui.h"
#include "flow/analytic_helper.h"
#include "flow/analytics_service.h"
#include "flow/data_manager.h"
#include "editor/level_editor.h"
#include "minigame/mini_game_snapshot.h"
#include "puzzle/level_snapshot.h"
#include "screens/ui_choose_skin.h"
#include "screens/ui_game_over.h"
#include "sound/audio_assistant.h"
#include "ui/ui_canvas_controller.h"
#include "ui/ui_canvas_popup.h"
#include "ui/data_user_show_value.h"
#include "core/utils.h"

namespace {

// Null, rather than an object of zeros, says that there is no director or no profile, so a check
// can tell a missing profile from a new one.
nlohmann::json Profile() {
  if (!DataManager::instance || !DataManager::instance->userProfile) return nullptr;
  const DataPlayer& d = DataManager::instance->userProfile->dataPlayer;
  nlohmann::json skins = nlohmann::json::array();
  for (const auto& s : d.listSkinInventory) skins.push_back({{"id", s.id}, {"quantity", s.quantity}});
  // JSON object keys are strings, so the stage number is turned into text: 2 stars on stage 7
  // become "7": 2.
  nlohmann::json stars = nlohmann::json::object();
  for (const auto& [stage, count] : d.bestStars) stars[std::to_string(stage)] = count;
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
          {"bestStars", stars},
          {"isOnMusic", d.isOnMusic},
          {"isOnSound", d.isOnSound}};
}

// Each entry keeps the JSON type of its stored kind, so an integer pref compares as a number and
// not as text. Without a store the result is an empty object, not null.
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

// Keeps its full shape without an AudioAssistant: no sounds counted, null music and both muted
// flags false.
nlohmann::json Audio() {
  nlohmann::json played = nlohmann::json::object();
  if (AudioAssistant::instance)
    for (const auto& [sound, count] : AudioAssistant::instance->played()) played[ToString(sound)] = count;
  const AudioAssistant* audio = AudioAssistant::instance;
  // None covers both a missing assistant and no playing music; either way the snapshot shows null.
  const NameMusic music = audio ? audio->playingMusic() : NameMusic::None;
  return {{"played", played},
          {"music", music != NameMusic::None ? nlohmann::json(ToString(music)) : nlohmann::json(nullptr)},
          {"musicMuted", audio && audio->mute},
          {"soundMuted", audio && audio->sfx_mode}};
}

// Null without an ad manager, which tells that case apart from a manager that has nothing loaded
// or showing.
nlohmann::json Ads() {
  const AdManager* ads = GameServices::Current().ads;
  if (!ads) return nullptr;
  return {{"ready", ads->loadedSlots()},
          {"showing", ads->isShowingVideo()},
          {"rewardsPaid", ads->rewardsPaid()},
          {"bannerVisible", ads->bannerVisible()},
          {"appOpenShown", ads->appOpenShown()}};
}

// Searches Top, then Middle, then Bottom, each from its last entry backwards, and reports the
// first popup met. If Top is empty and Middle holds a popup followed by a plain layer, the plain
// layer is passed over and the popup is returned. Null means that no stack holds one.
nlohmann::json PopupShown(const UICanvasController& controller) {
  using P = AbsUICanvas::Position;
  for (P position : {P::Top, P::Middle, P::Bottom}) {
    const auto& stack = controller.layersDict.at(position);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
      // The cast gives null for a layer of another type, which is skipped instead of ending the
      // search.
      const auto* popup = dynamic_cast<const UICanvasPopup*>(*it);
      if (!popup) continue;
      // A missing title or info label reads as an empty string; `close` is true only if the button
      // exists and is active in the hierarchy.
      return {{"title", popup->txtTitle ? popup->txtTitle->text : ""},
              {"message", popup->txtInfo ? popup->txtInfo->text : ""},
              {"buttons", popup->ShownButtonLabels()},
              {"close", popup->btnClose && popup->btnClose->gameObject().activeInHierarchy()}};
    }
  }
  return nullptr;
}

// Draws on two sources: the canvas controller for layers and popup, and the engine for the objects
// in the scene. Without a controller the layer parts keep the defaults set first, while buttons,
// texts and elements are still listed.
nlohmann::json UiSnapshot(sluice::Engine& engine) {
  nlohmann::json stacks = {{"Bottom", nlohmann::json::array()}, {"Middle", nlohmann::json::array()},
                           {"Top", nlohmann::json::array()}};
  nlohmann::json cached = nlohmann::json::array();
  nlohmann::json popup = nullptr;
  bool loading = false;
  if (UICanvasController* controller = UICanvasController::Instance()) {
    using P = AbsUICanvas::Position;
    const std::pair<P, const char*> names[] = {{P::Bottom, "Bottom"}, {P::Middle, "Middle"}, {P::Top, "Top"}};
    for (const auto& [position, name] : names)
      for (const AbsUICanvas* layer : controller->layersDict.at(position)) stacks[name].push_back(ToString(layer->layerKey));
    // A key can remain after its cache list has been emptied, so only keys that still hold a layer
    // are listed.
    for (UICanvasKey key : controller->cachedKeys())
      if (!controller->layerCachesDict.at(key).empty()) cached.push_back(ToString(key));
    popup = PopupShown(*controller);
    loading = controller->IsLayerLoadingActive();
  }
  nlohmann::json gameOver = nullptr;
  // Any state other than WIN is reported as LOSE; without such a screen gameOver stays null.
  if (const auto* screen = engine.FindObjectOfType<UI_GameOver>()) {
    gameOver = {{"state", screen->state == GameOverState::WIN ? "WIN" : "LOSE"}, {"stars", screen->shownStars()}};
  }
  nlohmann::json buttons = nlohmann::json::array();
  for (const sluice::UIButton* button : sluice::ClickableButtons(engine)) buttons.push_back(button->gameObject().name);
  // Shown but greyed: a button that did its job and takes no more taps.
  nlohmann::json disabled = nlohmann::json::array();
  // The alpha limit of 0.001 leaves out buttons that are active but have faded away.
  for (const sluice::UIButton* button : engine.FindObjectsOfType<sluice::UIButton>())
    if (!button->interactable && button->gameObject().activeInHierarchy() && sluice::CanvasAlpha(button->gameObject()) > 0.001f)
      disabled.push_back(button->gameObject().name);
  // Later labels in draw order win a shared name.
  std::map<std::string, std::pair<int, std::string>> labels;
  // The sorting order is stored beside each text only to settle shared names; it is dropped when
  // `texts` is filled.
  for (const sluice::UIText* label : engine.FindObjectsOfType<sluice::UIText>()) {
    if (!label->enabled() || sluice::CanvasAlpha(label->gameObject()) <= 0.001f) continue;
    // A currency display reads as the stored value even while it counts up to it (see `counters`).
    const auto* display = label->gameObject().GetComponent<DataUserShowValue>();
    const std::string text = display && display->isInited ? Utils::RoundBigNumber(display->stored()) : label->text;
    // try_emplace stores only the first label of a name; a later one replaces it if its order is
    // equal or higher. Orders 5, 5, 3 with texts A, B, C leave B.
    auto [entry, added] = labels.try_emplace(label->gameObject().name, label->SortingOrder(), text);
    if (!added && label->SortingOrder() >= entry->second.first) entry->second = {label->SortingOrder(), text};
  }
  nlohmann::json counters = nlohmann::json::object();
  for (const DataUserShowValue* display : engine.FindObjectsOfType<DataUserShowValue>()) {
    // Counters are keyed by the enclosing canvas, so a display outside any canvas has no key and
    // is skipped. A second display under the same layer key overwrites the first.
    const AbsUICanvas* layer = display->gameObject().GetComponentInParent<AbsUICanvas>();
    if (!display->isInited || !layer) continue;
    counters[ToString(layer->layerKey)] = {{"shown", display->shown()}, {"stored", display->stored()}, {"flying", display->held()}};
  }
  nlohmann::json texts = nlohmann::json::object();
  for (const auto& [name, label] : labels) texts[name] = label.second;
  nlohmann::json elements = nlohmann::json::array();
  for (const sluice::UIBox& box : sluice::VisibleUIBoxes(engine)) {
    // A rectangle is an array of x, y, width and height: a box at 10, 20 sized 100 by 40 gives
    // [10, 20, 100, 40].
    nlohmann::json element = {{"kind", sluice::ToString(box.kind)},
                              {"path", box.path},
                              {"rect", {box.rect.x, box.rect.y, box.rect.w, box.rect.h}}};
    // `ink` exists only on text boxes, so a reader must look at `kind` before relying on it.
    if (box.kind == sluice::UIBox::Kind::Text) element["ink"] = {box.ink.x, box.ink.y, box.ink.w, box.ink.h};
    elements.push_back(std::move(element));
  }
  return {{"stacks", stacks}, {"cached", cached}, {"buttons", buttons}, {"disabledButtons", disabled}, {"texts", texts}, {"counters", counters}, {"popup", popup},
          {"loading", loading}, {"gameOver", gameOver}, {"elements", elements}, {"layoutFaults", sluice::LayoutFaults(engine)}};
}

}  // namespace

// Every call rebuilds all sections, even when the caller wants a single value.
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
          {"analyticsReady", DataManager::instance ? DataManager::instance->isAnalyticsReady : false},
          {"level", LevelSnapshot()},
          {"minigame", MiniGameSnapshot()},
          {"editor", LevelEditor::Snapshot()},
          {"skins", UI_ChooseSkin::Snapshot()},
          {"audio", Audio()},
          {"ads", Ads()},
          {"ui", UiSnapshot(engine)},
          {"settings", {{"colorBlind", ColorBlind::On()},
                        {"language", PlayerSettings::Language()},
                        {"largeText", PlayerSettings::LargeText()},
                        {"reducedMotion", PlayerSettings::ReducedMotion()}}},
          {"frameOverlay", sluice::FrameTimeOverlay::Shared().visible()}};
}
