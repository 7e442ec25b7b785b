// The level solver run beside the game (sluice_solve_level as a subprocess, its output read on a worker
// thread), reduced to what the editor shows: the thoughtless plays, the count of solutions and the first one.
#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace editor {

// The lines of the solver's report the editor shows, in the order it prints them.
std::vector<std::string> SolverSummary(const std::string& output);

class SolverRun {
 public:
  ~SolverRun();
  // Starts solving level `level` of the content folder; false (with `why`) when it cannot run here. With
  // `wait` it returns once the run has ended (a headless run stays the same from frame to frame).
  bool Start(int level, const std::filesystem::path& contentDir, bool wait, std::string* why);
  bool running() const { return running_; }
  // The summary once the run has ended (empty before).
  std::vector<std::string> TakeResult();

 private:
  std::thread worker_;
  std::atomic<bool> running_ = false;
  std::mutex mutex_;
  std::vector<std::string> result_;
  bool ready_ = false;
};

}  // namespace editor
