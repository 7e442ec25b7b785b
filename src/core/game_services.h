// The director's services and the one way the game's classes reach them (a service locator, used sparingly).
// The director publishes them when it starts and withdraws them when it goes: before, and in scenes run
// without a director (tests), every pointer is null and callers skip what needs it. A class takes what it
// needs where it starts (Awake, Init) or has it handed in by its owner: the layer stack hands every screen its
// copy (AbsUICanvas::services), and screens pass theirs on to the helpers they call. Nothing reaches into the
// director's fields for a service.
#pragma once

class AdManager;
class AudioAssistant;
class DataManager;
class DataShopController;
class EventManager;
class UserProfileController;
struct DataResource;
struct SceneRequest;

struct GameServices {
  DataManager* director = nullptr;  // the stage choice and scene loads
  UserProfileController* profile = nullptr;
  EventManager* events = nullptr;
  AdManager* ads = nullptr;
  AudioAssistant* audio = nullptr;
  const DataShopController* catalogue = nullptr;  // gift days, skins, prices and stages
  const DataResource* resource = nullptr;         // shared look values
  const SceneRequest* scene = nullptr;            // the scene load in flight, or the one that made this scene

  static const GameServices& Current();
  static void Publish(const GameServices& services);
  static void Withdraw();
};
