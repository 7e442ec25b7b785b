// Registers the UI framework's components (layers, popup, overlay, animator and widgets) by content name.
#pragma once

namespace sluice {
class ComponentRegistry;
}

void RegisterUiComponents(sluice::ComponentRegistry& registry);
