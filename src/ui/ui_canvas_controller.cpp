/*
 * Builds or reuses layers and moves them between the position stacks and the cache. CreateLayer
 * prepares a layer and gives it a draw order from the current top of its stack, and ShowLayer then
 * pushes it, so the two belong together in that order. HideLayer takes a layer out of its stack
 * and ends in CacheLayer or destruction, for popups only after their close animation. The login
 * methods bypass the animations and rebuild the stacks themselves. Each layer's layerIndex has to
 * match its place in its stack, because HideLayer relies on it.
 */
#include "ui/ui_canvas_controller.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ads/ad_manager.h"
#include "core/scene_request.h"
#include "core/utils.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "ui/ui_canvas_loading.h"

using sluice::GameObject;

namespace {
constexpr std::initializer_list<const char*> kKeyNames = {
    "CANVAS_LOBBY", "POPUP", "INGAME", "SETTING", "DAILY", "AQUARIUM",
    "SHOP", "TUTORIAL", "SKIN_CHOOSE", "PAUSE_MENU", "GAME_OVER", "TEST_LEVEL"};

// Puts an object last among its siblings, so it draws after them at equal sort orders.
void MoveToLastSibling(GameObject& object) {
  // Leaving the parent and joining it again appends the object at the end of the child list.
  sluice::Transform* parent = object.transform().parent();
  object.transform().SetParent(nullptr, false);
  object.transform().SetParent(parent, false);
}
}  // namespace

// All three stacks exist from the start, because the const lookups use at(), which throws for a
// missing position.
UICanvasController::UICanvasController() {
  for (Position p : {Position::Bottom, Position::Middle, Position::Top}) layersDict[p];
}

UICanvasController* UICanvasController::Instance() {
  if (!instance && sluice::Engine::Exists()) instance = sluice::Engine::Get().FindObjectOfType<UICanvasController>();
  return instance;
}

void UICanvasController::Awake() {
  if (!dataPath_.empty()) data = DataUICanvas::Load(dataPath_);
}

void UICanvasController::OnDestroy() {
  // A controller that is not the cached one leaves the pointer alone, so its end does not unset
  // another scene's controller.
  if (instance == this) instance = nullptr;
}

// Returns an active layer that is not yet in any stack, or null if it cannot be built. A cached
// layer wins over both the given template and the table.
AbsUICanvas* UICanvasController::CreateLayer(UICanvasKey key, const nlohmann::json* templ) {
  const std::string keyName = ToString(key);
  AbsUICanvas* layer = nullptr;
  bool reused = false;
  // The list may be empty although its key is present, since taking a layer out leaves the key
  // behind.
  if (auto cached = layerCachesDict.find(key); cached != layerCachesDict.end() && !cached->second.empty()) {
    layer = cached->second.front();
    layer->gameObject().SetActive(true);
    cached->second.erase(cached->second.begin());
    reused = true;
  } else {
    GameObject* built = nullptr;
    if (templ) {
      built = engine().Instantiate(*templ, &gameObject(), keyName);
    } else if (const std::string* path = data.TemplateFor(key)) {
      built = engine().Instantiate(*path, &gameObject());
    } else {
      FunctionHelper::ShowDebug("Obj no exits");
      return nullptr;
    }
    if (!built) return nullptr;
    layer = built->GetComponent<AbsUICanvas>();
    if (!layer) {
      sluice::LogWarning("ui: the template of " + keyName + " has no layer class on its root; not shown");
      engine().Destroy(built);
      return nullptr;
    }
    layer->InitLayer(key, this);
    // Every canvas of this engine draws in screen space over the world, so the UI camera needs no wiring here.
  }

  std::vector<AbsUICanvas*>& stack = layersDict[layer->position];
  const size_t n = stack.size();
  int sortOrder = deepOrderStarts[static_cast<int>(layer->position)];
  float planeDistance = static_cast<float>(planeDistanceStarts[static_cast<int>(layer->position)]);
  // Each layer goes in front of the current top. With the defaults the first Bottom layer gets
  // order 0 and distance 1800, the second 5 and 1700. An empty stack, or a top without a canvas,
  // gives the position's start values.
  if (n > 0 && stack.back()->canvas) {
    sortOrder = stack.back()->canvas->sortingOrder + deepOrder;
    planeDistance = stack.back()->canvas->planeDistance - static_cast<float>(deepPlaneDistance);
  }
  MoveToLastSibling(layer->gameObject());
  layer->gameObject().name = keyName + "_" + std::to_string(n + 1);
  layer->SetSortOrder(sortOrder);
  if (layer->canvas) layer->canvas->planeDistance = planeDistance;

  // StartLayer runs once per built object, so one-time setup such as button listeners is not
  // repeated on reuse. The layer's own ShowLayer runs on every creation.
  if (!reused) layer->StartLayer();
  layer->ShowLayer();
  return layer;
}

AbsUICanvas* UICanvasController::ShowLayer(AbsUICanvas* layer) {
  if (!layer) return nullptr;
  std::vector<AbsUICanvas*>& stack = layersDict[layer->position];
  // The old top must be read before the push, and it is disabled before the new layer is enabled.
  AbsUICanvas* below = stack.empty() ? nullptr : stack.back();
  if (below) below->DisableLayer();
  layer->layerIndex = static_cast<int>(stack.size());
  stack.push_back(layer);
  layer->EnableLayer();
  // Without an animation the new layer covers the one below at once, which can then be switched
  // off. For an animated layer the one below stays active here while the opening plays.
  if (layer->layerAnimType == AbsUICanvas::AnimType::None) {
    if (layer->hideBehindLayers && below) below->gameObject().SetActive(false);
  } else {
    layer->PlayAnimation(AbsUICanvas::AnimKey::OpenPopup);
  }
  return layer;
}

void UICanvasController::HideLayer(AbsUICanvas* layer) {
  if (!layer) return;
  std::vector<AbsUICanvas*>& stack = layersDict[layer->position];
  auto found = std::find(stack.begin(), stack.end(), layer);
  // A layer that has already left its stack is ignored, so a second call during the close
  // animation does nothing.
  if (found == stack.end()) return;
  stack.erase(found);
  const int i = layer->layerIndex;
  const int size = static_cast<int>(stack.size());
  AbsUICanvas* below = nullptr;
  // The index is from before the erase, so i - 1 is still the layer underneath. It is switched on
  // again because ShowLayer may have switched it off.
  if (i > 0 && i - 1 < size) {
    below = stack[i - 1];
    below->gameObject().SetActive(true);
    below->ReloadLayer();
  }
  // Equality means the removed layer was the top. From A, B, C, hiding C gives i = 2 and size 2,
  // so B is enabled. Hiding B gives i = 1, so C moves to index 1 and A is not enabled, as C still
  // covers it.
  if (i == size) {
    if (below) below->EnableLayer();
  } else {
    for (int k = std::max(i, 0); k < size; ++k) stack[k]->layerIndex = k;
  }
  layer->BeforeHideLayer();
  if (layer->layerAnimType == AbsUICanvas::AnimType::Popup) {
    // The close animation's end finishes the hide (OnLayerCloseDone).
    layer->PlayAnimation(AbsUICanvas::AnimKey::ClosePopup);
    return;
  }
  layer->HideLayer();
  if (layer->allowDestroy) DestroyLayerObject(layer);
  else CacheLayer(layer);
}

// Takes a hidden layer out of sight and keeps it for CreateLayer, or destroys it if it allows
// that.
void UICanvasController::CacheLayer(AbsUICanvas* layer) {
  if (!layer) return;
  if (layer->allowDestroy) {
    DestroyLayerObject(layer);
    return;
  }
  layer->gameObject().SetActive(false);
  auto [entry, added] = layerCachesDict.try_emplace(layer->layerKey);
  // Keys are not removed from the dictionary, so each one is recorded once, at its first caching.
  if (added) cacheOrder_.push_back(layer->layerKey);
  // A layer listed twice could be handed out for two openings at the same time.
  if (std::find(entry->second.begin(), entry->second.end(), layer) == entry->second.end())
    entry->second.push_back(layer);
}

void UICanvasController::DestroyLayerObject(AbsUICanvas* layer) {
  layer->DestroyLayer();
  engine().Destroy(&layer->gameObject());
  UnloadAllAssets();
}

// Searches only the stacks, each from its lowest layer up, so cached layers and popups playing
// their close animation are not found.
AbsUICanvas* UICanvasController::GetLayer(UICanvasKey key) const {
  for (Position p : {Position::Bottom, Position::Middle, Position::Top})
    for (AbsUICanvas* layer : layersDict.at(p))
      if (layer->layerKey == key) return layer;
  return nullptr;
}

AbsUICanvas* UICanvasController::GetCurrentLayer(Position position) const {
  const auto& stack = layersDict.at(position);
  return stack.empty() ? nullptr : stack.back();
}

// The three stacks have separate tops, so several keys can be current at once.
bool UICanvasController::IsCurrentLayer(UICanvasKey key) const {
  for (Position p : {Position::Bottom, Position::Middle, Position::Top})
    if (AbsUICanvas* top = GetCurrentLayer(p); top && top->layerKey == key) return true;
  return false;
}

bool UICanvasController::IsLayerExisted(UICanvasKey key) const { return GetLayer(key) != nullptr; }

bool UICanvasController::IsCachedLayer(UICanvasKey key) const { return layerCachesDict.count(key) != 0; }

void UICanvasController::CloseAllPopupBottom() {
  // The popups are collected first, because closing one can remove it from the stack being walked.
  std::vector<AbsUICanvas*> popups;
  for (AbsUICanvas* layer : layersDict[Position::Bottom])
    if (layer->layerKey == UICanvasKey::POPUP) popups.push_back(layer);
  for (AbsUICanvas* popup : popups) popup->Close();
}

// Destroys the cached game layers; those still in a stack are untouched and must be hidden into
// the cache first.
void UICanvasController::RemoveLayerGame() {
  for (UICanvasKey key : cacheOrder_) {
    std::vector<AbsUICanvas*>& list = layerCachesDict[key];
    // Walking backwards keeps the remaining indices valid after an erase.
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
      AbsUICanvas* layer = list[i];
      if (!layer->isGameLayer) continue;
      list.erase(list.begin() + i);
      layer->DisableLayer();
      layer->BeforeHideLayer();
      layer->HideLayer();
      layer->DestroyLayer();
      engine().Destroy(&layer->gameObject());
    }
  }
  UnloadAllAssets();
}

// Waits until the layer is inactive or gone. The Ref is checked each frame, so a layer destroyed
// meanwhile ends the wait.
sluice::Routine UICanvasController::WaitRemoveLayerGame(sluice::Ref<AbsUICanvas> layer) {
  while (layer.Get() && layer->gameObject().activeSelf()) co_await sluice::NextFrame{};
  RemoveLayerGame();
}

// Hides at once, without a close animation, and leaves the stacks as they are; the caller has to
// clear them.
void UICanvasController::PrivateHide(AbsUICanvas* layer) {
  layer->DisableLayer();
  layer->BeforeHideLayer();
  layer->HideLayer();
  if (layer->allowDestroy) {
    layer->DestroyLayer();
    engine().Destroy(&layer->gameObject());
  } else {
    layer->ResetPosition();
    CacheLayer(layer);
  }
}

// Returns to the lowest Bottom layer. Everything else is hidden, the Bottom stack from its top
// down to index 1, and the stacks are rebuilt with that root alone at index 0.
void UICanvasController::GotoLogin() {
  HideLoading();
  std::vector<AbsUICanvas*> bottom = layersDict[Position::Bottom];
  if (bottom.empty()) return;
  AbsUICanvas* root = bottom.front();
  const std::vector<AbsUICanvas*> middle = layersDict[Position::Middle];
  const std::vector<AbsUICanvas*> top = layersDict[Position::Top];
  for (AbsUICanvas* layer : middle) PrivateHide(layer);
  for (AbsUICanvas* layer : top) PrivateHide(layer);
  for (size_t i = bottom.size() - 1; i > 0; --i) PrivateHide(bottom[i]);
  for (auto& [position, stack] : layersDict) stack.clear();
  layersDict[Position::Bottom].push_back(root);
  root->layerIndex = 0;
  // This must follow the hiding above, which puts game layers into the cache where this call finds
  // them.
  RemoveLayerGame();
  UnloadAllAssets();
  if (sluice::Transform* first = root->transform().GetChild(0)) first->localPosition = {0, 0, 0};
  root->gameObject().SetActive(true);
  // The root may have been covered or switched off, so it goes through a full disable, show and
  // enable.
  root->DisableLayer();
  root->ShowLayer();
  root->EnableLayer();
}

// Unlike GotoLogin, this empties only Middle and Top and leaves the Bottom stack as it stands.
void UICanvasController::BackToLogin() {
  HideLoading();
  const std::vector<AbsUICanvas*> middle = layersDict[Position::Middle];
  const std::vector<AbsUICanvas*> top = layersDict[Position::Top];
  for (AbsUICanvas* layer : middle) PrivateHide(layer);
  for (AbsUICanvas* layer : top) PrivateHide(layer);
  layersDict[Position::Middle].clear();
  layersDict[Position::Top].clear();
  RemoveLayerGame();
  UnloadAllAssets();
}

void UICanvasController::ShowLoading() { ShowLoading(true); }

void UICanvasController::ShowLoading(bool autoHide) {
  if (UICanvasLoading* loading = layerLoading.Get()) loading->ShowLoading(autoHide);
}

void UICanvasController::HideLoading() {
  if (UICanvasLoading* loading = layerLoading.Get()) loading->HideLoading();
}

bool UICanvasController::IsLayerLoadingActive() const {
  const UICanvasLoading* loading = layerLoading.Get();
  return loading && loading->gameObject().activeSelf();
}

void UICanvasController::UnloadAllAssets() { StartCoroutine(UnloadAllUnusedAssets()); }

sluice::Routine UICanvasController::UnloadAllUnusedAssets() {
  // Releasing: destroyed layers leave at the end of the frame, taking everything they own with them. The
  // content cache's parsed templates stay, since the next opening of a layer reuses them and they cannot be
  // released one by one. Reclaiming: C++ has no collector to run, the memory went back with the objects.
  co_await sluice::NextFrame{};
}

void UICanvasController::Start() {
  dataGlobal = GameServices::Current().director;
  // Builds the ready layers ahead of time and parks them in the cache, so a later CreateLayer
  // finds them there. The hide calls balance the ShowLayer that CreateLayer has already made.
  for (UICanvasKey key : readyLayers) {
    AbsUICanvas* layer = CreateLayer(key);
    if (!layer) continue;
    layer->BeforeHideLayer();
    layer->HideLayer();
    layer->gameObject().SetActive(false);
    CacheLayer(layer);
  }
  // Scenes started without the director (tools, tests) keep the first layer of their content.
  if (const SceneRequest* request = GameServices::Current().scene) firstLayer = request->firstLayer;
  if (firstLayer == UICanvasKey::NONE) return;
  AbsUICanvas* first = CreateLayer(firstLayer);
  // ShowLayer accepts the null of a failed creation, so the check can wait until the next line.
  ShowLayer(first);
  if (first) first->FirstLoadLayer();
}

void UICanvasController::Update() {
  if (!engine().input.backPressed()) return;
  // A full-screen ad covers every layer; the key is the ad's, and our ads offer nothing for it.
  if (AdManager* ads = GameServices::Current().ads; ads && ads->service() && ads->service()->IsShowingFullScreen()) return;
  AbsUICanvas* top = GetCurrentLayer(Position::Bottom);
  // A press while the popup is still opening is dropped, not kept for later. Layers of other
  // animation types do not react to the key here.
  if (top && top->layerAnimType == AbsUICanvas::AnimType::Popup && top->isLayerAnimOpenDone) top->ProcessBackButton();
}

void UICanvasController::Deserialize(sluice::FieldReader& r) {
  r.Field("uiCamera", uiCamera);
  r.Field("layerLoading", layerLoading);
  r.Field("firstLayer", firstLayer, kKeyNames);
  r.Field("deepOrder", deepOrder);
  r.Field("deepPlaneDistance", deepPlaneDistance);
  std::vector<int> starts;
  r.Field("deepOrderStarts", starts);
  // At most three values are taken, and a shorter list keeps the remaining defaults: {10, 70}
  // gives 10, 70, 120.
  std::copy_n(starts.begin(), std::min<size_t>(starts.size(), 3), deepOrderStarts);
  std::vector<int> distances;
  r.Field("planeDistanceStarts", distances);
  std::copy_n(distances.begin(), std::min<size_t>(distances.size(), 3), planeDistanceStarts);
  std::vector<std::string> ready;
  r.Field("readyLayers", ready);
  readyLayers.clear();
  for (const std::string& name : ready) {
    if (auto key = UICanvasKeyFromName(name)) readyLayers.push_back(*key);
    else sluice::LogWarning("ui: readyLayers: no layer key '" + name + "'; skipped");
  }
  // Only the path is read here; Awake loads the table from it.
  r.Field("data", dataPath_);
}
