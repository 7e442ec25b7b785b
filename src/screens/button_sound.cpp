#include "screens/button_sound.h"

#include "engine/ui/ui.h"
#include "sound/audio_assistant.h"

void ButtonSound::Start() {
  if (auto* button = GetComponent<sluice::UIButton>())
    button->AddListener([] { AudioAssistant::Shot(NameSound::UI_Touch); });
}
