/*
 * Checks how the player's profile is set up, loaded, repaired, changed and written back, and tests
 * number shortening and the star rule on their own. A profile test puts any values it needs into
 * the store, boots the real start scene, and then compares the loaded record with the store.
 * Restart replaces the engine while the store lives on, which is how lasting values are proved.
 * References taken from an earlier Boot must not be used after it, and Boot has to be called again
 * to get the new profile and subscribe to its events.
 */
#include <algorithm>
#include <limits>
#include <tuple>

#include "core/data_config.h"
#include "core/event_manager.h"
#include "core/level_result.h"
#include "core/player_pref_manager.h"
#include "core/user_profile_controller.h"
#include "core/utils.h"
#include "flow/data_manager.h"
#include "screens/ui_lobby_controller.h"
#include "engine/ui/button.h"
#include "game_fixture.h"

namespace {

class ProfileTest : public GameFixture {
 protected:
  // Boots the real start scene: the director loads (or sets up) the profile.
  UserProfileController& Boot() {
    EXPECT_TRUE(engine().LoadScene("Start"));
    Frames(2);
    EXPECT_NE(DataManager::instance, nullptr);
    auto& profile = *DataManager::instance->userProfile;
    // Cleared once loading is done, so that the list holds just the changes a test makes itself.
    notified.clear();
    DataManager::instance->eventManager->SendUpdateBaseDataUser.Add([this, &profile](USER_DATA_SIMPLE t) {
      notified.push_back(t);
      // Reads the store from inside the notification, which shows whether the event comes before
      // or after the write. A key that is not there reads as -1.
      storedWhenNotified = store_->GetInt("keyDataUser" + ToString(t), -1);
      // This is the diamond count whichever value the event is about, so it means something only
      // in tests that change diamonds.
      recordWhenNotified = profile.dataPlayer.diamond;
    });
    return profile;
  }
  void Restart() {
    // The old engine goes first, so that two are not alive at once. The analytics service is set
    // globally and would otherwise outlast the engine it was made for.
    engine_.reset();
    AnalyticHelper::SetService(nullptr);
    auto registry = std::make_shared<sluice::ComponentRegistry>();
    sluice::RegisterEngineComponents(*registry);
    RegisterGameComponents(*registry);
    engine_ = std::make_unique<sluice::Engine>(std::filesystem::path(SLUICE_TEST_DIR) / ".." / "content", registry);
  }
  std::vector<USER_DATA_SIMPLE> notified;
  int storedWhenNotified = 0;
  int recordWhenNotified = 0;
};

TEST_F(ProfileTest, FirstRunSetsUpOnceAndTheSecondStartKeepsTheValues) {
  auto& p = Boot();
  EXPECT_EQ(engine().sceneName(), "Lobby");
  EXPECT_TRUE(p.IsUnlockThisSkin(100));
  EXPECT_FALSE(p.IsUnlockThisSkin(101));
  EXPECT_EQ(p.GetAmountSkinUnlocked(), 1);
  // Skin ids start at 100 while the chosen skin is stored as an index from 0, so skin 100 is index
  // 0 and skin 103 is index 3.
  EXPECT_EQ(p.dataPlayer.currentChooseSkinIndex, 0);
  EXPECT_EQ(p.dataPlayer.diamond, 0);
  EXPECT_TRUE(p.dataPlayer.isOnMusic && p.dataPlayer.isOnSound);
  EXPECT_EQ(store_->GetInt("KeyFirstTimePlayGame"), 1);
  EXPECT_TRUE(store_->HasKey("KeyFirstTimeUpdate1.1"));
  // The default of 7 differs from the expected 0, so this passes only if a 0 was really stored.
  EXPECT_EQ(store_->GetInt("KeyFirstTimeUpdate1.1", 7), 0);
  EXPECT_FLOAT_EQ(store_->GetFloat("Music Volume"), 0.8f);
  EXPECT_FLOAT_EQ(store_->GetFloat("SFX Volume"), 0.5f);

  p.UpdateBaseItem(USER_DATA_SIMPLE::DIAMOND, 42);
  store_->SetInt("keySkinQuantity100", 3);  // a first-run step repeated would set it back to 1
  Restart();
  auto& again = Boot();
  EXPECT_EQ(again.dataPlayer.diamond, 42);
  EXPECT_EQ(again.GetSkinInventory(100)->quantity, 3);
}

TEST_F(ProfileTest, UpdateBaseItemAppliesEachRuleNotifiesThenStores) {
  auto& p = Boot();
  // Written straight to the record, which leaves the store behind. UpdateBaseItem works from the
  // record: 200 + 5 gives 205, and 205 - 100 gives the 105 stored later.
  p.dataPlayer.diamond = 200;
  p.UpdateBaseItem(USER_DATA_SIMPLE::DIAMOND, 5);
  EXPECT_EQ(p.dataPlayer.diamond, 205);
  EXPECT_EQ(recordWhenNotified, 205);   // subscribers read the new value from the record
  EXPECT_NE(storedWhenNotified, 205);   // and run before the store is written
  p.UpdateBaseItem(USER_DATA_SIMPLE::DIAMOND, -100);
  EXPECT_EQ(store_->GetInt("keyDataUserDIAMOND"), 105);
  EXPECT_EQ(notified, (std::vector<USER_DATA_SIMPLE>{USER_DATA_SIMPLE::DIAMOND, USER_DATA_SIMPLE::DIAMOND}));

  p.dataPlayer.currentLevel = 3;
  // The rule depends on the type: diamonds are added to, the current level is replaced, so 3
  // becomes 7 and not 10, and the tutorial flag is set to true even when 0 is passed.
  p.UpdateBaseItem(USER_DATA_SIMPLE::CURRENT_LEVEL, 7);
  EXPECT_EQ(p.dataPlayer.currentLevel, 7);
  p.UpdateBaseItem(USER_DATA_SIMPLE::IS_WATCHED_TUTORIAL, 0);
  EXPECT_TRUE(p.dataPlayer.isPlayedTutorial);
  EXPECT_EQ(store_->GetInt("keyDataUserIS_WATCHED_TUTORIAL"), 1);
  p.dataPlayer.dayPlay = 4;
  // GetBaseItem does not cover every type: the day count reads as 0 although the record holds 4.
  EXPECT_EQ(p.GetBaseItem(USER_DATA_SIMPLE::DAY_PLAY), 0);
  EXPECT_EQ(p.GetBaseItem(USER_DATA_SIMPLE::DIAMOND), 105);
}

TEST_F(ProfileTest, LevelProgressNeverGoesBackAndUnlockingASkinEquipsIt) {
  auto& p = Boot();
  p.dataPlayer.lastLevelReached = 6;
  // A lower level is dropped without an event. Reaching the same level again, 6 after 6, is
  // accepted and does notify.
  p.UpdateLastLevelReached(4);
  EXPECT_TRUE(notified.empty());
  EXPECT_EQ(p.dataPlayer.lastLevelReached, 6);
  p.UpdateLastLevelReached(6);
  EXPECT_EQ(notified, (std::vector<USER_DATA_SIMPLE>{USER_DATA_SIMPLE::LAST_LEVEL_REACHED}));

  notified.clear();
  // Starting from 2 shows that unlocking sets the quantity to 1 and does not add to it.
  p.GetSkinInventory(103)->quantity = 2;
  p.UnlockSkin(103);
  EXPECT_EQ(p.GetSkinInventory(103)->quantity, 1);
  EXPECT_EQ(p.dataPlayer.currentChooseSkinIndex, 3);
  EXPECT_EQ(store_->GetInt("keySkinQuantity103"), 1);
  EXPECT_EQ(store_->GetInt("keyDataUserCURRENT_SKIN_INDEX"), 3);
  EXPECT_EQ(notified, (std::vector<USER_DATA_SIMPLE>{USER_DATA_SIMPLE::CURRENT_SKIN_INDEX}));
}

TEST_F(ProfileTest, StoredFlagsAndVersionMarkersReadAsWritten) {
  store_->SetInt("keyLevelPlayed_3", 2);
  store_->SetInt("keyLevelPlayed_4", 1);
  store_->SetFloat("Music Volume", 0.0f);
  auto& p = Boot();
  // A stored flag is true only when it is 1, so the 2 stored for level 3 reads as false.
  EXPECT_FALSE(p.dataPlayer.listLevelPlayed[3]);
  EXPECT_TRUE(p.dataPlayer.listLevelPlayed[4]);
  EXPECT_EQ(p.dataPlayer.listLevelPlayed.size(), 100u);
  EXPECT_FLOAT_EQ(store_->GetFloat("Music Volume", 1), 0.0f);  // a stored 0 is not the default
  // Booting has stored 0 for this version, which means its first start is over. A stored 1 or a
  // missing marker, as for 2.0, counts as a first start.
  EXPECT_FALSE(PlayerPrefManager::IsFirstTimeUpdate("1.1"));
  store_->SetInt("KeyFirstTimeUpdate1.1", 1);
  EXPECT_TRUE(PlayerPrefManager::IsFirstTimeUpdate("1.1"));
  EXPECT_TRUE(PlayerPrefManager::IsFirstTimeUpdate("2.0"));
  PlayerPrefManager::SetDataUserSimple(USER_DATA_SIMPLE::CURRENT_SKIN_INDEX, 9);
  EXPECT_EQ(store_->GetInt("keyDataUserCURRENT_SKIN_INDEX"), 9);
}

TEST_F(ProfileTest, OutOfRangeStoredValuesAreRepairedAndTheRestKept) {
  // Marks the first run as done, so that Boot loads the stored values and does not set up a new
  // profile.
  store_->SetInt("KeyFirstTimePlayGame", 1);
  store_->SetInt("keySkinQuantity104", 1);
  store_->SetInt("keyLevelWinned_2", 1);
  struct Case {
    const char* key;
    int stored;
    int loaded;
    int32_t DataPlayer::*field;
  };
  // The last valid skin index is 14, so 15 falls back to 0 while 14 is kept. The largest int is a
  // valid diamond count, so the last row must pass unchanged and without a log line.
  const Case cases[] = {
      {"keyDataUserLAST_LEVEL_REACHED", -3, 0, &DataPlayer::lastLevelReached},
      {"keyDataUserCURRENT_LEVEL", -1, 0, &DataPlayer::currentLevel},
      {"keyDataUserCURRENT_SKIN_INDEX", 15, 0, &DataPlayer::currentChooseSkinIndex},
      {"keyDataUserCURRENT_SKIN_INDEX", -2, 0, &DataPlayer::currentChooseSkinIndex},
      {"keyDataUserDIAMOND", -50, 0, &DataPlayer::diamond},
      {"keyDataUserTIME_PLAY_SAVED", -7, 0, &DataPlayer::timePlaySavedInSecond},
      {"keyDataUserCURRENT_SKIN_INDEX", 14, 14, &DataPlayer::currentChooseSkinIndex},
      {"keyDataUserDIAMOND", 2147483647, 2147483647, &DataPlayer::diamond},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
    store_->SetInt(c.key, c.stored);
    store_->SetInt("keyDataUserDAY_PLAY", 4);
    sluice::ClearRecentLogLines();
    auto& p = Boot();
    EXPECT_EQ(p.dataPlayer.*c.field, c.loaded);
    // The repaired value has to be written back as well, or the same repair would be made and
    // logged at every start.
    EXPECT_EQ(store_->GetInt(c.key), c.loaded);
    const auto& log = sluice::RecentLogLines();
    const bool logged = std::any_of(log.begin(), log.end(), [](const std::string& line) {
      return line.find("profile: stored") != std::string::npos;
    });
    EXPECT_EQ(logged, c.stored != c.loaded);
    EXPECT_EQ(p.dataPlayer.dayPlay, 4);
    EXPECT_TRUE(p.IsUnlockThisSkin(104));
    EXPECT_TRUE(p.dataPlayer.listLevelWon[2]);
    EXPECT_EQ(DataManager::instance->GetLevelToPlay(), 0);
    // The store carries over into the next case, but a repaired value is valid there and adds no
    // log line of its own.
    Restart();
  }
}

TEST_F(ProfileTest, ANegativeStoredLevelStillLetsTheLobbyPlay) {
  store_->SetInt("KeyFirstTimePlayGame", 1);
  store_->SetInt("keyDataUserLAST_LEVEL_REACHED", -3);
  Boot();
  // Gives the lobby time to appear before its button is used. The frames after the click do the
  // same for the change of scene.
  Frames(60);
  auto* lobby = engine().FindObjectOfType<UI_LobbyController>();
  ASSERT_NE(lobby, nullptr);
  ASSERT_NE(lobby->btnPlay.Get(), nullptr);
  lobby->btnPlay.Get()->Click();
  Frames(60);
  EXPECT_EQ(engine().sceneName(), "GamePlay_Tugline");
}

TEST_F(ProfileTest, AddingToAStoredCountHoldsAtTheIntLimits) {
  constexpr int kMax = std::numeric_limits<int32_t>::max();
  constexpr int kMin = std::numeric_limits<int32_t>::min();
  struct Case {
    USER_DATA_SIMPLE type;
    int32_t DataPlayer::*field;
    int start, add, result;
  };
  // A sum past either end of the int range stops at that end: the maximum less 10, plus 100, gives
  // the maximum, and the minimum plus 5, less 100, gives the minimum. Landing exactly on the limit
  // and stepping back from it work as ordinary sums.
  const Case cases[] = {
      {USER_DATA_SIMPLE::DIAMOND, &DataPlayer::diamond, kMax - 10, 100, kMax},
      {USER_DATA_SIMPLE::DIAMOND, &DataPlayer::diamond, kMax, kMax, kMax},
      {USER_DATA_SIMPLE::DIAMOND, &DataPlayer::diamond, kMax - 10, 10, kMax},
      {USER_DATA_SIMPLE::DIAMOND, &DataPlayer::diamond, kMax, -1, kMax - 1},
      {USER_DATA_SIMPLE::DIAMOND, &DataPlayer::diamond, kMin + 5, -100, kMin},
      {USER_DATA_SIMPLE::DAY_PLAY, &DataPlayer::dayPlay, kMax, 1, kMax},
      {USER_DATA_SIMPLE::TIME_PLAY_SAVED, &DataPlayer::timePlaySavedInSecond, kMax - 1, 3600, kMax},
      {USER_DATA_SIMPLE::LAST_LEVEL_REACHED, &DataPlayer::lastLevelReached, kMax, 1, kMax},
  };
  auto& p = Boot();
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.type) + " " + std::to_string(c.start) + " + " + std::to_string(c.add));
    p.dataPlayer.*c.field = c.start;
    p.UpdateBaseItem(c.type, c.add);
    EXPECT_EQ(p.dataPlayer.*c.field, c.result);
    EXPECT_EQ(store_->GetInt("keyDataUser" + ToString(c.type)), c.result);
  }
  // Skin quantities are added by their own method, which has to hold at the same limit.
  SkinInventory skin;
  skin.quantity = kMax;
  skin.AddQuantity(1);
  EXPECT_EQ(skin.quantity, kMax);
}

TEST(UtilsTest, RoundBigNumberKeepsSmallValuesWholeAndUsesTheGivenDecimalPoint) {
  // 99999 stays whole, while 123456 is divided by a thousand and rounded to one decimal, 123.5k.
  // There is no unit above b, so the largest 64-bit value keeps ten digits before its decimal
  // point.
  const std::tuple<long long, char, const char*> cases[] = {
      {0, '.', "0"},          {99999, ',', "99999"},      {123456, '.', "123.5k"},
      {123456, ',', "123,5k"}, {2500000, ',', "2,5m"},     {1000000000, '.', "1.0b"},
      {1000000000, ',', "1,0b"}, {9223372036854775807LL, ',', "9223372036,9b"}};
  for (auto [value, point, text] : cases) EXPECT_EQ(Utils::RoundBigNumber(value, point), text) << value << point;
}

}  // namespace

namespace {

// A stage's best is the most stars of any win there, kept in the store and read back at the next start;
// a stored count outside 1..3 is left out and the rest of the profile loads.
TEST_F(ProfileTest, TheBestStarsOfAStageAreKeptAcrossWinsAndRestarts) {
  struct Case {
    std::vector<int> wins;  // stars of each win at stage 3, in order
    int best;
  };
  // In the fourth case the 0 and the 4 are outside 1 to 3 and are ignored, so the best stays 1. No
  // wins at all gives 0.
  const Case cases[] = {{{2}, 2}, {{3, 1}, 3}, {{1, 2, 1}, 2}, {{1, 0, 4}, 1}, {{}, 0}};
  for (const Case& c : cases) {
    // The store is emptied after the restart, so anything the old engine writes while closing is
    // wiped too and no stars pass from one case to the next.
    Restart();
    store_->DeleteAll();
    auto& p = Boot();
    for (int stars : c.wins) p.RecordStars(3, stars);
    EXPECT_EQ(p.BestStars(3), c.best);
    EXPECT_EQ(store_->GetInt("keyLevelStars_3", 0), c.best);
    EXPECT_EQ(p.BestStars(4), 0);
    Restart();
    EXPECT_EQ(Boot().BestStars(3), c.best) << "after a restart";
  }
  store_->SetInt("keyLevelStars_5", 7);
  store_->SetInt("keyLevelStars_6", 2);
  Restart();
  auto& p = Boot();
  EXPECT_EQ(p.BestStars(5), 0);
  EXPECT_EQ(p.BestStars(6), 2);
  // The stored 7 was left out at loading, so the best here counts as 0 and a single star is enough
  // to replace it.
  p.RecordStars(5, 1);
  EXPECT_EQ(store_->GetInt("keyLevelStars_5", 0), 1);
}

TEST(LevelScoreTest, StarsFollowTheShareOfTheRightColourInTheWorstCup) {
  // Three stars need the full share, and 0.95 itself still earns two. Anything lower gives one,
  // even a share of 0.
  const std::pair<float, int> cases[] = {{1.0f, 3}, {0.99f, 2}, {0.95f, 2}, {0.9499f, 1}, {0.5f, 1}, {0.0f, 1}};
  for (const auto& [share, stars] : cases) EXPECT_EQ(LevelScore::StarsForShare(share), stars) << share;
}

}  // namespace
