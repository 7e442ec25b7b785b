// Every way the player's gems, skins, gift days and stage move: the rules of the game's economy, each one
// stored transaction, so a kill at any instant leaves the whole event or none of it. Screens ask and show;
// the ledger pays and charges through the profile, which tells the displays.
#pragma once

#include <optional>

#include "core/game_services.h"

struct LocalDateTime;
struct ShopDataSkin;

namespace Ledger {

// The stage step: the next stage of the catalogue, or a random one once it is finished (the stage reached and
// the stage to play, together).
void StepStage(const GameServices& services);
// A won level's bonus, the stars it earned kept as stage `stage`'s best, and the stage step.
void PayLevelWin(const GameServices& services, int stage, int stars);
// A watched video's reward (the shop's gems, the game-over screen's doubled bonus).
void PayVideoReward(const GameServices& services, int gems);
// A level skipped for gems: the price and the stage step; false, with nothing charged, when gems are short.
bool PaySkip(const GameServices& services);
// The price of the next random unlock: the price list's entry for the skins owned. Nothing when the list is
// too short to price it (the unlock is then not offered).
std::optional<int> NextSkinPrice(const GameServices& services);
// A random locked skin for the price of the next unlock, unlocked and worn; nothing when gems are short or
// no skin is left (the screen checks the balance first to say so).
const ShopDataSkin* BuyRandomSkin(const GameServices& services);

// What a daily gift claim gave.
struct GiftClaim {
  const ShopDataSkin* skin = nullptr;  // a character day's new skin, or null
  int gems = 0;                        // the gems it paid
};
// Claims the gift of day `day` (an index of the catalogue's gift days) at the local moment `now`, in a zone
// `offsetSeconds` east of universal time: its reward, the next day's index and the claim's date, together.
std::optional<GiftClaim> ClaimDailyGift(const GameServices& services, int day, const LocalDateTime& now,
                                        int offsetSeconds);

}  // namespace Ledger
