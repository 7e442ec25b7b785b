/*
 * Shows the overlay by activating its object and, on request, starts a coroutine that hides it
 * through the controller.
 */
#include "ui/ui_canvas_loading.h"

#include "core/utils.h"
#include "ui/ui_canvas_controller.h"

void UICanvasLoading::ShowLoading(bool autoHide) {
  gameObject().SetActive(true);
  if (autoHide) StartCoroutine(AutoHide());
}

void UICanvasLoading::HideLoading() {
  FunctionHelper::ShowDebug("Close Loading");
  // Ends a pending AutoHide too, which could otherwise cut a later showing short.
  StopAllCoroutines();
  gameObject().SetActive(false);
}

sluice::Routine UICanvasLoading::AutoHide() {
  co_await sluice::WaitForSeconds{60};
  if (UICanvasController* controller = UICanvasController::Instance()) controller->HideLoading();
}
