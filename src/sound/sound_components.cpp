/*
 * Lets scene content create the AudioAssistant component by its registered name.
 */
#include "sound/sound_components.h"

#include "engine/scene/registry.h"
#include "sound/audio_assistant.h"

void RegisterSoundComponents(sluice::ComponentRegistry& r) { r.Register<AudioAssistant>("AudioAssistant"); }
