/*
 * Boots the Start scene and checks how a currency counter follows the player's profile, which is
 * the one store behind the displays here. Each change goes through UpdateBaseItem, which adds a
 * signed amount and notifies the listeners that the displays register. A display can hold part of
 * the stored value back until gems land, so the tests compare the stored, held and shown values. A
 * display listens only while it is active, and a gem flight joins all this by holding, landing and
 * ringing.
 */
#include "core/event_manager.h"
#include "core/user_profile_controller.h"
#include "engine/ui/text.h"
#include "flow/data_manager.h"
#include "game_fixture.h"
#include "sound/audio_assistant.h"
#include "ui/data_user_show_value.h"
#include "ui/gem_flight.h"

namespace {

class CurrencyDisplayTest : public GameFixture {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so the helpers below can dereference
  // the director, profile and event manager without checks of their own.
  void SetUp() override {
    GameFixture::SetUp();
    ASSERT_TRUE(engine().LoadScene("Start"));
    Frames(2);
    ASSERT_TRUE(DataManager::instance && DataManager::instance->userProfile && DataManager::instance->eventManager);
  }
  UserProfileController& profile() { return *DataManager::instance->userProfile; }
  size_t Listeners() { return DataManager::instance->eventManager->SendUpdateBaseDataUser.Count(); }
  // The kit's gem counter, initialised the way its layer would.
  DataUserShowValue* Counter(const char* type = "DIAMOND") {
    // The type reaches the display through the component data on the "Value" child, so the display
    // sits one level below the counter's root; tests reach the root through its parent.
    sluice::GameObject* counter = Spawn({{"template", "UI/Kit/GemCounter"},
                                         {"children", {{{"name", "Value"},
                                                        {"components", {{{"type", "DataUserShowValue"}, {"userDataType", type}}}}}}}});
    auto* display = counter ? counter->GetComponentInChildren<DataUserShowValue>() : nullptr;
    if (display) display->Init();
    return display;
  }
  static const std::string& Shown(DataUserShowValue* display) { return display->txtShowValue->text; }
};

TEST_F(CurrencyDisplayTest, ShowsTheGemsInCompactFormAndFollowsEveryChange) {
  // The amount is a change, not a new total: 123456 shows as 123.5k, rounded to one decimal, and
  // the later -123451 leaves 5.
  profile().UpdateBaseItem(USER_DATA_SIMPLE::DIAMOND, 123456);
  DataUserShowValue* gems = Counter();
  ASSERT_TRUE(gems && gems->txtShowValue);
  EXPECT_TRUE(gems->isInited);
  EXPECT_EQ(Shown(gems), "123.5k");
  profile().UpdateBaseItem(USER_DATA_SIMPLE::DIAMOND, -123451);
  EXPECT_EQ(Shown(gems), "5");
}

TEST_F(CurrencyDisplayTest, AHiddenDisplayStopsListeningAndShowsTheCurrentValueWhenShownAgain) {
  const size_t before = Listeners();
  DataUserShowValue* gems = Counter();
  ASSERT_TRUE(gems);
  EXPECT_EQ(Listeners(), before + 1);
  sluice::GameObject& counter = gems->transform().parent()->gameObject();
  counter.SetActive(false);
  EXPECT_EQ(Listeners(), before);
  profile().UpdateBaseItem(USER_DATA_SIMPLE::DIAMOND, 40);
  // The store already holds 40 here, but the hidden display has no listener, so its text stays at
  // the old value until it is activated.
  EXPECT_EQ(Shown(gems), "0");
  counter.SetActive(true);
  EXPECT_EQ(Listeners(), before + 1);
  EXPECT_EQ(Shown(gems), "40");
  engine().Destroy(&counter);
  Frames(1);
  EXPECT_EQ(Listeners(), before);
  profile().UpdateBaseItem(USER_DATA_SIMPLE::DIAMOND, 1);  // no call reaches the destroyed display
}

TEST_F(CurrencyDisplayTest, ADisplayOfAnotherValueIgnoresGemChanges) {
  DataUserShowValue* days = Counter("DAY_PLAY");
  ASSERT_TRUE(days);
  EXPECT_EQ(days->userDataType, USER_DATA_SIMPLE::DAY_PLAY);
  EXPECT_EQ(Shown(days), "0");  // the profile reports only the gems
  // A marker text shows whether the display was redrawn at all; its old "0" could be written again
  // without being noticed.
  days->txtShowValue->text = "untouched";
  profile().UpdateBaseItem(USER_DATA_SIMPLE::DIAMOND, 7);
  EXPECT_EQ(Shown(days), "untouched");
}

// Gems in flight are held back from the value shown; each landing counts the value up, never past the store,
// never down, and the count takes the same short time whatever it adds.
TEST_F(CurrencyDisplayTest, HeldGemsShowOnlyOnceTheyLandAndTheValueCountsUpToThem) {
  profile().UpdateBaseItem(USER_DATA_SIMPLE::DIAMOND, 20);
  DataUserShowValue* gems = Counter();
  ASSERT_TRUE(gems);
  // Holding changes only what is shown: 20 stored less 20 held gives 0.
  gems->Hold(20);
  EXPECT_EQ(Shown(gems), "0");
  EXPECT_EQ(gems->stored(), 20);
  gems->Land(8);
  EXPECT_EQ(Shown(gems), "0");  // counts from where it stood
  int64_t last = 0;
  for (int frame = 0; frame < 60; ++frame) {
    Frames(1);
    // Landing 8 leaves 12 held, so the count may climb to 20 - 12 = 8 and must not step back in
    // between.
    EXPECT_GE(gems->shown(), last);
    EXPECT_LE(gems->shown(), 8);
    last = gems->shown();
  }
  EXPECT_EQ(Shown(gems), "8");
  gems->Land(12);
  // The cast drops a part frame, so two extra frames make sure the count has finished.
  Frames(static_cast<int>(DataUserShowValue::kCountSeconds * 60) + 2);
  EXPECT_EQ(Shown(gems), "20");
  EXPECT_EQ(gems->held(), 0);

  // A charge while gems are held shows at once.
  gems->Hold(10);
  EXPECT_EQ(Shown(gems), "10");
  // The charge takes the store from 20 to 15; with 10 still held, the text drops to 5 without any
  // frame being run.
  profile().UpdateBaseItem(USER_DATA_SIMPLE::DIAMOND, -5);
  EXPECT_EQ(Shown(gems), "5");
  // Hidden, the display lets go of what was held: shown again, it shows the store.
  gems->transform().parent()->gameObject().SetActive(false);
  gems->transform().parent()->gameObject().SetActive(true);
  EXPECT_EQ(Shown(gems), "15");
  EXPECT_EQ(gems->held(), 0);
}

TEST_F(CurrencyDisplayTest, AFlightLandsEveryGemOnTheCounterRingsOnceAndACutFlightHandsOverTheRest) {
  struct Case {
    int amount;
    bool cut;
  };
  // The profile carries over between rounds, so each round measures from the total the last one
  // left: 0, then 5, then 55.
  for (const Case c : {Case{5, false}, Case{50, false}, Case{20, true}}) {
    const int before = static_cast<int>(profile().dataPlayer.diamond);
    profile().UpdateBaseItem(USER_DATA_SIMPLE::DIAMOND, c.amount);
    DataUserShowValue* gems = Counter();
    DataUserShowValue* under = Counter();  // another screen's counter, showing beneath
    ASSERT_TRUE(gems && under);
    sluice::GameObject* from = Spawn({{"name", "From"}, {"position", {540, 1200}}});
    const auto& played = AudioAssistant::instance->played();
    // The play counts add up over the whole test, so the round compares with a starting count;
    // at() would throw for a sound not yet played.
    const int rang = played.count(NameSound::MONEY_COLLECT) ? played.at(NameSound::MONEY_COLLECT) : 0;
    GemFlight::Launch(*from, gems, c.amount);
    EXPECT_EQ(gems->shown(), before) << c.amount;
    EXPECT_EQ(gems->held(), c.amount);
    // The store has already grown, so the counter beneath must hold the gems back as well or it
    // would give the total away before they land.
    EXPECT_EQ(under->shown(), before);
    Frames(2);
    // Two frames in, gems are still in the air; destroying the flight must release what it held,
    // and without the sound.
    if (c.cut)
      for (GemFlight* flight : engine().FindObjectsOfType<GemFlight>()) engine().Destroy(&flight->gameObject());
    Frames(120);
    EXPECT_EQ(gems->held(), 0) << c.amount;
    EXPECT_EQ(gems->shown(), before + c.amount) << c.amount;
    EXPECT_EQ(under->shown(), before + c.amount) << c.amount;
    EXPECT_TRUE(engine().FindObjectsOfType<GemFlight>().empty());
    const int rings = (played.count(NameSound::MONEY_COLLECT) ? played.at(NameSound::MONEY_COLLECT) : 0) - rang;
    EXPECT_EQ(rings, c.cut ? 0 : 1) << c.amount;
    engine().Destroy(&gems->transform().parent()->gameObject());
    engine().Destroy(&under->transform().parent()->gameObject());
    engine().Destroy(from);
    Frames(1);
  }
}

}  // namespace
