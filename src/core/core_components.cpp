/*
 * Binds component classes to fixed name strings; renaming a class must leave its string unchanged.
 */
#include "core/core_components.h"

#include "core/event_manager.h"
#include "core/user_profile_controller.h"
#include "engine/scene/registry.h"

void RegisterCoreComponents(sluice::ComponentRegistry& r) {
  r.Register<UserProfileController>("UserProfileController");
  r.Register<EventManager>("EventManager");
}
