// The one message box of the game: title, message, up to two answer buttons with free labels, an optional
// close button and coin icon; the answer reaches a callback after the popup has started closing.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "ui/abs_ui_canvas.h"

class BaseDataUserUIShow;

class UICanvasPopup : public AbsUICanvas {
 public:
  using Result = std::function<void(bool)>;

  sluice::Ref<sluice::UIText> txtInfo;
  sluice::Ref<sluice::UIText> txtTitle;
  sluice::Ref<sluice::UIText> txtBtOk;
  sluice::Ref<sluice::UIText> txtBtCancel;
  sluice::Ref<sluice::UIButton> btnOk;
  sluice::Ref<sluice::UIButton> btnNotOk;
  sluice::Ref<sluice::UIButton> btnClose;
  sluice::Ref<sluice::GameObject> gButtonGroup;
  sluice::Ref<sluice::GameObject> objCoin;
  std::vector<sluice::Ref<BaseDataUserUIShow>> listBaseUserData;
  // Layout: a message without answer buttons gets a shorter panel, its top edge kept in place.
  sluice::Ref<sluice::UIImage> panel;
  float panelHeightNoButtons = 0;  // 0 keeps the authored height

  // No answer buttons.
  static void OpenPopup(const std::string& title, const std::string& content, bool isClose = true,
                        bool isShowCoin = false);
  // One button, "OK".
  static void OpenPopup(const std::string& title, const std::string& content, Result action, bool isClose,
                        bool isShowCoin = false);
  // One button, "OK", for any callable: a captureless lambda would otherwise turn into a bool and pick the
  // form without buttons.
  template <class F>
    requires std::is_invocable_v<F&, bool> && (!std::is_same_v<std::decay_t<F>, Result>)
  static void OpenPopup(const std::string& title, const std::string& content, F&& action, bool isClose,
                        bool isShowCoin = false) {
    OpenPopup(title, content, Result(std::forward<F>(action)), isClose, isShowCoin);
  }
  // Two buttons with the given labels.
  static void OpenPopup(const std::string& title, const std::string& content, const std::string& strBtOk,
                        const std::string& strBtCancel, Result action, bool isClose, bool isShowCoin = false);

  void ShowPopup(const std::string& title, const std::string& strInfo, const std::string& strBtOK,
                 const std::string& strBtnNotOk, Result action, bool isClose, bool isShowCoin);
  void OnClickButtonOk();
  void OnClickButtonNotOk();
  void OnClickButtonCancel();

  void StartLayer() override;
  void HideLayer() override;
  void Deserialize(sluice::FieldReader& reader) override;

  // What the open popup shows, for the QA snapshot.
  std::vector<std::string> ShownButtonLabels() const;

 private:
  void FitPanel(bool withButtons);
  Result ResultAction;
  float authoredPanelHeight_ = -1, authoredPanelY_ = 0;
};
