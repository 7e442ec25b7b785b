/*
 * Fills the registry it is given with the UI component classes, each under a string spelled like
 * its class, so that content can ask for them by name.
 */
#include "ui/ui_components.h"

#include "engine/scene/registry.h"
#include "ui/abs_ui_canvas.h"
#include "ui/base_data_user_ui_show.h"
#include "ui/canvas_obj_control.h"
#include "ui/data_user_show_value.h"
#include "ui/extend_button.h"
#include "ui/loading_dots.h"
#include "ui/popup_animator.h"
#include "ui/ui_canvas_controller.h"
#include "ui/ui_canvas_loading.h"
#include "ui/ui_canvas_popup.h"
#include "ui/ui_child_canvas.h"
#include "ui/ui_scale_to_fit.h"

// A new UI component needs its own line here. Renaming a C++ class must not change its string, or
// content that uses the old name no longer matches.
void RegisterUiComponents(sluice::ComponentRegistry& r) {
  r.Register<BaseDataUserUIShow>("BaseDataUserUIShow");
  r.Register<DataUserShowValue>("DataUserShowValue");
  // A plain layer, for screens whose template needs no code of their own.
  r.Register<AbsUICanvas>("AbsUICanvas");
  r.Register<UICanvasController>("UICanvasController");
  r.Register<UICanvasPopup>("UICanvasPopup");
  r.Register<UICanvasLoading>("UICanvasLoading");
  r.Register<PopupAnimator>("PopupAnimator");
  r.Register<LoadingDots>("LoadingDots");
  r.Register<UIChildCanvas>("UIChildCanvas");
  r.Register<UIScaleToFit>("UIScaleToFit");
  r.Register<ExtendButton>("ExtendButton");
  r.Register<CanvasObj_control>("CanvasObj_control");
}
