/*
 * Plays a list of QA commands against the running game, a slice before each frame. The main loop
 * calls BeforeFrame, which first settles what an earlier command left pending (a tap's release, a
 * wait, a scene load) and then hands commands to Execute until one needs a frame to pass. Commands
 * act through the engine's input queue, the director and the clock, and read results through
 * GameSnapshot. Script trouble is counted in errors_ and unmet expectations in failures_; neither
 * stops the script, but either makes the program's exit code 1.
 */
#include "qa_runner.h"

#include <cstdio>
#include <ctime>
#include <iostream>

#include "ads/ad_manager.h"
#include "core/game_services.h"
#include "core/user_profile_controller.h"
#include "engine/base/clock.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "engine/ui/ui.h"
#include "flow/data_manager.h"
#include "flow/game_manager.h"
#include "game_snapshot.h"
#include "minigame/mini_game_manager.h"
#include "platform.h"

QaRunner::QaRunner(std::vector<QaCommand> commands, std::function<bool(const std::string&)> screenshot)
    : commands_(std::move(commands)), screenshot_(std::move(screenshot)) {}

// Only prints. The caller must also raise errors_ or failures_, or the run would still end as a
// success.
void QaRunner::Fail(const QaCommand& c, const std::string& message) {
  std::cerr << "script line " << c.line << ": " << message << "\n";
}

// True means the script still needs this frame; false means that all commands have run and nothing
// is pending. The checks run in a fixed order, release, waits, load, commands, because a later
// step may start only when the earlier ones are settled.
bool QaRunner::BeforeFrame(sluice::Engine& engine) {
  const long frame = engine.time.frameCount;
  if (releasePending_) {
    engine.input.QueuePointerUp();  // where the tap went down, even if its press still waits in the queue
    releasePending_ = false;
    return true;  // the release takes this frame
  }
  // A negative value means no wait is set. Waiting 3 frames from frame 10 sets 13, so the next
  // command runs when the count reaches 13.
  if (waitUntilFrame_ >= 0 && frame < waitUntilFrame_) return true;
  // The 1e-9 absorbs rounding in summed frame times, which could otherwise cost one frame more.
  if (waitUntilTime_ >= 0 && engine.time.time + 1e-9 < waitUntilTime_) {
    // Frozen game time would never reach the target, so the wait ends with an error and the script
    // goes on below.
    if (!GameTimeFrozen(engine)) return true;
    char wait[48];
    std::snprintf(wait, sizeof wait, "wait %gs", commands_[next_ - 1].number);
    // next_ has already moved past the command that started the wait, so next_ - 1 is the one to
    // name.
    Fail(commands_[next_ - 1], std::string(wait) + ": game time is frozen (time scale 0)");
    ++errors_;
  }
  // Real waits use unscaled time and therefore need no frozen check.
  if (waitUntilReal_ >= 0 && engine.time.unscaledTime + 1e-9 < waitUntilReal_) return true;
  waitUntilFrame_ = -1;
  waitUntilTime_ = waitUntilReal_ = -1;
  if (loadPending_) {
    // The name alone is not enough: when a scene is reopened from itself the name matches at once,
    // so the old camera's object must be gone too.
    const bool loaded = engine.sceneName() == pendingScene_ && !leaving_.Get();
    const bool frozen = !loaded && GameTimeFrozen(engine);
    // Keeps waiting until the scene is there, game time is found frozen or the deadline passes.
    // The last two count as one error, and the script continues.
    if (!loaded && !frozen && engine.time.time + 1e-9 < loadDeadline_) return true;
    loadPending_ = false;
    if (!loaded) {
      Fail(commands_[next_ - 1], frozen ? "the level scene did not load: game time is frozen (time scale 0)"
                                        : "the level scene did not load");
      ++errors_;
    }
  }
  // next_ advances before Execute runs, which lets RetryAfterStart step back and lets later
  // messages find the command at next_ - 1. A final tap or wait still plays out, because Execute
  // returns false for it and the end is reached only on a later call.
  while (next_ < commands_.size()) {
    const QaCommand& c = commands_[next_++];
    if (!Execute(c, engine)) return true;
  }
  return false;
}

// The start scene's own load to the lobby comes first: a play command waits a frame and is tried again.
bool QaRunner::RetryAfterStart(sluice::Engine& engine) {
  if (engine.sceneName() != "Start") return false;
  // Undoes the advance in BeforeFrame, so the same command is fetched again on the next frame. The
  // caller must return false, or it would be repeated within this frame.
  --next_;
  waitUntilFrame_ = engine.time.frameCount + 1;
  return true;
}

// Must run before the scene change is requested, while the main camera still belongs to the scene
// being left.
void QaRunner::AwaitScene(sluice::Engine& engine, const std::string& scene) {
  pendingScene_ = scene;
  const sluice::Camera* camera = engine.mainCamera();
  leaving_.Reset(camera ? &camera->gameObject() : nullptr);
  loadPending_ = true;
  // The director's fade waits in game time before the load begins, and the app-open ad freezes it.
  loadDeadline_ = engine.time.time + 10;
  // Restarts the frozen measurement; a stale start time could make this wait fail at once if time
  // already stood still.
  WatchGameTime(engine);
  waitUntilFrame_ = engine.time.frameCount + 2;  // the load, then the level's first frame
}

// Returns what Execute should return: true after an error, to go on with the script, and false
// once a load is under way.
bool QaRunner::OpenGameplay(const QaCommand& c, sluice::Engine& engine, SceneRequest request) {
  if (!DataManager::instance) {
    Fail(c, "no director to open " + request.scene);
    ++errors_;
    return true;
  }
  // Comes before OpenScene for the sake of the old camera, and before the move, which may empty
  // request.scene.
  AwaitScene(engine, request.scene);
  DataManager::instance->OpenScene(std::move(request));
  return false;
}

void QaRunner::WatchGameTime(const sluice::Engine& engine) {
  lastGameTime_ = engine.time.time;
  gameTimeMovedAt_ = engine.time.unscaledTime;
}

// Has to be polled during a wait, since it notes each change of game time as it is called. If time
// stops at 12.0 when unscaled time is 30.0, it turns true at 30.0 plus kFrozenSeconds; a shorter
// pause starts the count anew.
bool QaRunner::GameTimeFrozen(const sluice::Engine& engine) {
  if (engine.time.time != lastGameTime_) WatchGameTime(engine);
  return engine.time.unscaledTime - gameTimeMovedAt_ >= kFrozenSeconds;
}

namespace {
// With no main camera `ok` is false and the returned zero point must not be used.
sluice::Vec2 WorldToScreen(sluice::Engine& engine, float x, float y, bool* ok) {
  sluice::Camera* cam = engine.mainCamera();
  *ok = cam != nullptr;
  return cam ? cam->WorldToScreenPoint({x, y, 0}) : sluice::Vec2{};
}
// "btnChoose" names the object; "skin3/btnChoose" also names an ancestor (the nearest one of that name
// above, then above that), for buttons that share a name.
bool NamedBy(const sluice::GameObject& object, const std::string& path) {
  // Reads the path from its end. For "skin3/btnChoose" the first pass has end 15, finds the slash
  // at 5 and takes "btnChoose"; the second has end 5, finds no slash and takes "skin3".
  size_t end = path.size();
  const sluice::GameObject* at = &object;
  bool first = true;
  while (at) {
    // The test for 0 keeps the unsigned end - 1 from wrapping round.
    const size_t slash = path.rfind('/', end == 0 ? 0 : end - 1);
    const size_t begin = slash == std::string::npos ? 0 : slash + 1;
    const std::string part = path.substr(begin, end - begin);
    if (first) {
      // The last part must name the object itself; only the parts before it may skip over
      // ancestors.
      if (at->name != part) return false;
      first = false;
    } else {
      while (at && at->name != part) at = at->transform().parent() ? &at->transform().parent()->gameObject() : nullptr;
      if (!at) return false;
    }
    if (slash == std::string::npos) return true;
    end = slash;
    // Moves up before the next part, so one object cannot match two parts.
    at = at->transform().parent() ? &at->transform().parent()->gameObject() : nullptr;
  }
  return false;
}

}  // namespace

// Returns true if the next command may run in the same frame, false if a frame must pass first.
// Commands that fail return true, so the script carries on.
bool QaRunner::Execute(const QaCommand& c, sluice::Engine& engine) {
  using K = QaCommand::Kind;
  // Script points are reference pixels, placed like UI positions, so a script hits the same things on
  // any screen shape.
  sluice::Vec2 point = sluice::ReferenceToScreen(engine, {c.x, c.y});
  if (c.kind == K::TapWorld || c.kind == K::PressWorld || c.kind == K::MoveWorld) {
    bool ok;
    point = WorldToScreen(engine, c.x, c.y, &ok);
    if (!ok) {
      Fail(c, "no main camera to place a world point");
      ++errors_;
      return true;
    }
  }
  switch (c.kind) {
    case K::WaitFrames: waitUntilFrame_ = engine.time.frameCount + static_cast<long>(c.number); return false;
    case K::WaitSeconds:
      // Counts game time, which stops at time scale 0, whereas WaitReal below keeps counting.
      waitUntilTime_ = engine.time.time + c.number;
      WatchGameTime(engine);
      return false;
    case K::WaitReal: waitUntilReal_ = engine.time.unscaledTime + c.number; return false;
    case K::Tap:
    case K::TapWorld:
      engine.input.QueuePointerMove(point);
      engine.input.QueuePointerDown(point);
      // The release is left to the next BeforeFrame, so press and release are queued in different
      // frames.
      releasePending_ = true;
      return false;
    case K::Press:
    case K::PressWorld:
      // Unlike a tap this leaves the pointer down until the script's own Release, which makes
      // drags possible.
      engine.input.QueuePointerMove(point);
      engine.input.QueuePointerDown(point);
      return true;
    case K::Move:
    case K::MoveWorld: engine.input.QueuePointerMove(point); return true;
    case K::Release: engine.input.QueuePointerUp(); return true;
    case K::KeyBack: engine.input.QueueBack(); return true;
    case K::KeyF2: engine.input.QueueKey(sluice::Key::F2); return true;
    case K::KeyF3: engine.input.QueueKey(sluice::Key::F3); return true;
    case K::KeyF12: engine.input.QueueKey(sluice::Key::F12); return true;
    case K::Click: {
      sluice::UIButton* target = nullptr;
      // The first match in the order of ClickableButtons wins; a path with an ancestor picks among
      // buttons that share a name.
      for (sluice::UIButton* button : sluice::ClickableButtons(engine))
        if (NamedBy(button->gameObject(), c.text)) {
          target = button;
          break;
        }
      if (!target) {
        Fail(c, "no clickable button named '" + c.text + "'");
        ++errors_;
        return true;
      }
      // Clicks with a pointer at the button's centre instead of calling the button, so the press
      // takes the same input path as a tap.
      const sluice::Vec2 centre = target->ScreenRect().Center();
      engine.input.QueuePointerMove(centre);
      engine.input.QueuePointerDown(centre);
      releasePending_ = true;
      return false;
    }
    case K::Dump: {
      std::string why;
      if (!WriteSnapshot(c.text, GameSnapshot(engine), &why)) {
        Fail(c, why);
        ++errors_;
      }
      return true;
    }
    case K::Screenshot:
      if (!screenshot_(c.text)) ++errors_;
      return true;
    case K::Expect: {
      // Taken before the coming frame, so input queued earlier in this same call has not taken
      // effect yet.
      const nlohmann::json snapshot = GameSnapshot(engine);
      const nlohmann::json* found = WalkPath(snapshot, c.text);
      const nlohmann::json value = found ? *found : nlohmann::json();
      // A path that is not found fails whatever the operator, even against null; a null that is
      // present is compared normally.
      if (!found || !CompareValues(value, c.op, c.value)) {
        Fail(c, "expect " + c.text + " " + c.op + " " + c.value.dump() + " failed: found " +
                    (found ? value.dump() : std::string("nothing")));
        ++failures_;
      }
      return true;
    }
    case K::SetClock: {
      std::tm t{};
      std::sscanf(c.text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min,
                  &t.tm_sec);
      // std::tm counts years from 1900 and months from 0, so 2024-03 becomes 124 and 2.
      t.tm_year -= 1900;
      t.tm_mon -= 1;
      if (!sluice::Clock::SetLocal(t)) {
        Fail(c, "the clock cannot show " + c.text);
        ++errors_;
      }
      return true;
    }
    case K::AdvanceClock: sluice::Clock::AdvanceBy(c.number); return true;
    case K::AddGems:
      // Through the profile's own operation, as a reward would: displays refresh and the store keeps it.
      if (!DataManager::instance || !DataManager::instance->userProfile) {
        Fail(c, "no player profile to add gems to");
        ++errors_;
        return true;
      }
      DataManager::instance->userProfile->UpdateBaseItem(USER_DATA_SIMPLE::DIAMOND, static_cast<int>(c.number));
      return true;
    case K::FocusLost:
    case K::FocusGained:
      // What the window's focus events do: the application goes to the background and comes back.
      if (AdManager* ads = GameServices::Current().ads) ads->OnApplicationPause(c.kind == K::FocusLost);
      return true;
    case K::PlayLevel:
      if (RetryAfterStart(engine)) return false;
      // The cast to long drops the fraction, so 12 gives "Level/Level12" and not
      // "Level/Level12.000000".
      return OpenGameplay(c, engine,
                          {.scene = "GamePlay_Tugline",
                           .firstLayer = UICanvasKey::INGAME,
                           .levelContent = "Level/Level" + std::to_string(static_cast<long>(c.number))});
    case K::EditLevel:
      if (RetryAfterStart(engine)) return false;
      return OpenGameplay(c, engine, {.scene = "Editor", .levelContent = "Level/Level" + std::to_string(static_cast<long>(c.number))});
    case K::PlayMiniGame:
      if (RetryAfterStart(engine)) return false;
      return OpenGameplay(
          c, engine,
          {.scene = "GamePlay_BallBlast", .firstLayer = UICanvasKey::INGAME, .miniGameLevel = static_cast<int>(c.number)});
    case K::PlayStage: {
      if (RetryAfterStart(engine)) return false;
      DataManager* director = DataManager::instance;
      const int stage = static_cast<int>(c.number);
      // Stages count from 0: with 40 in the catalogue the last valid one is 39.
      if (!director || !director->userProfile || stage >= director->amountLevel()) {
        Fail(c, "no stage " + std::to_string(stage) + " in the catalogue (" +
                    std::to_string(director ? director->amountLevel() : 0) + " stages)");
        ++errors_;
        return true;
      }
      const StageData& data = director->dataShop.listDataStage[stage];
      if (data.stageType == StageData::StageType::Tugline && director->LevelContentName(stage).empty()) {
        Fail(c, "stage " + std::to_string(stage) + " names level index " + std::to_string(data.indexLevelToLoad) +
                    ", which the director's Levels does not have");
        ++errors_;
        return true;
      }
      // As the level chooser does: the stage becomes the player's stage in progress, and the director
      // loads it the way the lobby's play button does.
      UserProfileController& profile = *director->userProfile;
      // Last level reached is passed as a change, current level as the stage itself. With 4
      // reached, stage 7 passes 3 and stage 2 passes -2. A value already at the catalogue's end is
      // left alone.
      if (profile.dataPlayer.lastLevelReached < director->amountLevel())
        profile.UpdateBaseItem(USER_DATA_SIMPLE::LAST_LEVEL_REACHED, stage - profile.dataPlayer.lastLevelReached);
      profile.UpdateBaseItem(USER_DATA_SIMPLE::CURRENT_LEVEL, stage);
      const bool blast = data.stageType == StageData::StageType::Ball_Blast;
      // The director chooses the scene itself, so the name awaited here must agree with its choice
      // for this stage type, or the wait ends in an error.
      AwaitScene(engine, blast ? "GamePlay_BallBlast" : "GamePlay_Tugline");
      director->LoadLevelWithIndex();
      return false;
    }
  }
  // Each case above returns, so only a kind without a case gets here.
  return true;
}
