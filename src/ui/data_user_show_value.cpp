#include "ui/data_user_show_value.h"

#include "core/game_services.h"
#include "core/user_profile_controller.h"
#include "core/utils.h"
#include "engine/ui/text.h"

void DataUserShowValue::Init() {
  txtShowValue = GetComponent<sluice::UIText>();
  if (!txtShowValue) sluice::LogWarning("currency display '" + gameObject().name + "' has no text label");
  BaseDataUserUIShow::Init();
}

void DataUserShowValue::ShowData(USER_DATA_SIMPLE type) {
  if (type != userDataType || !txtShowValue) return;
  const UserProfileController* profile = GameServices::Current().profile;
  if (!profile) return;
  txtShowValue->text = Utils::RoundBigNumber(profile->GetBaseItem(type));
}
