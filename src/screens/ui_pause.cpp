#include "screens/ui_pause.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "flow/data_manager.h"
#include "sound/audio_assistant.h"

void UI_Pause::StartLayer() {
  AbsUICanvas::StartLayer();
  if (auto* b = btnGoHome.Get()) b->AddListener([this] { OnGoHome(); });
  if (auto* b = btnResume.Get()) b->AddListener([this] { OnClickResume(); });
  engine().time.timeScale = 0;
}

void UI_Pause::OnClickResume() { Close(); }

// Game time runs again however the menu leaves the stack: Resume, or the game-over screen taking its place.
void UI_Pause::BeforeHideLayer() {
  AbsUICanvas::BeforeHideLayer();
  engine().time.timeScale = 1;
}

// The scene change takes the menu away; the director's load runs game time again.
void UI_Pause::OnGoHome() {
  AudioAssistant::Shot(NameSound::UI_Touch);
  if (DataManager* director = dataGlobal) director->LoadLevel("Lobby", UICanvasKey::CANVAS_LOBBY);
}

void UI_Pause::Deserialize(sluice::FieldReader& r) {
  AbsUICanvas::Deserialize(r);
  r.Field("btnGoHome", btnGoHome);
  r.Field("btnResume", btnResume);
}
