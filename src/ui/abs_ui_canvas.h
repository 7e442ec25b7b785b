// The base of every UI layer (screen, overlay, popup): the values the layer stack reads to place, order,
// animate, cache or destroy it, and the hooks it calls as the layer is built, shown, covered and hidden.
// Subclasses override the hooks they need and call the base version first.
#pragma once

#include <cstdint>
#include <vector>

#include "core/game_services.h"
#include "core/ui_canvas_key.h"
#include "engine/anim/animator.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/ui/ui.h"

class DataManager;
class LayerHost;
class UIChildCanvas;

class AbsUICanvas : public sluice::Component {
 public:
  enum class AnimType : int32_t { None = 0, Popup = 1 };
  enum class AnimKey : int32_t { OpenPopup = 0, ClosePopup = 1 };
  enum class Position : int32_t { Bottom = 0, Middle = 1, Top = 2 };

  // Template values.
  sluice::Ref<sluice::GameObject> gContentAll;  // what the open/close animations move, scale and fade
  AnimType layerAnimType = AnimType::None;
  bool allowDestroy = false;
  bool isGameLayer = false;
  bool hideBehindLayers = false;
  Position position = Position::Bottom;
  std::vector<sluice::Ref<UIChildCanvas>> childOrders;
  bool isAllowBack = false;

  // Run-time state.
  sluice::Animator* anim = nullptr;
  sluice::UICanvas* canvas = nullptr;
  sluice::GraphicRaycaster* graphicRaycaster = nullptr;
  int layerIndex = 0;
  UICanvasKey layerKey = UICanvasKey::NONE;
  bool isLayerAnimOpenDone = false;
  // The director's services as they stand (null once the director has gone), handed to every layer;
  // `dataGlobal` is the director itself.
  const GameServices& services = GameServices::Current();
  DataManager* dataGlobal = nullptr;

  // Hooks, called by the layer stack.
  virtual void StartLayer();
  virtual void FirstLoadLayer() {}
  virtual void ShowLayer() {}
  virtual void EnableLayer();
  virtual void ReloadLayer() {}
  virtual void BeforeHideLayer() {}
  virtual void DisableLayer();
  virtual void HideLayer() {}
  virtual void DestroyLayer() {}
  virtual void Close();
  virtual void ProcessBackButton();
  // Called by the open and close animations when they end.
  void OnLayerOpenDone();
  void OnLayerCloseDone();

  // Once, by the stack that built the layer; a layer without a host closes and caches nothing.
  void InitLayer(UICanvasKey key, LayerHost* host);
  void SetLayerIndex(int index) { layerIndex = index; }
  void SetSortOrder(int order);
  void ResetPosition();
  void PlayAnimation(AnimKey key);

  // Subclasses read their own fields, then call the base.
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  sluice::Routine ResetContentSafety();
  LayerHost* host_ = nullptr;  // the layer lives under its host's object, so the host outlives it
  // Content fully shown: scale 1, at its place, opaque.
  void ResetContent();
};
