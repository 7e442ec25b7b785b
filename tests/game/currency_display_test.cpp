#include "core/event_manager.h"
#include "core/user_profile_controller.h"
#include "engine/ui/text.h"
#include "flow/data_manager.h"
#include "game_fixture.h"
#include "ui/data_user_show_value.h"

namespace {

class CurrencyDisplayTest : public GameFixture {
 protected:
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
  days->txtShowValue->text = "untouched";
  profile().UpdateBaseItem(USER_DATA_SIMPLE::DIAMOND, 7);
  EXPECT_EQ(Shown(days), "untouched");
}

}  // namespace
