// Creates the chosen pin-pulling level in the gameplay scene and fits the cameras to it.
#pragma once

#include <vector>

#include "engine/render/camera.h"
#include "engine/scene/ref.h"

class DataManager;

class GameManager : public sluice::Component {
 public:
  static inline GameManager* instance = nullptr;
  DataManager* dataGlobal = nullptr;
  std::vector<sluice::Ref<sluice::Camera>> Cams;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void LoadLevel();
  void Deserialize(sluice::FieldReader& reader) override;
  // A developer's level chooser: the next gameplay scene shows this content instead of the director's pick.
};
