// The QA runner against the real game: waits that game time cannot end, and the wait for a scene whose
// load a full-screen ad holds up.
#include <gtest/gtest.h>

#include "../game/game_fixture.h"
#include "ads/ads_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_router.h"
#include "flow/analytics_service.h"
#include "qa_runner.h"

namespace {

class QaRunnerTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    LocalAdsSettings().waitForWorkerEachFrame = true;  // as a headless run: the ads answer on time
    ASSERT_TRUE(engine().LoadScene("Start"));
  }
  void TearDown() override {
    LocalAdsSettings().waitForWorkerEachFrame = false;
    GameFixture::TearDown();
  }
  // A fresh game on a fresh data folder.
  void Restart() {
    TearDown();
    SetUp();
  }
  static std::vector<QaCommand> Script(const std::string& text) {
    std::string error;
    auto commands = ParseQaScript(text, &error);
    EXPECT_TRUE(commands) << error;
    return commands ? *commands : std::vector<QaCommand>{};
  }
  // One frame of a headless run driven by `runner`; false once its script has ended.
  bool Frame(QaRunner& runner) {
    const bool going = runner.BeforeFrame(engine());
    Frames(1);
    if (auto* analytics = AnalyticHelper::Service()) analytics->WaitForChecks();
    return going;
  }
  // A player's tap on the clickable button named `name`, between the runner's frames.
  bool TapButton(const std::string& name) {
    for (sluice::UIButton* button : sluice::ClickableButtons(engine()))
      if (button->gameObject().name == name) {
        const sluice::Vec2 centre = button->ScreenRect().Center();
        engine().input.QueuePointerMove(centre);
        engine().input.QueuePointerDown(centre);
        Frames(1);
        engine().input.QueuePointerUp(centre);
        Frames(1);
        return true;
      }
    return false;
  }
};

// The app-open ad is up when play-stage asks for a stage: the director's fade waits in game time, which the
// ad freezes, so the scene loads only once the player closes the ad, long after ten seconds; the wait sees it.
TEST_F(QaRunnerTest, PlayStageWaitsForTheSceneAnAdHoldsUp) {
  QaRunner runner(Script("wait 3s\nclick btnClose\nwait 1s\nfocus-lost\nfocus-gained\nwait 2\nplay-stage 0\n"
                         "expect scene == GamePlay_Tugline\n"),
                  [](const std::string&) { return true; });
  for (int i = 0; i < 60 * 30; ++i) ASSERT_TRUE(Frame(runner));
  EXPECT_EQ(engine().sceneName(), "Lobby");
  EXPECT_EQ(engine().time.timeScale, 0.0f);
  ASSERT_TRUE(TapButton("btnCloseAd"));
  int frames = 0;
  while (Frame(runner)) ASSERT_LT(++frames, 600);
  EXPECT_EQ(runner.errors(), 0);
  EXPECT_EQ(runner.failures(), 0);
}

// A wait that needs game time under a time scale left at 0 ends with an error naming it, and the script
// goes on: a wait in seconds over the pause menu, and play-stage under an app-open ad nobody closes.
TEST_F(QaRunnerTest, AWaitOnFrozenGameTimeFailsInsteadOfHanging) {
  struct Case {
    const char* name;
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"wait over the pause menu",
       "wait 30\nclick btnPlay\nwait 2.5s\nclick btnPause\nwait-real 0.5s\nwait 1.5s\nexpect timeScale == 0\n",
       "script line 6: wait 1.5s: game time is frozen (time scale 0)"},
      {"play-stage under the app-open ad",
       "wait 3s\nclick btnClose\nwait 1s\nfocus-lost\nfocus-gained\nwait 2\nplay-stage 0\nexpect scene == Lobby\n",
       "script line 7: the level scene did not load: game time is frozen (time scale 0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    QaRunner runner(Script(c.script), [](const std::string&) { return true; });
    ::testing::internal::CaptureStderr();
    const int bound = static_cast<int>(60 * (QaRunner::kFrozenSeconds + 60));
    int frames = 0;
    while (Frame(runner) && ++frames < bound) {
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_LT(frames, bound) << "the script did not end";
    EXPECT_EQ(runner.errors(), 1);
    EXPECT_EQ(runner.failures(), 0);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
}

}  // namespace
