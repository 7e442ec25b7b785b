// The sluice executable: the real game from its start scene, in a window or headless, optionally driven
// by a QA script.
#include <atomic>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#if defined(__GLIBC__)  // known once a C++ library header is in
#include <malloc.h>
#endif
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "ads/ad_manager.h"
#include "ads/ads_settings.h"
#include "core/game_services.h"
#include "core/player_settings.h"
#include "core/user_profile_controller.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/mixer.h"
#include "engine/audio/wav_writer.h"
#include "engine/base/app_config.h"
#include "engine/base/clock.h"
#include "engine/base/command_line.h"
#include "engine/base/draw_list.h"
#include "engine/base/frame_profile.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/prefs/data_dir.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/frame_time_overlay.h"
#include "engine/render/render_pass.h"
#include "engine/render/screen_fit.h"
#include "engine/render/video.h"
#include "engine/scene/engine.h"
#include "engine/scene/engine_components.h"
#include "engine/scene/registry.h"
#include "engine/text/localization.h"
#include "engine/ui/text.h"
#include "flow/analytic_helper.h"
#include "flow/analytics_service.h"
#include "flow/data_manager.h"
#include "game/game_components.h"
#include "platform.h"
#include "qa_runner.h"

namespace {

// Set by the signal handler and read at the top of each frame. A signal handler may do very
// little, so it only raises this flag and leaves the orderly shutdown to the loop.
std::atomic<bool> quitRequested{false};
void OnSignal(int) { quitRequested = true; }

struct Options {
  bool headless = false;
  uint64_t seed = 1;
  std::filesystem::path dataDir;
  std::filesystem::path contentDir;
  bool version = false;
  long frames = -1;
  std::string screenshot;
  std::string script;
  int level = -1;
  int stage = -1;
  int edit = -1;
  int analyticsStatus = 0;
  std::string audioOut;
  int width = 540, height = 960;  // the window's (or headless surface's) pixels
  double adsFill = 1.0;
  double adsLatency = 0.5;
  bool profile = false;
  std::string language;  // a shipped language's code; empty follows the stored choice or the system
  bool largeText = false;  // for this run, whatever is stored
};

constexpr const char* kUsage =
    "usage: sluice [--headless] [--seed N] [--data-dir DIR] [--content-dir DIR] [--frames N]\n"
    "              [--screenshot FILE.png] [--script FILE] [--level N] [--stage N] [--edit N]\n"
    "              [--analytics-status N] [--audio-out FILE.wav] [--size WxH] [--ads-fill 0..1] [--ads-latency SECONDS]\n"
    "              [--lang CODE] [--large-text] [--profile] [--version]\n"
    "              CODE: en es pt-BR fr de it ru tr pl id\n";

bool ParseOptions(int argc, char** argv, Options& o) {
  // A level number as play-level takes it, and a status an int holds: nothing wraps onto another value.
  long long seed = static_cast<long long>(o.seed), level = o.level, analyticsStatus = o.analyticsStatus;
  sluice::CommandLine options;
  options.Flag("--headless", o.headless)
      .Flag("--version", o.version)
      .Flag("--profile", o.profile)
      .Flag("--large-text", o.largeText)
      .Whole("--seed", seed, 0, LLONG_MAX)
      .Path("--data-dir", o.dataDir)
      .ContentDir(o.contentDir)
      .Whole("--frames", o.frames, 1, LONG_MAX)
      .Text("--screenshot", o.screenshot)
      .Text("--script", o.script)
      .Whole("--level", level, 0, 1000000)
      .Whole("--stage", o.stage, 0, 1000000)
      .Whole("--edit", o.edit, 0, 1000000)
      .Whole("--analytics-status", analyticsStatus, INT_MIN, INT_MAX)
      .Text("--audio-out", o.audioOut)
      .Value("--size", [&](const std::string& v) { return sluice::ParsePixelSize(v, o.width, o.height); })
      .Fraction("--ads-fill", o.adsFill, 1)
      .Fraction("--ads-latency", o.adsLatency, 3600)
      .Value("--lang", [&](const std::string& v) {
        o.language = v;
        return sluice::IsShippedLanguage(v);
      });
  std::string bad;
  if (!options.Parse(argc, argv, &bad)) {
    std::cerr << "sluice: bad option or value: " << bad << "\n" << kUsage;
    return false;
  }
  o.seed = static_cast<uint64_t>(seed);
  o.level = static_cast<int>(level);
  o.analyticsStatus = static_cast<int>(analyticsStatus);
  return true;
}

// The page's last frame after the player quit: the page's own colour and a line on how to play again.
void DrawPlayAgain(sluice::Video& video) {
  const sluice::Vec2 screen = video.LogicalSize();
  sluice::DrawList farewell;
  const sluice::Color text{0.91f, 0.945f, 1, 1};
  farewell.AddText({sluice::Tr("farewell.thanks"), {screen.x * 0.5f, screen.y * 0.45f}, 72, text,
                    sluice::TextAlign::Center, true});
  farewell.AddText({sluice::Tr("farewell.again"), {screen.x * 0.5f, screen.y * 0.45f + 110}, 56, text});
  video.Draw(farewell, {0x10 / 255.0f, 0x24 / 255.0f, 0x3a / 255.0f, 1});
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Large blocks (a song's rendered notes, a frame's surface) straight from the system and back to it when
  // freed: left to the allocator's own judgement, which raises the bar at every large free, they land in a
  // thread's heap and stay resident long after, more or less of them by how the start-up's threads ran.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  // First of all, so that a signal during the slow start-up (sound synthesis, the first scene) still ends
  // the run in order, with the quit-time writes; a closed terminal (SIGHUP) is an orderly end too.
  for (int which : {SIGINT, SIGTERM, SIGHUP}) std::signal(which, OnSignal);
  // A file-size limit must fail a write (the store logs the failed flush and keeps the changes), not kill us.
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  Options options;
  if (!ParseOptions(argc, argv, options)) return 2;
  if (options.version) {
    std::cout << "sluice " << SLUICE_VERSION << "\n";
    return 0;
  }
  const auto contentDir = sluice::FindContentDirOrSay(options.contentDir, "sluice");
  if (!contentDir) return 2;

  std::vector<QaCommand> commands;
  if (!options.script.empty()) {
    std::ifstream in(options.script);
    if (!in) {
      std::cerr << "sluice: cannot read script " << options.script << "\n";
      return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto parsed = ParseQaScript(text.str(), &error);
    if (!parsed) {
      std::cerr << "sluice: " << options.script << ": " << error << "\n";
      return 2;
    }
    commands = std::move(*parsed);
  }
  if (options.stage >= 0) {
    QaCommand play{};
    play.kind = QaCommand::Kind::PlayStage;
    play.number = options.stage;
    commands.insert(commands.begin(), play);
  }
  if (options.edit >= 0) {
    QaCommand edit{};
    edit.kind = QaCommand::Kind::EditLevel;
    edit.number = options.edit;
    commands.insert(commands.begin(), edit);
  }
  if (options.level >= 0) {
    QaCommand play{};
    play.kind = QaCommand::Kind::PlayLevel;
    play.number = options.level;
    commands.insert(commands.begin(), play);
  }

  std::unique_ptr<sluice::WavWriter> audioOut;
  if (!options.audioOut.empty()) {
    std::string why;
    audioOut = sluice::WavWriter::Open(options.audioOut, sluice::kAudioSampleRate, sluice::Mixer::kChannels, &why);
    if (!audioOut) {
      std::cerr << "sluice: --audio-out: " << why << "\n";
      return 2;
    }
  }

  const std::filesystem::path dataDir = options.dataDir.empty() ? sluice::DefaultDataDir() : options.dataDir;
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  sluice::AppConfig::dataDir = dataDir;
  sluice::AppConfig::analyticsDependencyStatus = options.analyticsStatus;
  sluice::AppConfig::headless = options.headless;
  auto store = sluice::PrefStore::Open(dataDir / "prefs.sqlite3", [](const std::string& m) { sluice::LogWarning(m); });
  sluice::PlayerPrefs::SetStore(store.get());
  sluice::Localization::Load(*contentDir / "Text");
  PlayerSettings::Apply(options.language);
  if (options.largeText) sluice::UIText::textScale = PlayerSettings::kLargeTextScale;
  sluice::Random::Seed(options.seed);
  LocalAdsConfig& ads = LocalAdsSettings();
  ads.fillRate = options.adsFill;
  ads.loadLatency = options.adsLatency;
  ads.seed = options.seed;
  ads.waitForWorkerEachFrame = options.headless;

  std::string error;
  std::unique_ptr<sluice::Video> video =
      options.headless ? sluice::Video::OpenHeadless(options.width, options.height, &error)
                       : sluice::Video::OpenWindow("Sluice", options.width, options.height, &error);
  if (!video) {
    std::cerr << "sluice: cannot open the display: " << error << "\n";
    if (!options.headless) std::cerr << "sluice: --headless runs the game without a display\n";
    return 1;
  }

  auto registry = std::make_shared<sluice::ComponentRegistry>();
  sluice::RegisterEngineComponents(*registry);
  RegisterGameComponents(*registry);
  int exitCode = 0;
  {
    sluice::Engine engine(*contentDir, registry);
    // Headless, the engine mixes each frame's sound itself; in a window the device pulls it.
    engine.mixer().SetRecorder(audioOut.get());
    std::unique_ptr<sluice::AudioOutput> sound;
    if (!options.headless) {
      std::string why;
      sound = sluice::AudioOutput::Open(engine.mixer(), &why);
      if (!sound) std::cerr << "sluice: no sound device (" << why << "); playing silently\n";
    }
    engine.SetScreenSize(video->OutputPixels());
    sluice::DrawList frame;
    auto draw = [&] {
      sluice::ScopedPhase drawing(sluice::Phase::Draw);
      const sluice::Color clear = sluice::RenderPass::BuildFrame(engine, frame);
      sluice::FrameTimeOverlay::Shared().AppendTo(frame);
      video->Draw(frame, clear);
    };
    sluice::FrameProfile& profile = sluice::FrameProfile::Get();
    profile.Enable(options.profile);
    auto screenshot = [&](const std::string& file) {
      draw();
      std::string why;
      if (video->SavePng(file, &why)) return true;
      std::cerr << "sluice: screenshot " << file << ": " << why << "\n";
      return false;
    };
    QaRunner runner(std::move(commands), screenshot);
    const bool scripted = !options.script.empty() || options.level >= 0 || options.stage >= 0 || options.edit >= 0;

    if (!engine.LoadScene("Start")) {
      std::cerr << "sluice: cannot load the start scene from " << contentDir->string() << "\n";
      return 1;
    }
    auto last = std::chrono::steady_clock::now();
    std::vector<sluice::PlatformEvent> events;
    long frames = 0;
    bool running = true;
    auto lastFrameStart = std::chrono::steady_clock::now();
    // One frame of the game loop; false ends the run.
    auto step = [&]() -> bool {
      if (!running || quitRequested || engine.quitRequested()) return false;
      events.clear();
      video->PollEvents(events);
      for (const auto& e : events) {
        using T = sluice::PlatformEvent::Type;
        switch (e.type) {
          case T::PointerDown: engine.input.QueuePointerDown(e.position); break;
          case T::PointerUp: engine.input.QueuePointerUp(e.position); break;
          case T::PointerMove: engine.input.QueuePointerMove(e.position); break;
          case T::Back: engine.input.QueueBack(); break;
          case T::Key: engine.input.QueueKey(e.key); break;
          case T::Quit: running = false; break;
          case T::Resize: engine.SetScreenSize(e.position); break;
          case T::Pause:
          case T::Resume:
            if (AdManager* ads = GameServices::Current().ads) ads->OnApplicationPause(e.type == T::Pause);
            break;
        }
      }
      if (TakePageBack()) engine.input.QueueBack();
      if (sluice::ScreenInsets covered; TakePageSafeArea(covered)) engine.SetSafeArea(covered);
      if (!running) return false;
      // A script ends the run when it ends; --level or --stage alone just opens the level for play.
      if (scripted && !runner.BeforeFrame(engine) && !options.script.empty()) return false;
      float dt = 1.0f / 60.0f;
      if (!options.headless) {
        const auto now = std::chrono::steady_clock::now();
        dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
        last = now;
      }
      const auto frameStart = std::chrono::steady_clock::now();
      {
        sluice::ScopedPhase logic(sluice::Phase::Logic);
        engine.Frame(dt);
      }
      sluice::Clock::AdvanceFrame(dt);
#ifndef SLUICE_RELEASE
      if (engine.input.keyPressed(sluice::Key::F12))
        screenshot((dataDir / ("screenshot-" + std::to_string(frames) + ".png")).string());
#endif
      if (options.headless)
        if (auto* analytics = AnalyticHelper::Service()) analytics->WaitForChecks();
      ++frames;
      // Headless frames are drawn only when asked for, except when profiling, which times the drawing too.
      if (!options.headless || options.profile) draw();
      profile.Add(sluice::Phase::Frame,
                  std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count());
      profile.EndFrame();
      sluice::FrameTimeOverlay& overlay = sluice::FrameTimeOverlay::Shared();
      if (engine.input.keyPressed(sluice::Key::F3)) overlay.Toggle();
      overlay.Sample(profile, std::chrono::duration<double>(frameStart - lastFrameStart).count());
      lastFrameStart = frameStart;
      if (!options.headless) {
        // A browser page paces itself; a window sleeps out the rest of its 16 ms.
        const auto spent = std::chrono::steady_clock::now() - last;
        if (!kBrowserPage && spent < std::chrono::milliseconds(16))
          std::this_thread::sleep_for(std::chrono::milliseconds(16) - spent);
      }
      return !(options.frames > 0 && frames >= options.frames);
    };
    // The orderly end of the run, whatever ended it.
    auto finish = [&] {
      if (!options.screenshot.empty() && !screenshot(options.screenshot)) exitCode = 1;
      if (options.profile) {
        for (int i = 0; i < sluice::kPhaseCount; ++i)
          std::printf("profile %s %.3f\n", sluice::kPhaseNames[i], profile.Median(static_cast<sluice::Phase>(i)));
        std::printf("profile frame_max %.3f\n", profile.MaxAfterFirst(sluice::Phase::Frame));
      }
      if (DataManager::instance && DataManager::instance->userProfile)
        DataManager::instance->userProfile->OnApplicationQuit();
      if (runner.errors() > 0 || runner.failures() > 0) exitCode = 1;
      store->Flush();  // a browser page ends here: it never reaches the code after the loop
      // A window closes when the player quits; a page stays, so its last frame says how to play again.
      if (kBrowserPage && engine.quitRequested()) DrawPlayAgain(*video);
      return exitCode;
    };
    RunMainLoop(step, finish);
  }
  store->Flush();
  if (audioOut && !audioOut->Close()) {
    std::cerr << "sluice: --audio-out: the file could not be written completely\n";
    exitCode = 1;
  }
  return exitCode;
}
