// The desktop side of platform.h: a plain loop and snapshot files.
#include <fstream>

#include "platform.h"

const bool kBrowserPage = false;

void RunMainLoop(std::function<bool()> frame, std::function<int()> finish) {
  while (frame()) {
  }
  finish();
}

bool WriteSnapshot(const std::string& name, const nlohmann::json& snapshot, std::string* error) {
  std::ofstream out(name);
  out << snapshot.dump(2) << "\n";
  if (out) return true;
  *error = "cannot write " + name;
  return false;
}

bool TakePageBack() { return false; }

bool TakePageSafeArea(sluice::ScreenInsets&) { return false; }
