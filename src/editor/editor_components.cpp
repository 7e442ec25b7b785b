/*
 * Registers LevelEditor under the name "LevelEditor" with a component registry.
 */
#include "editor/editor_components.h"

#include "editor/level_editor.h"
#include "engine/scene/registry.h"

void RegisterEditorComponents(sluice::ComponentRegistry& registry) { registry.Register<LevelEditor>("LevelEditor"); }
