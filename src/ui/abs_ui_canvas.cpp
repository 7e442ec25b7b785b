/*
 * Carries a UI layer through opening, covering, closing and caching on behalf of its host.
 * InitLayer must run first, because it stores the host and looks up the canvas, animator and
 * raycaster that the other methods use, each of which may be null. PlayAnimation starts an open or
 * close animation, and the matching done callback then switches the animator off and updates
 * isLayerAnimOpenDone.
 */
#include "ui/abs_ui_canvas.h"

#include "core/utils.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "sound/audio_assistant.h"
#include "ui/layer_host.h"
#include "ui/ui_child_canvas.h"

void AbsUICanvas::StartLayer() {
  // With no opening animation, no callback will arrive to set the flag, so the layer counts as
  // open at once.
  if (layerAnimType == AnimType::None) isLayerAnimOpenDone = true;
}

void AbsUICanvas::EnableLayer() {
  if (graphicRaycaster) graphicRaycaster->SetEnabled(true);
}

void AbsUICanvas::DisableLayer() {
  // Middle layers (HUD-like bands) keep taking touches while covered.
  if (position == Position::Middle) return;
  if (graphicRaycaster) graphicRaycaster->SetEnabled(false);
}

void AbsUICanvas::Close() {
  // Off at once, so a closing layer takes no further taps during its close animation.
  if (graphicRaycaster) graphicRaycaster->SetEnabled(false);
  if (host_) host_->HideLayer(this);
  AudioAssistant::Shot(NameSound::UI_Touch);
}

void AbsUICanvas::ProcessBackButton() {
  if (isAllowBack) Close();
}

void AbsUICanvas::OnLayerOpenDone() {
  if (anim) anim->SetEnabled(false);
  FunctionHelper::ShowDebug("Open done");
  isLayerAnimOpenDone = true;
  ResetContent();
}

void AbsUICanvas::OnLayerCloseDone() {
  if (anim) anim->SetEnabled(false);
  FunctionHelper::ShowDebug("Close done");
  // The subclass hook runs before the host caches the layer, so it still sees the layer as it was
  // when shown.
  HideLayer();
  if (host_) host_->CacheLayer(this);
  isLayerAnimOpenDone = false;
}

void AbsUICanvas::InitLayer(UICanvasKey key, LayerHost* host) {
  host_ = host;
  isLayerAnimOpenDone = false;
  layerKey = key;
  dataGlobal = services.director;
  canvas = GetComponent<sluice::UICanvas>();
  anim = GetComponent<sluice::Animator>();
  graphicRaycaster = GetComponent<sluice::GraphicRaycaster>();
}

void AbsUICanvas::SetSortOrder(int order) {
  if (!canvas) return;
  canvas->sortingOrder = order;
  // Child canvases take their order from this one, so they are recomputed on every change;
  // references that no longer resolve are skipped.
  for (const auto& child : childOrders)
    if (UIChildCanvas* element = child.Get()) element->ResetOrder(canvas->sortingOrder);
}

void AbsUICanvas::ResetPosition() {
  if (sluice::GameObject* content = gContentAll.Get()) content->transform().localPosition = {0, 0, 0};
}

void AbsUICanvas::PlayAnimation(AnimKey key) {
  // Without an animator there is nothing to wait for, so the flag is set immediately.
  if (!anim) {
    isLayerAnimOpenDone = true;
    return;
  }
  isLayerAnimOpenDone = false;
  anim->SetEnabled(true);
  if (key == AnimKey::OpenPopup) {
    StartCoroutine(ResetContentSafety());
    anim->SetTrigger("OpenPopup");
  } else {
    anim->SetTrigger("ClosePopup");
  }
}

// Fallback for an opening that has not brought the content to full opacity: after 0.5 seconds, an
// alpha still below 1 makes the content jump to its fully shown state.
sluice::Routine AbsUICanvas::ResetContentSafety() {
  co_await sluice::WaitForSeconds{0.5f};
  sluice::GameObject* content = gContentAll.Get();
  auto* group = content ? content->GetComponent<sluice::CanvasGroup>() : nullptr;
  if (group && group->alpha < 1) ResetContent();
}

void AbsUICanvas::ResetContent() {
  sluice::GameObject* content = gContentAll.Get();
  if (!content) return;
  content->transform().localScale = {1, 1, 1};
  content->transform().localPosition = {0, 0, 0};
  if (auto* group = content->GetComponent<sluice::CanvasGroup>()) group->alpha = 1;
}

void AbsUICanvas::Deserialize(sluice::FieldReader& r) {
  r.Field("gContentAll", gContentAll);
  r.Field("layerAnimType", layerAnimType, {"None", "Popup"});
  r.Field("allowDestroy", allowDestroy);
  r.Field("isGameLayer", isGameLayer);
  r.Field("hideBehindLayers", hideBehindLayers);
  r.Field("position", position, {"Bottom", "Middle", "Top"});
  r.Field("childOrders", childOrders);
  r.Field("isAllowBack", isAllowBack);
}
