#include "screens/ui_setting.h"

#include "engine/scene/field_reader.h"
#include "ui/base_data_user_ui_show.h"

void UI_Setting::StartLayer() {
  AbsUICanvas::StartLayer();
  for (auto& display : listBaseUserData)
    if (auto* d = display.Get()) d->Init();
  if (auto* back = btnBack.Get()) back->AddListener([this] { Close(); });
  if (auto* version = txtVersion.Get()) version->text = std::string("Sluice  v") + SLUICE_VERSION;
}

void UI_Setting::Deserialize(sluice::FieldReader& r) {
  r.Field("btnBack", btnBack);
  r.Field("txtVersion", txtVersion);
  r.Field("listBaseUserData", listBaseUserData);
  AbsUICanvas::Deserialize(r);
}
