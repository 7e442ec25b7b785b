// The local analytics service: a dependency check on a worker thread, and events appended as JSON lines
// ({"time": <unix seconds>, "event": "<name>"}) to analytics.jsonl in the data directory.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class AnalyticsService {
 public:
  // `dependencyStatus` is what every check reports (0 = available); a setting, so outages can be tested.
  AnalyticsService(std::filesystem::path eventFile, int dependencyStatus);
  ~AnalyticsService();

  // Runs the check on a worker thread; `done` is called there with the status.
  void CheckAndFixDependenciesAsync(std::function<void(int)> done);
  // Appends one event; throws std::runtime_error when the file cannot be written.
  void LogEvent(const std::string& name);

  // Waits until every started check has reported (headless runs do this each frame to stay repeatable).
  void WaitForChecks();
  int checksStarted() const { return checksStarted_; }
  const std::vector<std::string>& events() const { return events_; }
  void SetDependencyStatus(int status) { dependencyStatus_ = status; }

 private:
  std::filesystem::path eventFile_;
  std::atomic<int> dependencyStatus_;
  int checksStarted_ = 0;
  std::vector<std::string> events_;
  std::vector<std::thread> workers_;
};
