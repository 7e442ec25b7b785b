// The one layer stack of a scene: builds layers from the template table by key, keeps the visible ones in
// three ordered stacks (Bottom, Middle, Top), gives each a draw order and camera distance in front of the
// layer below, caches hidden layers for reuse, routes the back key and owns the scene's loading overlay.
#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "ui/abs_ui_canvas.h"
#include "ui/data_ui_canvas.h"
#include "ui/layer_host.h"

class UICanvasLoading;

class UICanvasController : public sluice::Component, public LayerHost {
 public:
  using Position = AbsUICanvas::Position;

  // Template values.
  sluice::Ref<sluice::Camera> uiCamera;
  sluice::Ref<UICanvasLoading> layerLoading;
  UICanvasKey firstLayer = UICanvasKey::NONE;
  int deepOrder = 5;
  int deepPlaneDistance = 100;
  int deepOrderStarts[3] = {0, 60, 120};
  int planeDistanceStarts[3] = {1800, 1200, 600};
  std::vector<UICanvasKey> readyLayers;
  DataUICanvas data;

  DataManager* dataGlobal = nullptr;
  std::map<UICanvasKey, std::vector<AbsUICanvas*>> layerCachesDict;
  std::map<Position, std::vector<AbsUICanvas*>> layersDict;

  static inline UICanvasController* instance = nullptr;
  // The scene's controller; searched for when none is cached.
  static UICanvasController* Instance();

  AbsUICanvas* CreateLayer(UICanvasKey key, const nlohmann::json* templ = nullptr);
  AbsUICanvas* ShowLayer(AbsUICanvas* layer);
  AbsUICanvas* ShowLayer(UICanvasKey key) { return ShowLayer(CreateLayer(key)); }
  AbsUICanvas* ShowLayer(UICanvasKey key, const nlohmann::json* templ) { return ShowLayer(CreateLayer(key, templ)); }
  void HideLayer(AbsUICanvas* layer) override;
  void HideLayer(UICanvasKey key) { HideLayer(GetLayer(key)); }
  void CacheLayer(AbsUICanvas* layer) override;

  AbsUICanvas* GetLayer(UICanvasKey key) const;
  template <class T>
  T* GetLayer() const {
    for (Position p : {Position::Bottom, Position::Middle, Position::Top})
      for (AbsUICanvas* layer : layersDict.at(p))
        if (auto* t = dynamic_cast<T*>(layer)) return t;
    return nullptr;
  }
  AbsUICanvas* GetCurrentLayer(Position position) const;
  bool IsCurrentLayer(UICanvasKey key) const;
  bool IsLayerExisted(UICanvasKey key) const;
  bool IsCachedLayer(UICanvasKey key) const;

  void CloseAllPopupBottom();
  void RemoveLayerGame();
  // Start it on this controller: StartCoroutine(WaitRemoveLayerGame(layer)).
  sluice::Routine WaitRemoveLayerGame(sluice::Ref<AbsUICanvas> layer);
  void GotoLogin();
  void BackToLogin();

  void ShowLoading();
  void ShowLoading(bool autoHide);
  void HideLoading();
  bool IsLayerLoadingActive() const;

  void UnloadAllAssets();

  // Keys of layerCachesDict in the order they entered the cache.
  const std::vector<UICanvasKey>& cachedKeys() const { return cacheOrder_; }

  UICanvasController();
  void Awake() override;
  void Start() override;
  void Update() override;  // the back key
  void OnDestroy() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  void PrivateHide(AbsUICanvas* layer);
  void DestroyLayerObject(AbsUICanvas* layer);
  sluice::Routine UnloadAllUnusedAssets();
  std::vector<UICanvasKey> cacheOrder_;
  std::string dataPath_;
};
