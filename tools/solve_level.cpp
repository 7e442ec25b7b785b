// Plays a pin-pulling level headless through the real game and searches the player's choices: which pin to
// tap, drag or hold, in which order, after how long. Every play is a QA script run on a copy of one game
// process (fork) taken just before the level loads, so each play starts exactly as a fresh `sluice --script`
// run would, and a solution found here replays the same way from its `.win` file.
//
//   sluice_solve_level LEVEL [--content-dir DIR] [--budget PLAYS] [--jobs N] [--depth D] [--solutions K] [--beam B]
//                      [--waits S,S,..] [--holds S,S,..] [--turns D,D,..] [--settle S] [--naive] [--check]
//                      [--write-win FILE] [--write-lose FILE] [--seed FILE] [--known FILE] [--deep PLAYS]
//                      [--deep-depth D]
//
// Plays are searched breadth first: plays of one action, then of two, ...; within one length the plays made
// of the likelier waits go first, and once `--beam` of them stayed undecided the search moves on to the next
// length with those. A play that loses before the next action would start is not extended; one that wins
// is a solution. When that finds none, `--deep` searches best first by the liquid's progress instead. Every
// solution's waits and holds are then moved either way to measure the slack a player has.
// `--naive` also plays every order of "each pin once, no waiting". `--check` exits 1 on a finding: from level
// 4 on a thoughtless play wins (every pin at once, in list order a wait apart, or one after the other at a
// hand's speed), no solution is found within the budget, or no solution leaves every wait and hold room to
// move; `--known` lists the findings to accept instead, and a listed one that no longer holds fails too.
// `--write-win` writes the first solution as a QA script that replays it to a win; `--write-lose` writes the
// first naive play that loses as one that replays it to a loss. `--seed` plays a known solution's QA script
// when the search found none, for a level whose solution lies outside the search's grid.
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ads/ads_settings.h"
#include "core/user_profile_controller.h"
#include "engine/audio/clip_bank.h"
#include "engine/base/app_config.h"
#include "engine/base/clock.h"
#include "engine/base/command_line.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/physics/liquid_particle.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/content.h"
#include "engine/scene/engine.h"
#include "engine/scene/engine_components.h"
#include "engine/scene/registry.h"
#include "flow/analytic_helper.h"
#include "flow/analytics_service.h"
#include "flow/data_manager.h"
#include "game/game_components.h"
#include "puzzle/level_manager.h"
#include "puzzle/pull_trigger_base.h"
#include "puzzle/pull_trigger_manager.h"
#include "puzzle/pull_trigger_slide.h"
#include "puzzle/pull_trigget_wall.h"
#include "puzzle/spaw_tube.h"
#include "puzzle/water_holder.h"
#include "puzzle/water_manager.h"
#include "qa_runner.h"
#include "qa_script.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kStartWait = 0.5;  // seconds between the level's first frame and the first action

struct Options {
  int level = -1;
  std::filesystem::path contentDir;
  int budget = 200;
  int jobs = 1;
  int depth = 0;  // 0: the number of pins
  int solutions = 1;
  int beam = 24;  // undecided plays of one length kept to be extended
  std::vector<double> waits{1.5, 0.3, 4};
  std::vector<double> holds{1, 2.5};
  std::vector<double> turns{45, 90, 135, 180};  // degrees a wall pin is held for
  double settle = 20;  // seconds after the last action before an undecided play counts as open
  bool naive = false;
  bool check = false;
  std::string writeWin;
  std::string writeLose;
  std::string seed;  // a QA script of a known solution, played before the search
  std::string known;  // the findings `--check` expects: lines "LEVEL KIND"
  int deep = 0;       // plays for the deep search when the breadth-first one finds nothing
  int deepDepth = 8;
};

// One thing the player can do to one pin.
struct Action {
  int pin = 0;
  std::string script;  // its QA lines; a drag's press point is "@", where its slider is by then
  double seconds = 0;  // how long it takes
  std::string label;
  bool again = false;  // may be used a second time in one play (drags, holds), not a tap
  float startX = 0, startY = 0, toX = 0, toY = 0;  // a drag's slider position at the start and its target
  float x = 0, y = 0;  // where the pin stands when the level opens
  bool hold = false;   // a press held for `seconds` (a wall pin or a tube), whose length the player chooses
};

struct Step {
  int action;
  double wait;  // seconds before it
  double hold = -1;  // a hold's own length instead of its action's, when >= 0
};
using Play = std::vector<Step>;

enum class Result { Win, Lose, Open };
struct Outcome {
  Result result = Result::Open;
  double decidedAt = 0;  // seconds after the level's first frame
  double restAt = -1;    // when an undecided level came to rest, seconds after its first frame
  int poisoned = 0;
  int full = 0;
  // The liquid's state where the play stopped, and when each container filled and each source ran out
  // (seconds after the level's first frame, -1: not yet), for the first kTracked of each.
  static constexpr int kTracked = 8;
  int containers = 0, sources = 0;
  float fill[kTracked] = {}, poison[kTracked] = {}, lost[kTracked] = {};
  double fullAt[kTracked] = {-1, -1, -1, -1, -1, -1, -1, -1};
  double spentAt[kTracked] = {-1, -1, -1, -1, -1, -1, -1, -1};
};

void Track(const LevelManager& manager, double now, Outcome& out) {
  out.containers = std::min<int>(Outcome::kTracked, static_cast<int>(manager.water_Holder().size()));
  for (int i = 0; i < out.containers; ++i)
    if (const auto& holder = manager.water_Holder()[static_cast<size_t>(i)]) {
      out.fill[i] = holder->CurrentWaterLevel;
      out.poison[i] = holder->Poison;
      if (holder->IsWaterFill() && out.fullAt[i] < 0) out.fullAt[i] = now;
    }
  out.sources = std::min<int>(Outcome::kTracked, static_cast<int>(manager.waterManager().size()));
  for (int i = 0; i < out.sources; ++i)
    if (const auto& source = manager.waterManager()[static_cast<size_t>(i)]) {
      out.lost[i] = source->LostRatio();
      if (source->isGameOver() && out.spentAt[i] < 0) out.spentAt[i] = now;
    }
}

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", s);
  std::string out = text;
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  return out + "s";
}

std::string Point(sluice::Vec2 p) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3g %.3g", p.x, p.y);
  return text;
}

// "S,S,..": numbers from 0 to 600.
bool ParseList(const std::string& text, std::vector<double>& out) {
  out.clear();
  std::stringstream in(text);
  std::string item;
  double v = 0;
  while (std::getline(in, item, ',')) {
    if (!sluice::ParseFraction(item, v, 600)) return false;
    out.push_back(v);
  }
  return !out.empty();
}

bool ParseOptions(int argc, char** argv, Options& o) {
  auto list = [](std::vector<double>& out) { return [&out](const std::string& v) { return ParseList(v, out); }; };
  sluice::CommandLine options;
  options.ContentDir(o.contentDir)
      .Whole("--budget", o.budget, 1, 1000000)
      .Whole("--jobs", o.jobs, 1, 256)
      .Whole("--depth", o.depth, 1, 12)
      .Whole("--solutions", o.solutions, 1, 1000)
      .Whole("--beam", o.beam, 1, 100000)
      .Value("--waits", list(o.waits))
      .Value("--holds", list(o.holds))
      .Value("--turns", list(o.turns))
      .Value("--settle",
             [&](const std::string& v) {
               std::vector<double> one;
               if (!ParseList(v, one) || one.size() != 1) return false;
               o.settle = one[0];
               return true;
             })
      .Flag("--naive", o.naive)
      .Flag("--check", o.check)
      .Text("--write-win", o.writeWin)
      .Text("--write-lose", o.writeLose)
      .Text("--seed", o.seed)
      .Text("--known", o.known)
      .Whole("--deep", o.deep, 0, 1000000)
      .Whole("--deep-depth", o.deepDepth, 1, 16)
      .Positional([&](const std::string& v) { return o.level < 0 && sluice::ParseWhole(v, o.level, 0, 1000000); });
  return options.Parse(argc, argv) && o.level >= 0;
}

// The game, run as `sluice --headless` runs it, minus drawing.
class Game {
 public:
  explicit Game(sluice::Engine& engine) : engine_(engine) {}
  void Frame() {
    engine_.Frame(kFrame);
    sluice::Clock::AdvanceFrame(kFrame);
    if (auto* analytics = AnalyticHelper::Service()) analytics->WaitForChecks();
  }
  sluice::Engine& engine() { return engine_; }

 private:
  sluice::Engine& engine_;
};

LevelManager* RunningLevel(sluice::Engine& engine) {
  if (engine.sceneName() != "GamePlay_Tugline") return nullptr;
  return engine.FindObjectOfType<LevelManager>();
}

// The share of the liquid still moving: a few particles jostling in a resting pile do not count as flow.
float MovingShare(sluice::Engine& engine) {
  int moving = 0, all = 0;
  for (auto* p : engine.FindObjectsOfType<sluice::LiquidParticle>()) {
    const sluice::Vec2 v = p->velocity();
    moving += v.x * v.x + v.y * v.y > 0.5f * 0.5f;
    ++all;
  }
  return all ? static_cast<float>(moving) / static_cast<float>(all) : 0;
}

bool AnyTubeHeld(sluice::Engine& engine) {
  for (auto* tube : engine.FindObjectsOfType<Spaw_tube>())
    if (tube->isClick) return true;
  return false;
}

// Plays `script` to its end, then lets the level run until it is decided, the liquid rests, or `settle`
// seconds have passed.
Outcome RunScript(Game& game, int level, const std::string& script, double settle) {
  std::string error;
  auto commands = ParseQaScript(script, &error);
  Outcome out;
  if (!commands) {
    std::cerr << "sluice_solve_level: level " << level << ": " << error << "\n";
    return out;
  }
  sluice::Engine& engine = game.engine();
  QaRunner runner(std::move(*commands), [](const std::string&) { return false; });
  double levelStart = -1, restSince = -1, scriptEnd = -1;
  for (long frame = 0; frame < 60L * 600; ++frame) {
    const bool scripting = runner.BeforeFrame(engine);
    game.Frame();
    LevelManager* manager = RunningLevel(engine);
    if (manager && levelStart < 0) levelStart = engine.time.time;
    if (manager) Track(*manager, engine.time.time - levelStart, out);
    if (manager && manager->decided()) {
      out.result = manager->won() ? Result::Win : Result::Lose;
      out.decidedAt = engine.time.time - levelStart;
      for (auto& holder : manager->water_Holder())
        if (holder) {
          out.poisoned += holder->IsPoison();
          out.full += holder->IsWaterFill();
        }
      return out;
    }
    if (scripting || !manager) continue;
    if (scriptEnd < 0) scriptEnd = engine.time.time;
    if (engine.time.time - scriptEnd > settle) break;
    if (MovingShare(engine) < 0.03f && !AnyTubeHeld(engine)) {
      if (restSince < 0) restSince = engine.time.time;
      if (engine.time.time - restSince > 1.5) {
        out.restAt = restSince - levelStart;
        break;
      }
    } else {
      restSince = -1;
    }
  }
  out.decidedAt = levelStart >= 0 ? engine.time.time - levelStart : 0;
  return out;
}

// Runs plays in copies of this process, up to `jobs` at once; the copies write their outcome to a pipe.
class Forker {
 public:
  Forker(Game& game, int level, double settle, int jobs) : game_(game), level_(level), settle_(settle), jobs_(jobs) {}

  std::vector<Outcome> Run(const std::vector<std::string>& scripts) {
    std::vector<Outcome> outcomes(scripts.size());
    struct Child {
      pid_t pid;
      int fd;
      size_t index;
    };
    std::vector<Child> running;
    auto reap = [&](Child& c) {
      Outcome o;
      if (read(c.fd, &o, sizeof o) == static_cast<ssize_t>(sizeof o)) {
        outcomes[c.index] = o;
        known_[scripts[c.index]] = o;
      }
      close(c.fd);
      waitpid(c.pid, nullptr, 0);
    };
    // A play is deterministic: one played before (or twice in this batch) is answered without playing it.
    std::vector<size_t> again;
    std::map<std::string, size_t> first;
    for (size_t i = 0; i < scripts.size(); ++i) {
      if (const auto k = known_.find(scripts[i]); k != known_.end()) {
        outcomes[i] = k->second;
        ++reused_;
        continue;
      }
      if (!first.emplace(scripts[i], i).second) {
        again.push_back(i);
        ++reused_;
        continue;
      }
      if (static_cast<int>(running.size()) >= jobs_) {
        reap(running.front());
        running.erase(running.begin());
      }
      int fds[2];
      if (pipe(fds) != 0) {
        std::perror("sluice_solve_level: pipe");
        break;
      }
      std::cout.flush();
      const pid_t pid = fork();
      if (pid == 0) {
        close(fds[0]);
        const Outcome o = RunScript(game_, level_, scripts[i], settle_);
        [[maybe_unused]] const ssize_t written = write(fds[1], &o, sizeof o);
        _exit(0);  // no destructors: the store and the engine belong to the parent
      }
      close(fds[1]);
      if (pid < 0) {
        std::perror("sluice_solve_level: fork");
        close(fds[0]);
        break;
      }
      running.push_back({pid, fds[0], i});
    }
    for (auto& c : running) reap(c);
    for (size_t i : again) outcomes[i] = outcomes[first[scripts[i]]];
    played_ += static_cast<int>(scripts.size());
    return outcomes;
  }
  int played() const { return played_; }
  int reused() const { return reused_; }

 private:
  Game& game_;
  int level_;
  double settle_;
  int jobs_;
  int played_ = 0;
  int reused_ = 0;
  std::map<std::string, Outcome> known_;
};

// The level as the player meets it: its pins and what can be done to each.
struct LevelActions {
  std::vector<Action> actions;
  std::vector<int> primary;  // per tappable pin, its plain "pull": used by the naive plays
  int pins = 0;
};

sluice::Vec2 FarthestPoint(const std::vector<sluice::Vec3>& points, sluice::Vec2 from) {
  sluice::Vec2 best = from;
  float bestDistance = -1;
  for (const auto& p : points) {
    const float d = std::hypot(p.x - from.x, p.y - from.y);
    if (d > bestDistance) bestDistance = d, best = {p.x, p.y};
  }
  return best;
}

double PathSeconds(const std::vector<sluice::Vec3>& points, sluice::Vec2 from, size_t to, float speed) {
  // From the point nearest the slider along the path to the target, segment by segment.
  size_t start = 0;
  float nearest = 1e9f;
  for (size_t i = 0; i < points.size(); ++i) {
    const float d = std::hypot(points[i].x - from.x, points[i].y - from.y);
    if (d < nearest) nearest = d, start = i;
  }
  double length = 0;
  for (size_t i = std::min(start, to); i < std::max(start, to); ++i)
    length += std::hypot(points[i + 1].x - points[i].x, points[i + 1].y - points[i].y);
  return length / std::max(0.1f, speed) + 0.3;
}

LevelActions ReadActions(sluice::Engine& engine, const Options& options) {
  LevelActions out;
  auto* manager = engine.FindObjectOfType<Pull_trigger_manager>();
  if (!manager) return out;
  int pin = 0;
  for (auto& ref : manager->Pulls) {
    Pull_trigger_base* p = ref.Get();
    if (!p) continue;
    const sluice::Vec2 at = p->transform().position().xy();
    const std::string name = p->gameObject().name;
    const size_t first = out.actions.size();
    if (auto* slide = dynamic_cast<Pull_trigger_slide*>(p)) {
      if (slide->isSelfMove) continue;  // a tap cannot steer it
      const sluice::Vec2 far = FarthestPoint(p->List_poitns, at);
      for (size_t k = 0; k < p->List_poitns.size(); ++k) {
        const sluice::Vec2 target{p->List_poitns[k].x, p->List_poitns[k].y};
        // Long enough for the whole path, whichever point the slider starts from.
        const double seconds = std::max(PathSeconds(p->List_poitns, FarthestPoint(p->List_poitns, target), k, slide->speed),
                                        PathSeconds(p->List_poitns, at, k, slide->speed)) + kFrame;
        Action a{pin, "pressw @\nwait 1\nmovew " + Point(target) + "\nwait " + Seconds(seconds) + "\nrelease\n",
                 seconds, "drag " + name + " to point " + std::to_string(k), true, at.x, at.y, target.x, target.y};
        if (target.x == far.x && target.y == far.y) out.primary.push_back(static_cast<int>(out.actions.size()));
        out.actions.push_back(a);
      }
    } else if (auto* wall = dynamic_cast<Pull_trigget_wall*>(p)) {
      const double speed = std::max(1.0f, std::abs(wall->Speed));
      // The plain "pull" of a wall pin is the quarter turn, or the listed turn nearest to it.
      const double plain = *std::min_element(options.turns.begin(), options.turns.end(),
                                             [](double a, double b) { return std::abs(a - 90) < std::abs(b - 90); });
      bool primary = false;
      for (double angle : options.turns) {
        const double seconds = angle / speed;
        if (angle == plain && !primary) out.primary.push_back(static_cast<int>(out.actions.size())), primary = true;
        out.actions.push_back({pin, "pressw " + Point(at) + "\nwait " + Seconds(seconds) + "\nrelease\n", seconds,
                               "turn " + name + " " + std::to_string(static_cast<int>(angle)) + " degrees", true});
      }
    } else if (auto* tube = dynamic_cast<Spaw_tube*>(p)) {
      std::vector<double> holds = options.holds;
      if (tube->MaxWater > 0) {
        const double all = tube->MaxWater / 60.0 + 0.1;
        holds = {all, all / 2};
      }
      for (size_t k = 0; k < holds.size(); ++k) {
        if (k == 0) out.primary.push_back(static_cast<int>(out.actions.size()));
        out.actions.push_back({pin, "pressw " + Point(at) + "\nwait " + Seconds(holds[k]) + "\nrelease\n", holds[k],
                               "hold " + name + " " + Seconds(holds[k]), true});
      }
    } else {
      out.primary.push_back(static_cast<int>(out.actions.size()));
      out.actions.push_back({pin, "tapw " + Point(at) + "\n", 2 * kFrame, "tap " + name});
    }
    for (size_t k = first; k < out.actions.size(); ++k) {
      out.actions[k].x = at.x;
      out.actions[k].y = at.y;
      out.actions[k].hold = !out.actions[k].script.starts_with("pressw @") && out.actions[k].script.starts_with("pressw");
    }
    if (out.actions.size() > first) ++pin;
  }
  out.pins = pin;
  return out;
}

// Where each dragged slider stands after the steps of `play`: its last drag's target, else where it began.
std::map<int, sluice::Vec2> SliderPlaces(const LevelActions& la, const Play& play) {
  std::map<int, sluice::Vec2> at;
  for (const Step& step : play) {
    const Action& a = la.actions[step.action];
    if (a.script.starts_with("pressw @")) at[a.pin] = {a.toX, a.toY};
  }
  return at;
}

std::string HoldScript(const Action& a, double seconds) {
  return "pressw " + Point({a.x, a.y}) + "\nwait " + Seconds(seconds) + "\nrelease\n";
}

double StepSeconds(const LevelActions& la, const Step& s) {
  return s.hold >= 0 && la.actions[s.action].hold ? s.hold : la.actions[s.action].seconds;
}

std::string ScriptOf(int level, const LevelActions& la, const Play& play) {
  std::string s = "play-level " + std::to_string(level) + "\nwait " + Seconds(kStartWait) + "\n";
  std::map<int, sluice::Vec2> at;
  for (const Step& step : play) {
    if (step.wait > 0) s += "wait " + Seconds(step.wait) + "\n";
    const Action& a = la.actions[step.action];
    std::string lines = a.script;
    if (lines.starts_with("pressw @")) {
      const auto found = at.find(a.pin);
      lines.replace(7, 1, Point(found != at.end() ? found->second : sluice::Vec2{a.startX, a.startY}));
      at[a.pin] = {a.toX, a.toY};
    }
    if (step.hold >= 0 && a.hold) lines = HoldScript(a, step.hold);
    s += lines;
  }
  return s;
}

std::string Describe(const LevelActions& la, const Play& play) {
  std::string s;
  for (const Step& step : play) {
    if (!s.empty()) s += ", ";
    if (step.wait > 0) s += "wait " + Seconds(step.wait) + ", ";
    s += la.actions[step.action].label;
    if (step.hold >= 0 && la.actions[step.action].hold) s += " (held " + Seconds(step.hold) + ")";
  }
  return s.empty() ? "nothing" : s;
}

// Seconds after the level's first frame at which the step after `play` would begin, waiting `wait`.
double NextStart(const LevelActions& la, const Play& play, double wait) {
  double t = kStartWait;
  for (const Step& s : play) t += s.wait + StepSeconds(la, s);
  return t + wait;
}

const char* Name(Result r) { return r == Result::Win ? "WIN" : r == Result::Lose ? "LOSE" : "open"; }

Play InOrder(const LevelActions& la, const std::vector<int>& order, double wait) {
  Play play;
  for (size_t i = 0; i < order.size(); ++i) play.push_back({la.primary[order[i]], i == 0 ? 0.0 : wait});
  return play;
}

// Every pin one after the other at a hand's speed, as a player taps who does not look at the liquid: in screen
// order (top row first, each row left to right) and in list order, as fast as a mouse allows or 0.1 to 0.3 s
// apart, each gap shaken by up to two frames, starting at once or a second or two later (a player who does not
// look does not wait for a hazard's cycle either).
struct NamedPlay {
  std::string name;
  Play play;
};

std::vector<int> ScreenOrder(const LevelActions& la) {
  std::vector<int> order(la.primary.size());
  std::iota(order.begin(), order.end(), 0);
  auto row = [&](int i) { return std::lround(-la.actions[la.primary[i]].y / 0.75f); };
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return row(a) != row(b) ? row(a) < row(b) : la.actions[la.primary[a]].x < la.actions[la.primary[b]].x;
  });
  return order;
}

std::vector<NamedPlay> HandSpeedPlays(const LevelActions& la) {
  std::vector<int> listOrder(la.primary.size());
  std::iota(listOrder.begin(), listOrder.end(), 0);
  std::vector<std::pair<std::string, std::vector<int>>> orders{{"screen order", ScreenOrder(la)}};
  if (orders[0].second != listOrder) orders.push_back({"list order", listOrder});
  std::vector<NamedPlay> out;
  unsigned shake = 12345;
  for (const auto& [orderName, order] : orders)
    for (double gap : {2.0 * kFrame, 0.1, 0.2, 0.3})
      for (double start : {0.0, 1.0, 2.0}) {
        Play play = InOrder(la, order, gap);
        if (play.empty()) continue;
        play[0].wait = start;
        for (size_t i = 1; i < play.size(); ++i) {
          shake = shake * 1664525u + 1013904223u;
          play[i].wait = std::max<double>(kFrame, gap + (static_cast<int>((shake >> 16) % 5u) - 2) * kFrame);
        }
        out.push_back({"pins in " + orderName + ", " + Seconds(gap) + " apart, from " + Seconds(start), play});
      }
  return out;
}

std::string LoseScript(int level, const LevelActions& la, const Play& play, const Outcome& o, const std::string& what) {
  std::string s = "# Level " + std::to_string(level) + ", a wrong play (" + what + "): " + Describe(la, play) + "\n";
  s += ScriptOf(level, la, play);
  s += "wait " + Seconds(std::max(0.5, std::ceil(o.decidedAt - NextStart(la, play, 0) + 1.5))) + "\n";
  s += "expect level.state == over\nexpect level.result == LOSE\n";
  return s;
}

std::string WinScript(int level, const LevelActions& la, const Play& play, const Outcome& o, int containers) {
  std::string s = "# Level " + std::to_string(level) + ", found by sluice_solve_level: " + Describe(la, play) + "\n";
  s += ScriptOf(level, la, play);
  const double end = NextStart(la, play, 0);
  s += "wait " + Seconds(std::max(0.5, std::ceil(o.decidedAt - end + 1.5))) + "\n";
  for (int i = 0; i < containers; ++i) {
    s += "expect level.containers[" + std::to_string(i) + "].full == true\n";
    s += "expect level.containers[" + std::to_string(i) + "].poisoned == false\n";
  }
  s += "expect level.result == WIN\n";
  return s;
}

// How far each wait and hold of a winning play can move and still win: a wait earlier and later, a hold
// shorter and longer, each on its own while the rest of the play keeps its own timing, as a player times each
// action from the one before. No player acts within kReaction of the last action or holds for less, so a wait
// or hold gets no shorter than that. A side tries offsets up to kFairSlack, and further up to kSlackCap only
// where that can move the play to the middle of a wide window; it reaches as far as its winning offsets go
// without a loss between (a hazard's cycle can win again further on, which a player cannot count on).
constexpr double kFairSlack = 0.5;  // how far a wait or a hold must be able to move either way
constexpr double kSlackCap = 1.0;
constexpr double kReaction = 0.1;

struct SideSlack {
  double limit = kSlackCap;     // as far as this side can go at all
  std::vector<double> offsets;  // the offsets tried, smallest first
  std::vector<bool> wins, tried;
  double best() const {
    double b = 0;
    for (size_t k = 0; k < offsets.size() && wins[k]; ++k) b = offsets[k];
    return b;
  }
  bool reached() const { return !offsets.empty() && best() >= offsets.back() - 1e-9; }  // every offset won
  bool fair() const { return best() >= std::min(kFairSlack, limit) - 1e-6; }
  // Adds the offsets past the last one tried, up to `upTo`; false when there are none.
  bool Extend(double upTo) {
    const size_t before = offsets.size();
    for (double g : {0.1, 0.25, kFairSlack, 0.75, kSlackCap}) {
      const double o = std::min({g, limit, upTo});
      if (o > 1e-6 && (offsets.empty() || o > offsets.back() + 1e-6)) offsets.push_back(o);
    }
    wins.resize(offsets.size(), false);
    tried.resize(offsets.size(), false);
    return offsets.size() > before;
  }
};

struct StepSlack {
  SideSlack earlier, later;  // its wait
  bool hold = false;
  SideSlack shorter, longer;  // its hold, when it is one
};

// Plays every offset of every side not tried yet, in one batch.
void ProbeSlack(Forker& forker, int level, const LevelActions& la, const Play& play, std::vector<StepSlack>& slack,
                int& plays) {
  std::vector<std::pair<SideSlack*, size_t>> probes;
  std::vector<std::string> scripts;
  for (size_t i = 0; i < play.size(); ++i) {
    const std::pair<SideSlack*, int> sides[] = {{&slack[i].earlier, -1}, {&slack[i].later, 1}, {&slack[i].shorter, -2}, {&slack[i].longer, 2}};
    for (auto [side, dir] : sides)
      for (size_t k = 0; k < side->offsets.size(); ++k) {
        if (side->tried[k]) continue;
        side->tried[k] = true;
        const double offset = side->offsets[k] * (dir < 0 ? -1 : 1);
        Play p = play;
        if (dir == -1 || dir == 1) p[i].wait = std::max(0.0, p[i].wait + offset);
        else p[i].hold = StepSeconds(la, play[i]) + offset;
        probes.push_back({side, k});
        scripts.push_back(ScriptOf(level, la, p));
      }
  }
  const auto outcomes = forker.Run(scripts);
  plays += static_cast<int>(scripts.size());
  for (size_t k = 0; k < probes.size(); ++k)
    if (outcomes[k].result == Result::Win) probes[k].first->wins[probes[k].second] = true;
}

std::vector<StepSlack> MeasureSlack(Forker& forker, int level, const LevelActions& la, const Play& play, int& plays) {
  std::vector<StepSlack> out(play.size());
  for (size_t i = 0; i < play.size(); ++i) {
    out[i].earlier.limit = std::max(0.0, play[i].wait - kReaction);
    out[i].earlier.Extend(kFairSlack);
    out[i].later.Extend(kFairSlack);
    out[i].hold = la.actions[play[i].action].hold;
    if (out[i].hold) {
      out[i].shorter.limit = std::max(0.0, StepSeconds(la, play[i]) - kReaction);
      out[i].shorter.Extend(kFairSlack);
      out[i].longer.Extend(kFairSlack);
    }
  }
  ProbeSlack(forker, level, la, play, out, plays);
  // Where one side is short and the other reached kFairSlack, see how much further the other goes.
  bool more = false;
  auto widen = [&](SideSlack& shortSide, SideSlack& other) {
    if (!shortSide.fair() && other.reached() && other.Extend(kSlackCap)) more = true;
  };
  for (StepSlack& s : out) {
    widen(s.earlier, s.later), widen(s.later, s.earlier);
    if (s.hold) widen(s.shorter, s.longer), widen(s.longer, s.shorter);
  }
  if (more) ProbeSlack(forker, level, la, play, out, plays);
  return out;
}

// The play moved to the middle of each window that is wide enough but lies to one side of it (a wait the
// search found at the first moment that wins), or nothing when no wait or hold needs it.
std::optional<Play> Centred(const LevelActions& la, const Play& play, const std::vector<StepSlack>& slack) {
  Play out = play;
  bool moved = false;
  auto shift = [&](const SideSlack& less, const SideSlack& more) {
    if (less.fair() || less.best() + more.best() < 2 * kFairSlack - 1e-6) return 0.0;
    moved = true;
    return (more.best() - less.best()) / 2;
  };
  for (size_t i = 0; i < play.size(); ++i) {
    out[i].wait += shift(slack[i].earlier, slack[i].later) - shift(slack[i].later, slack[i].earlier);
    if (slack[i].hold)
      out[i].hold = StepSeconds(la, play[i]) + shift(slack[i].shorter, slack[i].longer) - shift(slack[i].longer, slack[i].shorter);
  }
  if (!moved) return std::nullopt;
  return out;
}

// Prints the slack of every wait and hold of `play`; true when each can move kFairSlack either way (or as far
// as it can go) and still win.
bool ReportSlack(const LevelActions& la, const Play& play, const std::vector<StepSlack>& slack) {
  bool fair = true;
  auto side = [](const SideSlack& s) { return (s.reached() && s.best() < s.limit - 1e-6 ? ">=" : "") + Seconds(s.best()); };
  for (size_t i = 0; i < play.size(); ++i) {
    const StepSlack& s = slack[i];
    const bool waitFair = s.earlier.fair() && s.later.fair();
    std::cout << "  slack " << la.actions[play[i].action].label << ": wait " << Seconds(play[i].wait) << " -"
              << side(s.earlier) << " +" << side(s.later) << (waitFair ? "" : " (too tight)");
    fair = fair && waitFair;
    if (s.hold) {
      const bool holdFair = s.shorter.fair() && s.longer.fair();
      std::cout << ", hold " << Seconds(StepSeconds(la, play[i])) << " -" << side(s.shorter) << " +" << side(s.longer)
                << (holdFair ? "" : " (too tight)");
      fair = fair && holdFair;
    }
    std::cout << "\n";
  }
  // The least room any wait or hold leaves where it could have more (a wait of nothing cannot be earlier).
  double least = kSlackCap;
  for (const StepSlack& s : slack)
    for (const SideSlack* side : {&s.earlier, &s.later, &s.shorter, &s.longer})
      if (!side->offsets.empty() && side->limit >= kFairSlack) least = std::min(least, side->best());
  std::cout << "  least slack " << Seconds(least) << "\n";
  return fair;
}

// The deep search, for levels the breadth-first grid does not solve: best first by the liquid's progress
// (container fill, less poison), each play extended with waits read from how its liquid went (until it came
// to rest, until a container filled or a source ran out) besides a short one; a slider, wall pin
// or tube may be used three times. A play whose pins and liquid end as another's did (to a few percent) is
// not extended again.
double Progress(const Outcome& o) {
  double p = 0;
  for (int i = 0; i < o.containers; ++i) p += std::min(o.fill[i], 90.0f) + (o.fullAt[i] >= 0 ? 40 : 0) - 3 * o.poison[i];
  return p;
}

std::string StateKey(const LevelActions& la, const Play& play, const Outcome& o) {
  std::map<int, std::string> pins;  // what each pin went through, in order of use: its state now
  for (const Step& step : play) {
    const Action& a = la.actions[step.action];
    pins[a.pin] += (a.hold ? Seconds(std::round(StepSeconds(la, step) * 4) / 4) : a.label) + ";";
  }
  std::string key;
  for (const auto& [pin, uses] : pins) key += std::to_string(pin) + ":" + uses + "|";
  char part[32];
  for (int i = 0; i < o.containers; ++i) {
    std::snprintf(part, sizeof part, "c%.0f/%.0f", std::round(o.fill[i] / 8), std::round(o.poison[i] / 8));
    key += part;
  }
  for (int i = 0; i < o.sources; ++i) {
    std::snprintf(part, sizeof part, "s%.0f", std::round(o.lost[i] * 20));
    key += part;
  }
  return key;
}

std::vector<double> DeepWaits(const LevelActions& la, const Play& prefix, const Outcome& before) {
  const double start = NextStart(la, prefix, 0);
  std::vector<double> waits{0.3};
  if (prefix.empty()) waits = {0, 2};
  // Until the liquid rests, or a fixed longer wait when it did not come to rest.
  if (before.result == Result::Open && before.restAt > 0) waits.push_back(before.restAt - start + 0.2);
  else if (!prefix.empty()) waits.push_back(1.5);
  for (int i = 0; i < before.containers; ++i)
    if (before.fullAt[i] > start) waits.push_back(before.fullAt[i] - start + 0.3);
  for (int i = 0; i < before.sources; ++i)
    if (before.spentAt[i] > start) waits.push_back(before.spentAt[i] - start + 0.3);
  std::vector<double> out;
  for (double w : waits) {
    w = std::round(std::max(0.0, w) * 10) / 10;
    if (std::none_of(out.begin(), out.end(), [&](double o) { return std::abs(o - w) < 0.25; })) out.push_back(w);
  }
  return out;
}

std::optional<std::pair<Play, Outcome>> DeepSearch(Forker& forker, int level, const LevelActions& la, int budget,
                                                   int maxDepth, int& played) {
  struct Node {
    Play play;
    Outcome outcome;
    double progress;
  };
  std::vector<Node> open{{Play{}, Outcome{}, 0}};
  std::set<std::string> seen;
  int pruned = 0;
  played = 0;
  while (!open.empty() && played < budget) {
    // The most progress first; of two alike, the shorter play.
    const auto best = std::max_element(open.begin(), open.end(), [](const Node& a, const Node& b) {
      return a.progress != b.progress ? a.progress < b.progress : a.play.size() > b.play.size();
    });
    const Node node = *best;
    open.erase(best);
    if (static_cast<int>(node.play.size()) >= maxDepth) continue;
    std::vector<Play> children;
    for (double w : DeepWaits(la, node.play, node.outcome)) {
      if (node.outcome.result == Result::Lose && NextStart(la, node.play, w) > node.outcome.decidedAt - 0.05) continue;
      for (size_t a = 0; a < la.actions.size(); ++a) {
        const Action& action = la.actions[a];
        const auto uses = std::count_if(node.play.begin(), node.play.end(),
                                        [&](const Step& s) { return la.actions[s.action].pin == action.pin; });
        if (uses >= (action.again ? 3 : 1)) continue;
        if (!node.play.empty() && la.actions[node.play.back().action].pin == action.pin) continue;
        if (action.script.starts_with("pressw @")) {
          const auto places = SliderPlaces(la, node.play);
          const auto place = places.find(action.pin);
          const sluice::Vec2 from = place != places.end() ? place->second : sluice::Vec2{action.startX, action.startY};
          if (std::hypot(from.x - action.toX, from.y - action.toY) < 0.5f) continue;
        }
        Play p = node.play;
        p.push_back({static_cast<int>(a), w});
        children.push_back(p);
      }
    }
    if (static_cast<int>(children.size()) > budget - played) children.resize(static_cast<size_t>(budget - played));
    std::vector<std::string> scripts;
    for (const Play& p : children) scripts.push_back(ScriptOf(level, la, p));
    const auto outcomes = forker.Run(scripts);
    played += static_cast<int>(scripts.size());
    for (size_t i = 0; i < children.size(); ++i) {
      const Outcome& o = outcomes[i];
      if (o.result == Result::Win) {
        std::cout << "deep search: " << played << " plays, " << pruned << " pruned as repeated states\n";
        return std::make_pair(children[i], o);
      }
      if (!seen.insert(StateKey(la, children[i], o)).second) {
        ++pruned;
        continue;
      }
      open.push_back({children[i], o, Progress(o)});
    }
  }
  std::cout << "deep search: " << played << " plays, " << pruned << " pruned as repeated states, no solution\n";
  return std::nullopt;
}

// A known solution's script as a play of this level's actions: each `tapw` taps the pin nearest to it, each
// `pressw`, waits and `release` hold it that long. Nothing else (a drag, a tap in screen pixels) reads.
std::optional<Play> PlayOfScript(const LevelActions& la, const std::string& script) {
  std::stringstream in(script);
  Play play;
  double pending = 0, held = 0;
  int pressed = -1;  // the pin a `pressw` holds
  bool opened = false;
  auto nearest = [&](float x, float y, bool hold) {
    int best = -1;
    float bestDistance = 1e9f;
    for (size_t a = 0; a < la.actions.size(); ++a) {
      const Action& action = la.actions[a];
      if (action.hold != hold || (!hold && !action.script.starts_with("tapw"))) continue;
      const float d = std::hypot(action.x - x, action.y - y);
      if (d < bestDistance - 1e-4f) bestDistance = d, best = static_cast<int>(a);
    }
    return best;
  };
  auto step = [&](int action, double hold) {
    const double wait = pending - (play.empty() ? kStartWait : 0);
    if (action < 0 || wait < -1e-6) return false;
    play.push_back({action, std::max(0.0, wait), hold});
    pending = 0;
    return true;
  };
  for (std::string line; std::getline(in, line);) {
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::stringstream words(line);
    std::string command;
    if (!(words >> command)) continue;
    if (command == "play-level") {
      if (opened) return std::nullopt;
      opened = true;
    } else if (command == "wait") {
      std::string amount;
      words >> amount;
      double v = 0;
      const bool seconds = amount.ends_with('s');
      if (seconds) amount.pop_back();
      if (!sluice::ParseFraction(amount, v, 1000000)) return std::nullopt;
      (pressed >= 0 ? held : pending) += seconds ? v : v * kFrame;
    } else if (command == "tapw" || command == "pressw") {
      float x = 0, y = 0;
      if (pressed >= 0 || !(words >> x >> y)) return std::nullopt;
      if (command == "tapw" && !step(nearest(x, y, false), -1)) return std::nullopt;
      if (command == "pressw") pressed = nearest(x, y, true), held = 0;
      if (pressed == -1 && command == "pressw") return std::nullopt;
    } else if (command == "release") {
      if (pressed < 0 || !step(pressed, held)) return std::nullopt;
      pressed = -1;
    } else {
      return std::nullopt;
    }
  }
  if (!opened || pressed >= 0 || play.empty()) return std::nullopt;
  return play;
}

// The findings listed for `level` in FILE: lines "LEVEL KIND", `#` starting a comment. A line that does not
// read is reported and skipped.
std::set<std::string> KnownFindings(const std::string& file, int level) {
  std::set<std::string> out;
  std::ifstream in(file);
  if (!in) {
    std::cerr << "sluice_solve_level: cannot read " << file << "\n";
    return out;
  }
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::stringstream words(line);
    std::string levelText, kind, extra;
    if (!(words >> levelText)) continue;
    int n = 0;
    if (!(words >> kind) || (words >> extra) || !sluice::ParseWhole(levelText, n, 0, 1000000) ||
        (kind != "thoughtless" && kind != "slack" && kind != "unsolved")) {
      std::cerr << "sluice_solve_level: " << file << ":" << number << ": not \"LEVEL thoughtless|slack|unsolved\", skipped\n";
      continue;
    }
    if (n == level) out.insert(kind);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::cerr << "usage: sluice_solve_level LEVEL [--content-dir DIR] [--budget PLAYS] [--jobs N] [--depth D]\n"
                 "                          [--solutions K] [--beam B] [--waits S,S,..] [--holds S,S,..] [--turns D,D,..] [--settle S]\n"
                 "                          [--naive] [--check] [--write-win FILE] [--write-lose FILE] [--seed FILE] [--known FILE]\n";
    return 2;
  }
  const auto contentDir = sluice::FindContentDirOrSay(options.contentDir, "sluice_solve_level");
  if (!contentDir) return 2;
  char dirTemplate[] = "/tmp/sluice-solve-XXXXXX";
  if (!mkdtemp(dirTemplate)) {
    std::perror("sluice_solve_level: mkdtemp");
    return 2;
  }
  const std::filesystem::path dataDir = dirTemplate;
  sluice::SetLogQuiet(true);
  sluice::AppConfig::dataDir = dataDir;
  sluice::AppConfig::headless = true;
  // Every play is a fork of this process, and a fork keeps only the forking thread: a lock an ads worker thread
  // held at that moment would stay locked in the copy for ever. The inline worker runs the same tasks at the
  // same frames on the game's own thread.
  LocalAdsSettings().useWorkerThread = false;
  int exitCode = 0;
  {
    auto store = sluice::PrefStore::Open(dataDir / "prefs.sqlite3", [](const std::string&) {});
    sluice::PlayerPrefs::SetStore(store.get());
    sluice::Random::Seed(1);
    auto registry = std::make_shared<sluice::ComponentRegistry>();
    sluice::RegisterEngineComponents(*registry);
    RegisterGameComponents(*registry);
    sluice::Engine engine(*contentDir, registry);
    engine.SetScreenSize({540, 960});
    if (!engine.LoadScene("Start")) {
      std::cerr << "sluice_solve_level: cannot load the start scene\n";
      return 2;
    }
    Game game(engine);
    // The lobby first, as `play-level` in a script would wait for it; every play starts from here.
    while (engine.sceneName() == "Start" && engine.time.frameCount < 600) game.Frame();
    // Every play is a copy of this process, which has no worker thread: no sound may still be rendering.
    sluice::ClipBank::Shared().AwaitAll();
    Forker forker(game, options.level, options.settle, options.jobs);

    // What the level offers, read once in a copy of the process that opened it.
    LevelActions la;
    {
      int fds[2];
      if (pipe(fds) != 0) return 2;
      const pid_t pid = fork();
      if (pid == 0) {
        close(fds[0]);
        std::string error;
        auto commands = ParseQaScript("play-level " + std::to_string(options.level) + "\nwait 0.1s\n", &error);
        QaRunner runner(std::move(*commands), [](const std::string&) { return false; });
        while (runner.BeforeFrame(engine)) game.Frame();
        std::string text;
        if (RunningLevel(engine)) {
          const LevelActions read = ReadActions(engine, options);
          text = std::to_string(read.pins) + "\n";
          for (int p : read.primary) text += std::to_string(p) + " ";
          text += "\n";
          for (const Action& a : read.actions)
            text += std::to_string(a.pin) + "\x1f" + a.script + "\x1f" + std::to_string(a.seconds) + "\x1f" + a.label +
                    "\x1f" + std::to_string(a.again) + "\x1f" + std::to_string(a.startX) + "\x1f" + std::to_string(a.startY) +
                    "\x1f" + std::to_string(a.toX) + "\x1f" + std::to_string(a.toY) + "\x1f" + std::to_string(a.x) +
                    "\x1f" + std::to_string(a.y) + "\x1f" + std::to_string(a.hold) + "\x1e";
        }
        for (size_t done = 0; done < text.size();) {
          const ssize_t n = write(fds[1], text.data() + done, text.size() - done);
          if (n <= 0) break;
          done += static_cast<size_t>(n);
        }
        _exit(0);
      }
      close(fds[1]);
      std::string text;
      char buffer[4096];
      for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
      close(fds[0]);
      waitpid(pid, nullptr, 0);
      if (text.empty()) {
        std::cerr << "sluice_solve_level: level " << options.level << " does not open\n";
        return 2;
      }
      std::stringstream in(text);
      std::string line;
      std::getline(in, line);
      la.pins = std::stoi(line);
      std::getline(in, line);
      std::stringstream primary(line);
      for (int p; primary >> p;) la.primary.push_back(p);
      std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::stringstream records(rest);
      std::string record;
      while (std::getline(records, record, '\x1e')) {
        std::vector<std::string> fields;
        std::stringstream parts(record);
        for (std::string f; std::getline(parts, f, '\x1f');) fields.push_back(f);
        if (fields.size() == 12)
          la.actions.push_back({std::stoi(fields[0]), fields[1], std::stod(fields[2]), fields[3], fields[4] == "1",
                                std::stof(fields[5]), std::stof(fields[6]), std::stof(fields[7]), std::stof(fields[8]),
                                std::stof(fields[9]), std::stof(fields[10]), fields[11] == "1"});
      }
    }
    std::cout << "level " << options.level << ": " << la.pins << " pins, " << la.actions.size() << " actions\n";
    int containers = 0;
    {
      const auto loaded = engine.content().LoadJson("Level/Level" + std::to_string(options.level));
      const nlohmann::json content = loaded ? *loaded : nlohmann::json::object();
      if (auto c = content.find("components"); c != content.end() && c->is_array())
        for (const auto& comp : *c)
          if (comp.value("type", "") == "LevelManager" && comp.contains("_water_Holder"))
            containers = static_cast<int>(comp["_water_Holder"].size());
    }

    // The plays that need no thought: every pin at once, and every pin in list order, one wait apart.
    std::vector<int> listOrder(la.primary.size());
    std::iota(listOrder.begin(), listOrder.end(), 0);
    const Play atOnce = InOrder(la, listOrder, 0), inList = InOrder(la, listOrder, options.waits.front());
    const auto naive = forker.Run({ScriptOf(options.level, la, atOnce), ScriptOf(options.level, la, inList)});
    std::cout << "every pin at once: " << Name(naive[0].result) << "\n";
    std::cout << "pins in list order, " << Seconds(options.waits.front()) << " apart: " << Name(naive[1].result) << "\n";
    if (!options.writeLose.empty()) {
      const int wrong = naive[0].result == Result::Lose ? 0 : naive[1].result == Result::Lose ? 1 : -1;
      if (wrong < 0) {
        std::cerr << "sluice_solve_level: neither naive play loses; no wrong play written\n";
        exitCode = 2;
      } else {
        std::ofstream out(options.writeLose);
        out << LoseScript(options.level, la, wrong == 0 ? atOnce : inList, naive[static_cast<size_t>(wrong)],
                          wrong == 0 ? "every pin at once" : "the pins in list order");
        std::cout << "wrote " << options.writeLose << "\n";
      }
    }
    bool handWins = false;
    {
      const auto plays = HandSpeedPlays(la);
      std::vector<std::string> scripts;
      for (const auto& p : plays) scripts.push_back(ScriptOf(options.level, la, p.play));
      const auto outcomes = forker.Run(scripts);
      const auto wins = std::count_if(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return o.result == Result::Win; });
      std::cout << "pins one after the other at a hand's speed: " << wins << " of " << plays.size() << " win\n";
      for (size_t i = 0; i < plays.size(); ++i)
        if (outcomes[i].result == Result::Win) {
          std::cout << "  wins: " << plays[i].name << ": " << Describe(la, plays[i].play) << "\n";
        }
      handWins = wins > 0;
    }
    const bool trivial =
        options.level >= 4 && (naive[0].result == Result::Win || naive[1].result == Result::Win || handWins);
    if (options.naive) {
      std::vector<std::string> scripts;
      std::vector<int> order = listOrder;
      do scripts.push_back(ScriptOf(options.level, la, InOrder(la, order, 0)));
      while (std::next_permutation(order.begin(), order.end()) && scripts.size() < 720);
      const auto outcomes = forker.Run(scripts);
      const auto wins = std::count_if(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return o.result == Result::Win; });
      std::cout << "naive plays (each pin once, in every order, no waiting): " << wins << " of " << outcomes.size()
                << " win\n";
    }

    // Breadth-first search over plays. Within one length, plays made of the likelier waits go first: after
    // the liquid came to rest, then the listed waits in their order.
    // As many steps as the pins allow (two for a pin that can be used again), at most six.
    std::map<int, int> usesOf;
    for (const Action& a : la.actions) usesOf[a.pin] = std::max(usesOf[a.pin], a.again ? 2 : 1);
    int allUses = 0;
    for (const auto& [pin, n] : usesOf) allUses += n;
    const int depth = options.depth > 0 ? options.depth : std::clamp(allUses, 1, 6);
    std::vector<Play> frontier{Play{}};
    std::vector<Outcome> frontierOutcomes{Outcome{}};
    std::vector<int> frontierRanks{0};
    std::vector<std::pair<Play, Outcome>> found;
    int searched = 0;
    const size_t chunk = static_cast<size_t>(std::max(8, options.jobs * 4));
    for (int d = 1; d <= depth && found.size() < static_cast<size_t>(options.solutions); ++d) {
      struct Candidate {
        Play play;
        int rank;
      };
      std::vector<Candidate> next;
      for (size_t f = 0; f < frontier.size(); ++f) {
        const Play& prefix = frontier[f];
        const Outcome& before = frontierOutcomes[f];
        const int prefixRank = frontierRanks[f];
        std::vector<double> waits;
        if (prefix.empty()) {
          for (double w : options.waits) waits.push_back(std::max(0.0, w - options.waits.front()));
        } else {
          if (before.result == Result::Open && before.restAt > 0)
            waits.push_back(std::max(0.0, std::ceil((before.restAt - NextStart(la, prefix, 0)) * 10 + 2) / 10));
          waits.insert(waits.end(), options.waits.begin(), options.waits.end());
        }
        for (size_t a = 0; a < la.actions.size(); ++a) {
          // A pin is used once, or twice when its second use can change something (a drag elsewhere, a hold),
          // never twice in a row.
          const Action& action = la.actions[a];
          const auto uses = std::count_if(prefix.begin(), prefix.end(),
                                          [&](const Step& s) { return la.actions[s.action].pin == action.pin; });
          if (uses >= (action.again ? 2 : 1)) continue;
          if (!prefix.empty() && la.actions[prefix.back().action].pin == action.pin) continue;
          if (action.script.starts_with("pressw @")) {
            const auto places = SliderPlaces(la, prefix);
            const auto place = places.find(action.pin);
            const sluice::Vec2 from = place != places.end() ? place->second : sluice::Vec2{action.startX, action.startY};
            if (std::hypot(from.x - action.toX, from.y - action.toY) < 0.5f) continue;
          }
          for (size_t k = 0; k < waits.size(); ++k) {
            const double w = waits[k];
            if (std::find(waits.begin(), waits.begin() + static_cast<long>(k), w) != waits.begin() + static_cast<long>(k))
              continue;
            // A play already lost before this step would begin stays lost.
            if (before.result == Result::Lose && NextStart(la, prefix, w) > before.decidedAt - 0.05) continue;
            Play p = prefix;
            p.push_back({static_cast<int>(a), w});
            next.push_back({p, prefixRank + static_cast<int>(k)});
          }
        }
      }
      std::stable_sort(next.begin(), next.end(), [](const Candidate& a, const Candidate& b) { return a.rank < b.rank; });
      frontier.clear();
      frontierOutcomes.clear();
      frontierRanks.clear();
      int wins = 0;
      size_t played = 0;
      int open = 0;
      for (size_t from = 0; from < next.size() && searched < options.budget &&
                            found.size() < static_cast<size_t>(options.solutions) && (d == depth || open < options.beam);
           from += chunk) {
        const size_t to = std::min({next.size(), from + chunk, from + static_cast<size_t>(options.budget - searched)});
        std::vector<std::string> scripts;
        for (size_t i = from; i < to; ++i) scripts.push_back(ScriptOf(options.level, la, next[i].play));
        const auto outcomes = forker.Run(scripts);
        searched += static_cast<int>(scripts.size());
        played += scripts.size();
        for (size_t i = from; i < to; ++i) {
          const Outcome& o = outcomes[i - from];
          if (o.result == Result::Win) {
            ++wins;
            if (found.size() < static_cast<size_t>(options.solutions)) found.push_back({next[i].play, o});
          } else {
            open += o.result == Result::Open;
            frontier.push_back(next[i].play);
            frontierOutcomes.push_back(o);
            frontierRanks.push_back(next[i].rank);
          }
        }
      }
      std::cout << "length " << d << ": " << played << " of " << next.size() << " plays, " << wins << " win\n";
    }
    if (found.empty() && options.deep > 0)
    {
      int deepPlays = 0;
      auto deep = DeepSearch(forker, options.level, la, options.deep, options.deepDepth, deepPlays);
      searched += deepPlays;
      if (deep) found.push_back(*deep);
    }
    // A level whose solution lies outside the search's grid (a pin used three times, a wait of its own) is
    // proven by its known solution instead, played here like any other play.
    bool seeded = false;
    std::optional<Play> seedPlay;
    if (found.empty() && !options.seed.empty()) {
      std::ifstream in(options.seed);
      std::stringstream text;
      text << in.rdbuf();
      std::string script;
      for (std::string line; std::getline(text, line);)
        if (!line.starts_with("expect")) script += line + "\n";
      if (!in || script.empty()) {
        std::cerr << "sluice_solve_level: cannot read the seed " << options.seed << "\n";
      } else {
        const Outcome o = forker.Run({script})[0];
        seeded = o.result == Result::Win;
        std::cout << "the known solution " << options.seed << ": " << Name(o.result) << "\n";
        if (seeded) {
          // Its timing is measured like a found play's, when the script reads as one that still wins.
          seedPlay = PlayOfScript(la, script);
          if (seedPlay && forker.Run({ScriptOf(options.level, la, *seedPlay)})[0].result != Result::Win) seedPlay.reset();
          if (!seedPlay) std::cout << "the known solution does not read as a play of taps and holds: its slack is not measured\n";
        }
      }
    }
    std::cout << searched << " plays searched, " << found.size() << " solutions\n";
    for (const auto& [play, outcome] : found)
      std::cout << "solution (won at " << Seconds(outcome.decidedAt) << "): " << Describe(la, play) << "\n";
    if (!found.empty() && !options.writeWin.empty()) {
      std::ofstream out(options.writeWin);
      out << WinScript(options.level, la, found.front().first, found.front().second, containers);
      if (!out) {
        std::cerr << "sluice_solve_level: cannot write " << options.writeWin << "\n";
        exitCode = 2;
      } else {
        std::cout << "wrote " << options.writeWin << "\n";
      }
    }
    // The level is fair in timing when one of its winning plays leaves room on every wait and hold.
    std::vector<Play> winners;
    for (const auto& [play, outcome] : found) winners.push_back(play);
    if (seedPlay) winners.push_back(*seedPlay);
    bool fair = winners.empty();
    int slackPlays = 0;
    for (const Play& play : winners) {
      std::cout << "slack of " << Describe(la, play) << ":\n";
      const auto slack = MeasureSlack(forker, options.level, la, play, slackPlays);
      if (ReportSlack(la, play, slack)) {
        fair = true;
      } else if (const auto centred = Centred(la, play, slack)) {
        std::cout << "slack of it moved to the middle of its windows, " << Describe(la, *centred) << ":\n";
        if (ReportSlack(la, *centred, MeasureSlack(forker, options.level, la, *centred, slackPlays))) fair = true;
      }
    }
    if (!winners.empty()) std::cout << slackPlays << " plays measured the slack\n";
    std::cout << forker.played() << " plays in all, " << forker.reused() << " of them known from an earlier play\n";
    if (options.check) {
      std::vector<std::pair<std::string, std::string>> findings;  // kind, why
      if (trivial) findings.push_back({"thoughtless", "the level needs no thought"});
      if (found.empty() && !seeded) findings.push_back({"unsolved", "no solution within " + std::to_string(options.budget) + " plays"});
      if (!fair) findings.push_back({"slack", "every winning play has a wait or hold that cannot move " + Seconds(kFairSlack) + " either way"});
      std::set<std::string> known;
      if (!options.known.empty()) known = KnownFindings(options.known, options.level);
      for (const auto& [kind, why] : findings) {
        if (known.erase(kind)) {
          std::cout << "known finding " << options.level << " " << kind << ": " << why << "\n";
        } else {
          std::cout << "FAIL: " << why << "\n";
          exitCode = 1;
        }
      }
      for (const std::string& kind : known) {
        std::cout << "FAIL: the known finding '" << options.level << " " << kind << "' no longer holds: remove it from "
                  << options.known << "\n";
        exitCode = 1;
      }
    }
    sluice::PlayerPrefs::SetStore(nullptr);
  }
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
  return exitCode;
}
