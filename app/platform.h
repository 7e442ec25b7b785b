// What differs between the desktop program and the browser page: who drives the frame loop and where a QA
// dump goes. One implementation is linked: platform_desktop.cpp, or web/platform_web.cpp in the web build.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/screen_fit.h"

// Calls `frame` once a frame until it returns false, then `finish` (the orderly end of the run).
// On the desktop it returns once `finish` has run. In a browser page the browser calls `frame` at each
// display refresh: this never returns to its caller, whose local variables stay alive for the page's life,
// and closing the page ends the run through `finish` too.
void RunMainLoop(std::function<bool()> frame, std::function<int()> finish);

// True in a browser page, which paces frames itself: the loop must neither sleep nor wait.
extern const bool kBrowserPage;

// Hands a QA snapshot out under `name`: the desktop writes the file `name` (indented JSON); the page logs
// one console line "sluice-dump NAME JSON". False, with `error` set, when it could not.
bool WriteSnapshot(const std::string& name, const nlohmann::json& snapshot, std::string* error);

// True once after the page's back gesture (the browser's own back, turned into the device's back key); always
// false on the desktop, whose back key arrives as a window event.
bool TakePageBack();

// True once after the page reported new covered edges of the screen (a notch, rounded corners, system bars),
// then `insets` holds them as shares of the screen's width and height; always false on the desktop.
bool TakePageSafeArea(sluice::ScreenInsets& insets);
