/*
 * Declares the function that registers the editor's components.
 */
#pragma once

namespace sluice {
class ComponentRegistry;
}

void RegisterEditorComponents(sluice::ComponentRegistry& registry);
