// A currency display as text: the value in compact form ("123.5k") on the label of its own object.
#pragma once

#include "ui/base_data_user_ui_show.h"

namespace sluice {
class UIText;
}

class DataUserShowValue : public BaseDataUserUIShow {
 public:
  sluice::UIText* txtShowValue = nullptr;  // looked up in Init

  void Init() override;
  void ShowData(USER_DATA_SIMPLE type) override;
};
