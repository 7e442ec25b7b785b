/*
 * Draws the profile value on a label, which Init finds before it runs the base Init, because that
 * one calls ShowData at once and ShowData does nothing without a label.
 */
#include "economy/data_user_show_value.h"

#include "core/user_profile_controller.h"
#include "core/utils.h"
#include "engine/ui/text.h"
#include "flow/data_manager.h"

void DataUserShowValue::Init() {
  txtShowValue = GetComponent<sluice::UIText>();
  if (!txtShowValue) sluice::LogWarning("currency display '" + gameObject().name + "' has no text label");
  BaseDataUserUIShow::Init();
}

void DataUserShowValue::ShowData(USER_DATA_SIMPLE type) {
  if (type != userDataType || !txtShowValue) return;
  DataManager* director = DataManager::instance;
  if (!director || !director->userProfile) return;
  txtShowValue->text = Utils::RoundBigNumber(director->userProfile->GetBaseItem(type));
}
