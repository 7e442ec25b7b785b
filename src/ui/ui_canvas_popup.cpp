/*
 * Shows a message with up to two answer buttons, a close button and a coin display. The static
 * OpenPopup overloads all pass through Open, which gets a layer from the scene's controller and
 * then fills it through ShowPopup. Because the layer can be reused from the cache, HideLayer
 * switches the buttons off and ShowPopup switches on those the next message needs.
 */
#include "ui/ui_canvas_popup.h"

#include "engine/scene/field_reader.h"
#include "sound/audio_assistant.h"
#include "ui/base_data_user_ui_show.h"
#include "ui/ui_canvas_controller.h"

namespace {
void Open(const std::string& title, const std::string& content, const std::string& strBtOk,
          const std::string& strBtCancel, UICanvasPopup::Result action, bool isClose, bool isShowCoin) {
  UICanvasController* controller = UICanvasController::Instance();
  // Without a controller the message is dropped and the action is not called.
  if (!controller) return;
  // The same message is never shown twice at once.
  if (UICanvasPopup* open = controller->GetLayer<UICanvasPopup>(); open && open->txtInfo && open->txtInfo->text == content)
    return;
  // The cast gives null if the layer could not be created or is of another class, and then nothing
  // is filled in.
  auto* popup = dynamic_cast<UICanvasPopup*>(controller->ShowLayer(controller->CreateLayer(UICanvasKey::POPUP)));
  if (popup) popup->ShowPopup(title, content, strBtOk, strBtCancel, std::move(action), isClose, isShowCoin);
}

void SetActive(const sluice::Ref<sluice::GameObject>& object, bool value) {
  if (sluice::GameObject* o = object.Get()) o->SetActive(value);
}
// For a component reference, the object that carries it is switched; a null reference is ignored.
template <class T>
void SetActive(const sluice::Ref<T>& component, bool value) {
  if (T* c = component.Get()) c->gameObject().SetActive(value);
}
}  // namespace

void UICanvasPopup::OpenPopup(const std::string& title, const std::string& content, bool isClose, bool isShowCoin) {
  // Two empty labels mean no button group, so isClose decides whether the popup offers a button of
  // its own.
  Open(title, content, "", "", nullptr, isClose, isShowCoin);
}

void UICanvasPopup::OpenPopup(const std::string& title, const std::string& content, Result action, bool isClose,
                              bool isShowCoin) {
  Open(title, content, "OK", "", std::move(action), isClose, isShowCoin);
}

void UICanvasPopup::OpenPopup(const std::string& title, const std::string& content, const std::string& strBtOk,
                              const std::string& strBtCancel, Result action, bool isClose, bool isShowCoin) {
  Open(title, content, strBtOk, strBtCancel, std::move(action), isClose, isShowCoin);
}

void UICanvasPopup::ShowPopup(const std::string& title, const std::string& strInfo, const std::string& strBtOK,
                              const std::string& strBtnNotOk, Result action, bool isClose, bool isShowCoin) {
  ResultAction = std::move(action);
  if (txtInfo) txtInfo->text = strInfo;
  if (txtTitle) txtTitle->text = title;
  // An empty label means that button is not wanted. It is not switched off here: that relies on
  // HideLayer having done so after the previous use.
  if (strBtOK.empty() && strBtnNotOk.empty()) {
    SetActive(gButtonGroup, false);
  } else {
    SetActive(gButtonGroup, true);
    if (!strBtOK.empty()) {
      SetActive(btnOk, true);
      if (txtBtOk) txtBtOk->text = strBtOK;
    }
    if (!strBtnNotOk.empty()) {
      SetActive(btnNotOk, true);
      if (txtBtCancel) txtBtCancel->text = strBtnNotOk;
    }
  }
  SetActive(btnClose, isClose);
  SetActive(objCoin, isShowCoin);
  FitPanel(!strBtOK.empty() || !strBtnNotOk.empty());
}

void UICanvasPopup::FitPanel(bool withButtons) {
  sluice::UIImage* image = panel.Get();
  // A panelHeightNoButtons of 0 or less turns the fitting off.
  if (!image || panelHeightNoButtons <= 0) return;
  sluice::Vec3& position = image->transform().localPosition;
  // A negative height means not measured yet. The authored values are taken once, since later
  // calls would read an already fitted panel.
  if (authoredPanelHeight_ < 0) {
    authoredPanelHeight_ = image->size.y;
    authoredPanelY_ = position.y;
  }
  // The top edge stays put while the height changes. A panel 600 high at y = 0 has its top at
  // -300; at 400 high its centre moves to -300 + 200 = -100.
  const float top = authoredPanelY_ - authoredPanelHeight_ * 0.5f;
  image->size.y = withButtons ? authoredPanelHeight_ : panelHeightNoButtons;
  position.y = top + image->size.y * 0.5f;
}

void UICanvasPopup::OnClickButtonOk() {
  AudioAssistant::Shot(NameSound::UI_Touch);
  // Closing comes before the action, so whatever the action opens follows this popup's request to
  // leave.
  Close();
  if (ResultAction) ResultAction(true);
}

void UICanvasPopup::OnClickButtonNotOk() {
  AudioAssistant::Shot(NameSound::UI_Touch);
  Close();
  if (ResultAction) ResultAction(false);
}

// Closes without calling ResultAction, so the caller gets neither true nor false.
void UICanvasPopup::OnClickButtonCancel() { Close(); }

// The controller calls this once per built layer, which keeps a reused popup from collecting
// duplicate listeners.
void UICanvasPopup::StartLayer() {
  AbsUICanvas::StartLayer();
  if (btnNotOk) btnNotOk->AddListener([this] { OnClickButtonNotOk(); });
  if (btnOk) btnOk->AddListener([this] { OnClickButtonOk(); });
  if (btnClose) btnClose->AddListener([this] { OnClickButtonCancel(); });
  for (const auto& display : listBaseUserData)
    if (BaseDataUserUIShow* d = display.Get()) d->Init();
}

// The texts and the coin display need no reset, as ShowPopup sets them for each message.
void UICanvasPopup::HideLayer() {
  AbsUICanvas::HideLayer();
  SetActive(gButtonGroup, false);
  SetActive(btnOk, false);
  SetActive(btnNotOk, false);
  SetActive(btnClose, false);
}

// Lists the visible labels, OK first. A button without a text component gives an empty string, and
// a hidden group gives an empty list.
std::vector<std::string> UICanvasPopup::ShownButtonLabels() const {
  std::vector<std::string> labels;
  const sluice::GameObject* group = gButtonGroup.Get();
  if (!group || !group->activeInHierarchy()) return labels;
  if (btnOk && btnOk->gameObject().activeInHierarchy()) labels.push_back(txtBtOk ? txtBtOk->text : "");
  if (btnNotOk && btnNotOk->gameObject().activeInHierarchy()) labels.push_back(txtBtCancel ? txtBtCancel->text : "");
  return labels;
}

void UICanvasPopup::Deserialize(sluice::FieldReader& r) {
  AbsUICanvas::Deserialize(r);
  r.Field("txtInfo", txtInfo);
  r.Field("txtTitle", txtTitle);
  r.Field("txtBtOk", txtBtOk);
  r.Field("txtBtCancel", txtBtCancel);
  r.Field("btnOk", btnOk);
  r.Field("btnNotOk", btnNotOk);
  r.Field("btnClose", btnClose);
  r.Field("gButtonGroup", gButtonGroup);
  r.Field("objCoin", objCoin);
  r.Field("listBaseUserData", listBaseUserData);
  r.Field("panel", panel);
  r.Field("panelHeightNoButtons", panelHeightNoButtons);
}
