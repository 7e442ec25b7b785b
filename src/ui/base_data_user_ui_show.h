// A currency display: shows one simple profile value (normally the gems) and refreshes itself whenever the
// profile reports a change of it. The layer that owns it calls Init in its StartLayer; while hidden it does
// not listen, and it shows the current value as soon as it is shown again.
#pragma once

#include "core/user_data_simple.h"
#include "engine/scene/game_object.h"

class BaseDataUserUIShow : public sluice::Component {
 public:
  USER_DATA_SIMPLE userDataType = USER_DATA_SIMPLE::DIAMOND;
  bool isInited = false;

  virtual void Init();
  virtual void ShowData([[maybe_unused]] USER_DATA_SIMPLE type) {}

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  void Subscribe();
  void Unsubscribe();
  int subscription_ = 0;  // the event hub's id for our listener; 0 while not listening
};
