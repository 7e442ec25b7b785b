// The browser side of platform.h. The page must hand control back to the browser after every frame, so the
// browser calls the frame at each display refresh; the page's script (sluice-page.js) reaches the game
// through the exported functions below.
#include <emscripten.h>

#include <iostream>
#include <utility>

#include "engine/prefs/player_prefs.h"
#include "platform.h"

const bool kBrowserPage = true;

namespace {
// Set by the page between two frames, taken by the next.
bool pageBack = false;
bool safeAreaChanged = false;
sluice::ScreenInsets safeArea;
}  // namespace

bool TakePageBack() { return std::exchange(pageBack, false); }

bool TakePageSafeArea(sluice::ScreenInsets& insets) {
  if (!std::exchange(safeAreaChanged, false)) return false;
  insets = safeArea;
  return true;
}

extern "C" {
// In sluice-library.js.
void sluice_page_first_frame();
void sluice_page_ended(int exitCode);
}

namespace {

std::function<bool()> runFrame;
std::function<int()> finishRun;
bool running = false;
bool firstFrameShown = false;

void EndRun() {
  if (!running) return;
  running = false;
  emscripten_cancel_main_loop();
  const int exitCode = finishRun();
  sluice_page_ended(exitCode);
}

void BrowserFrame() {
  if (!running) return;
  if (!runFrame()) {
    EndRun();
    return;
  }
  if (!firstFrameShown) {
    firstFrameShown = true;
    sluice_page_first_frame();
  }
}

}  // namespace

void RunMainLoop(std::function<bool()> frame, std::function<int()> finish) {
  runFrame = std::move(frame);
  finishRun = std::move(finish);
  running = true;
  // Simulating an endless loop leaves main's stack, and so everything the frame refers to, in place.
  emscripten_set_main_loop(BrowserFrame, 0, 1);
}

bool WriteSnapshot(const std::string& name, const nlohmann::json& snapshot, std::string*) {
  std::cout << "sluice-dump " << name << " " << snapshot.dump() << std::endl;
  return true;
}

extern "C" {

// The browser's back gesture is the device's back key.
EMSCRIPTEN_KEEPALIVE void sluice_page_back() { pageBack = true; }

// The screen's covered edges (CSS's safe-area insets) as shares of the page's width and height.
EMSCRIPTEN_KEEPALIVE void sluice_page_safe_area(float left, float top, float right, float bottom) {
  safeArea = {left, top, right, bottom};
  safeAreaChanged = true;
}

// The page is hidden (another tab, another app) and may be discarded unseen: everything set goes into the
// store's files, which the page then copies to its storage.
EMSCRIPTEN_KEEPALIVE void sluice_page_hidden() { sluice::PlayerPrefs::Save(); }

// The page is going away (closed, reloaded, left): the orderly end of the run, as closing the window is.
EMSCRIPTEN_KEEPALIVE void sluice_page_closed() { EndRun(); }

}  // extern "C"
