/*
 * Sends the shadow back through the mini-game singleton; with no manager or pools it is only
 * hidden.
 */
#include "minigame/shadow_object.h"

#include "minigame/mini_game_manager.h"
#include "minigame/object_pool_manager.h"

void ShadowObject::Recycle() {
  if (MiniGameManager* manager = MiniGameManager::instance)
    if (ObjectPoolManager* pools = manager->objectPoolManager) pools->RecycleShadow(this);
  SetActive(false);
}
