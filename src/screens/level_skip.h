// The skip rules the HUD and the game-over screen share: the prompt, the payment with its not-enough-gems
// answer, the rewarded-video path, and what a skip or a replay finally does. Each screen keeps its own
// receivers and calls these steps from them, handing in its services.
#pragma once

#include <functional>
#include <string>

#include "core/data_config.h"
#include "core/game_services.h"
#include "screens/skip_level_way.h"
#include "ui/ui_canvas_popup.h"

namespace LevelSkip {

// The two-answer skip prompt: pay (true) or watch a video (false); its close button answers nothing.
void OpenPrompt(UICanvasPopup::Result receiver, bool isShowCoin);
// With enough gems: the ledger charges the price and steps the stage together, then `onPaid` runs. Otherwise
// asks whether to go to the shop, answering `goShop`; the balance is not touched.
void Pay(const GameServices& services, const std::function<void()>& onPaid, UICanvasPopup::Result goShop);
// Shows a rewarded video whose reward runs `onReward`, or the no-video popup when none is ready.
void WatchVideo(const GameServices& services, std::function<void()> onReward);
// The not-enough-gems prompt's answer: YES opens the shop.
void GoShop(bool isTrue);
// The skip itself: logged, the stage stepped for a watched video (a paid skip stepped it with its price), the
// next level loaded.
void Complete(const GameServices& services, SkipLevelWay way);
// "LEVEL_{n}_REPLAYED" for the player's current level.
void LogReplayed(const GameServices& services);

}  // namespace LevelSkip
