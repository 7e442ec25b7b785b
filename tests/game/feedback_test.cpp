// Feedback cues: the content that tunes them (bad entries skipped with a log line), a cue for every kind of
// player event, a cup's fill announced step by step, and a pulled pin that leaves the view but not the physics.
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "game_fixture.h"
#include "puzzle/feedback.h"
#include "puzzle/level_manager.h"
#include "puzzle/liquid.h"
#include "puzzle/pull_trigger_point.h"
#include "puzzle/pull_trigger_slide.h"
#include "puzzle/pull_trigget_wall.h"
#include "puzzle/water_holder.h"
#include "sound/audio_assistant.h"

using nlohmann::json;
using sluice::GameObject;

namespace {

// Counts the lines, not just their presence, so a test can require that a problem is reported
// exactly once.
int LogLinesWith(const std::string& text) {
  int n = 0;
  for (const std::string& line : sluice::RecentLogLines())
    if (line.find(text) != std::string::npos) ++n;
  return n;
}

TEST(FeedbackConfigTest, ACueWithABadFieldIsSkippedWithALogLineAndTheOthersKept) {
  struct Case {
    json cue;
    const char* logged;  // null: the cue is kept
  } cases[] = {
      {{{"sound", "PIN_PULL"}, {"volume", 0.5}, {"squash", 0.3}, {"flash", "#FF0000"}}, nullptr},
      {json::object(), nullptr},
      {{{"sound", "BOING"}}, "no sound named 'BOING'"},
      {{{"sound", 7}}, "cues.PIN_PULL.sound: expected a string"},
      {{{"volume", -0.1}}, "cues.PIN_PULL.volume: must be 0 or more"},
      {{{"volume", 1.5}}, "cues.PIN_PULL.volume: must be 1 or less"},
      {{{"squash", 1.0}}, "cues.PIN_PULL.squash: must lie between -1 and 1"},
      {{{"shakeTime", -1}}, "cues.PIN_PULL.shakeTime: must be 0 or more"},
      {{{"flash", "red"}}, "cues.PIN_PULL.flash"},
      {{{"pitchRises", 1}}, "cues.PIN_PULL.pitchRises: expected true or false"},
      {json(3), "cues.PIN_PULL"},
  };
  sluice::SetLogQuiet(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cue.dump());
    sluice::ClearRecentLogLines();
    // Each case is parsed beside a good CUP_FULL cue, which must survive whatever is wrong with
    // its neighbour.
    const FeedbackConfig config =
        FeedbackConfig::Parse({{"cues", {{"PIN_PULL", c.cue}, {"CUP_FULL", {{"sound", "CUP_FULL"}}}}}}, "test");
    EXPECT_EQ(config.Find(FeedbackEvent::PIN_PULL) == nullptr, c.logged != nullptr);
    ASSERT_NE(config.Find(FeedbackEvent::CUP_FULL), nullptr);
    EXPECT_EQ(config.Find(FeedbackEvent::CUP_FULL)->sound, NameSound::CUP_FULL);
    // A kept cue must leave the log empty, so an unexpected warning fails the case as well.
    if (c.logged) EXPECT_EQ(LogLinesWith(c.logged), 1);
    else EXPECT_TRUE(sluice::RecentLogLines().empty());
  }
  // The quiet setting is global and would otherwise carry over into later tests.
  sluice::SetLogQuiet(false);
}

TEST(FeedbackConfigTest, BadShapesAndFillStepsAreLoggedAndLeaveTheDefaults) {
  struct Case {
    json file;
    const char* logged;
    int fillSteps;
    bool pinCue;
  } cases[] = {
      {{{"fillSteps", 5}, {"cues", {{"PIN_PULL", json::object()}}}}, nullptr, 5, true},
      {{{"fillSteps", 0}, {"cues", {{"PIN_PULL", json::object()}}}}, "fillSteps: must be a whole number", 8, true},
      {{{"fillSteps", 2.5}, {"cues", json::object()}}, "fillSteps: must be a whole number", 8, false},
      {{{"fillSteps", "many"}, {"cues", json::object()}}, "fillSteps: expected a number", 8, false},
      {{{"cues", {{"PIN_YANK", json::object()}, {"PIN_PULL", json::object()}}}}, "cues.PIN_YANK: no such event", 8, true},
      {{{"cues", json::array()}}, "\"cues\" must be an object", 8, false},
      {json::object(), "\"cues\" must be an object", 8, false},
      {json::array(), "expected an object", 8, false},
  };
  sluice::SetLogQuiet(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.dump());
    sluice::ClearRecentLogLines();
    const FeedbackConfig config = FeedbackConfig::Parse(c.file, "Data/Feedback");
    // A rejected or missing fillSteps falls back to 8, and a bad value there does not stop the
    // cues from being read.
    EXPECT_EQ(config.fillSteps, c.fillSteps);
    EXPECT_EQ(config.Find(FeedbackEvent::PIN_PULL) != nullptr, c.pinCue);
    if (c.logged) EXPECT_EQ(LogLinesWith(std::string("Data/Feedback: ") + c.logged), 1);
    else EXPECT_TRUE(sluice::RecentLogLines().empty());
  }
  sluice::SetLogQuiet(false);
}

class FeedbackTest : public GameFixture {
 protected:
  // Cues need a camera and an audio director, so both are built by hand here instead of loading a
  // scene. The director carries two audio sources, the first one looping, and InitConstant runs
  // after the spawn has attached them.
  void SetUp() override {
    GameFixture::SetUp();
    Spawn({{"name", "Camera"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}, {"orthographicSize", 10}}}}});
    GameObject* director = Spawn({{"name", "Director"},
                                  {"components", {{{"type", "AudioSource"}, {"loop", true}},
                                                  {{"type", "AudioSource"}},
                                                  {{"type", "AudioAssistant"}}}}});
    director->GetComponent<AudioAssistant>()->InitConstant();
  }
  void TearDown() override {
    // The static pointer is cleared before the base class tears the rest down, so it does not
    // outlast its object into the next test.
    AudioAssistant::instance = nullptr;
    GameFixture::TearDown();
  }

 public:  // the event table's actions use these
  using GameFixture::Frames;
  static int Played(NameSound s) {
    const auto& p = AudioAssistant::instance->played();
    return p.count(s) ? p.at(s) : 0;
  }
  GameObject* Place(const std::string& prefab, json components = json::array()) {
    return Spawn({{"template", prefab}, {"position", {0, -6, 0}}, {"components", components}});
  }
  // A blue cup that counts what arrives, as in a level being played.
  Water_holder* Cup(float percent) {
    auto* cup = Place("Prefabs/Container", {{{"type", "Water_holder"}, {"_Color", "Blue"}, {"percent_config", percent},
                                             {"poison_config", 10}}})
                    ->GetComponent<Water_holder>();
    cup->SetLevelPlaying(true);
    return cup;
  }
  // Feeds one particle to the cup by calling its trigger directly. The particle is spawned away
  // from the cup, and its liquid and name are both set before the call, so one prefab serves for
  // every colour.
  void Pour(Water_holder& cup, LiquidId liquid) {
    GameObject* p = Spawn({{"template", "Prefabs/DropRed"}, {"position", {-4, 6, 0}}});
    SetLiquid(*p, liquid);
    p->name = std::to_string(static_cast<int>(liquid));
    cup.OnTriggerEnter2D(*p->GetComponent<sluice::Collider2D>());
  }
  // Cues move only the visual scale and offset, so this reads those and leaves out the transform's
  // real scale, which a test checks separately.
  static bool Moving(const GameObject& o) {
    const sluice::Transform& t = o.transform();
    return t.visualScale.x != 1 || t.visualScale.y != 1 || t.visualOffset.x != 0 || t.visualOffset.y != 0;
  }
};

TEST_F(FeedbackTest, TheShippedCuesAllReadAndCoverEveryEvent) {
  sluice::ClearRecentLogLines();
  const FeedbackConfig& config = Feedback::Config(engine());
  EXPECT_EQ(LogLinesWith("Data/Feedback"), 0);
  // Walks the whole event range, so an event added without a shipped cue and sound fails here.
  for (int e = 0; e < kFeedbackEvents; ++e) {
    const FeedbackCue* cue = config.Find(static_cast<FeedbackEvent>(e));
    ASSERT_NE(cue, nullptr) << ToString(static_cast<FeedbackEvent>(e));
    EXPECT_TRUE(cue->sound.has_value()) << ToString(static_cast<FeedbackEvent>(e));
  }
}

TEST_F(FeedbackTest, EachKindOfPlayerEventSendsItsCueWithSoundAndMotionInItsOwnFrame) {
  struct Case {
    FeedbackEvent event;
    NameSound sound;
    int sounds;  // times the sound plays in the act
    std::function<GameObject*(FeedbackTest&)> act;  // returns the object that should answer
  } cases[] = {
      {FeedbackEvent::PIN_PULL, NameSound::PIN_PULL, 1,
       [](FeedbackTest& t) {
         // The frame between spawning and clicking lets the pin start up before it is used.
         auto* pin = t.Place("Prefabs/Pin")->GetComponent<Pull_trigger_point>();
         t.Frames(1);
         pin->OnClick();
         return &pin->gameObject();
       }},
      {FeedbackEvent::PIN_PUSH, NameSound::PIN_PULL, 2,
       [](FeedbackTest& t) {
         auto* pin = t.Place("Prefabs/Pin")->GetComponent<Pull_trigger_point>();
         t.Frames(1);
         pin->OnClick();
         t.Frames(3);  // past the sound's mix window
         pin->OnClick();
         return &pin->gameObject();
       }},
      {FeedbackEvent::SLIDER_PULL, NameSound::PIN_PULL, 1,
       [](FeedbackTest& t) {
         auto* slider = t.Place("Prefabs/Slider")->GetComponent<Pull_trigger_slide>();
         t.Frames(1);
         slider->OnClick();
         return &slider->gameObject();
       }},
      {FeedbackEvent::WALL_PULL, NameSound::PIN_PULL, 1,
       [](FeedbackTest& t) {
         auto* wall = t.Place("Prefabs/WallPin")->GetComponent<Pull_trigget_wall>();
         t.Frames(1);
         wall->OnClick();
         return &wall->gameObject();
       }},
      {FeedbackEvent::CUP_FILL, NameSound::CUP_FILL, 1,
       [](FeedbackTest& t) {
         // One particle adds 15, which passes the first fill step at 11.25 but stays far below
         // full.
         Water_holder* cup = t.Cup(15);
         t.Frames(1);
         t.Pour(*cup, LiquidId::blue);
         return &cup->gameObject();
       }},
      {FeedbackEvent::CUP_FULL, NameSound::CUP_FULL, 1,
       [](FeedbackTest& t) {
         // One particle adds 95, past the 90 that counts as full, so the cup goes straight to the
         // full cue without a fill cue.
         Water_holder* cup = t.Cup(95);
         t.Frames(1);
         t.Pour(*cup, LiquidId::blue);
         return &cup->gameObject();
       }},
      {FeedbackEvent::WRONG_COLOUR, NameSound::WRONG_COLOUR, 1,
       [](FeedbackTest& t) {
         Water_holder* cup = t.Cup(15);
         t.Frames(1);
         t.Pour(*cup, LiquidId::red);
         return &cup->gameObject();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.event));
    const int before = Played(c.sound);
    // No frame is run between the act and the checks, so the cue, its motion and its sound must
    // all come from the event call itself.
    GameObject* target = c.act(*this);
    auto* answer = target->GetComponent<FeedbackTarget>();
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->lastCue, c.event);
    EXPECT_TRUE(answer->playing());
    EXPECT_TRUE(Moving(*target)) << "no motion in the frame of the event";
    EXPECT_EQ(Played(c.sound), before + c.sounds);
    EXPECT_EQ(target->transform().localScale.x, 1) << "the motion reached the object's physics scale";
    // Several cases share the PIN_PULL sound; these frames take the next case past the mix window
    // so that its sound is counted.
    Frames(3);
  }
}

TEST_F(FeedbackTest, ACupAnnouncesEachFillStepOnceAndTheLastAsFullAndMarksAWrongColourForGood) {
  Water_holder* cup = Cup(7.5f);  // full at the 12th particle
  Frames(1);
  std::vector<int> steps;
  for (int i = 0; i < 12; ++i) {
    Pour(*cup, LiquidId::blue);
    steps.push_back(cup->GetComponent<FeedbackTarget>()->fillStep);
    Frames(3);  // each step's tone clears the mix window
  }
  // Eight steps of 11.25: fills of 7.5, 15 ... 82.5 stay on or reach steps 0 to 7, and 90, full, is the last.
  EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 2, 3, 4, 4, 5, 6, 6, 7, 8}));
  // The first particle stays on step 0 and is silent, as are those that leave the step unchanged,
  // such as the fourth at 30. Steps 1 to 7 sound once each, and step 8 plays the full sound
  // instead.
  EXPECT_EQ(Played(NameSound::CUP_FILL), 7);
  EXPECT_EQ(Played(NameSound::CUP_FULL), 1);
  auto* marks = cup->GetComponent<FeedbackTarget>();
  EXPECT_FALSE(marks->wrongColour);
  // The wrong colour arrives when the cup is already full and must still be marked. The mark
  // outlives the cue's motion, which has settled three seconds later.
  Pour(*cup, LiquidId::red);
  EXPECT_TRUE(marks->wrongColour);
  Seconds(3);
  EXPECT_TRUE(marks->wrongColour);
  EXPECT_FALSE(marks->playing());
  EXPECT_FALSE(Moving(cup->gameObject())) << "the cue's motion should settle";
}

TEST_F(FeedbackTest, APulledPinShrinksOutOfViewWithoutTouchingItsPhysicsAndComesBackWhenClosed) {
  GameObject* object = Place("Prefabs/Pin");
  auto* pin = object->GetComponent<Pull_trigger_point>();
  auto* collider = object->GetComponent<sluice::BoxCollider2D>();
  ASSERT_NE(collider, nullptr);
  Frames(1);
  // A copy taken before the click, since the collider is read again after the pin has vanished.
  const sluice::Vec2 size = collider->size;
  pin->OnClick();
  Seconds(2);
  auto* answer = object->GetComponent<FeedbackTarget>();
  EXPECT_TRUE(answer->hidden());
  // Only the visual scale goes to zero. The local scale and collider keep their size, because
  // shrinking those would change what the pin blocks.
  EXPECT_EQ(object->transform().visualScale, (sluice::Vec2{0, 0}));
  EXPECT_EQ(object->transform().localScale, (sluice::Vec3{1, 1, 1}));
  EXPECT_EQ(collider->size, size);
  EXPECT_NEAR(object->transform().position().x, 10, 1e-4);  // it still travelled to its open point
  pin->OnClick();
  // The pin counts as visible again at the click itself, before any frame; growing back to full
  // size then takes up to a second.
  EXPECT_FALSE(answer->hidden());
  Seconds(1);
  EXPECT_EQ(object->transform().visualScale, (sluice::Vec2{1, 1}));
}

}  // namespace
