// The local analytics service: a dependency check on a worker thread (on the calling thread where there are
// none, see worker_threads.h), and events appended as JSON lines ({"time": <unix seconds>, "event": "<name>"})
// to analytics.jsonl in the data directory.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class AnalyticsService {
 public:
  // The check run on the worker thread: given the configured status, returns the status it found.
  using DependencyCheck = std::function<int(int configuredStatus)>;

  // `dependencyStatus` is what every check reports (0 = available); a setting, so outages can be tested.
  // `check` replaces the check itself (the default reports the setting as it is).
  AnalyticsService(std::filesystem::path eventFile, int dependencyStatus, DependencyCheck check = {});
  ~AnalyticsService();
  AnalyticsService(const AnalyticsService&) = delete;
  AnalyticsService& operator=(const AnalyticsService&) = delete;

  // Starts a check on a worker thread. One check at a time: while one runs, or its result has not been
  // taken yet, nothing starts and this returns false.
  bool StartDependencyCheck();
  // The status of the finished check, once, with its worker joined; empty while it runs or when none ran.
  // The worker only writes the service's own state, so whoever asked may be gone by the time it ends.
  std::optional<int> TakeCheckResult();
  // Appends one event; throws std::runtime_error when the file cannot be written.
  void LogEvent(const std::string& name);

  // Waits until the running check has finished (headless runs do this each frame to stay repeatable).
  void WaitForChecks();
  int checksStarted() const { return checksStarted_; }
  const std::vector<std::string>& events() const { return events_; }
  void SetDependencyStatus(int status) { dependencyStatus_ = status; }

 private:
  std::filesystem::path eventFile_;
  int dependencyStatus_;
  DependencyCheck check_;
  int checksStarted_ = 0;
  std::vector<std::string> events_;
  bool checkOpen_ = false;  // a check started and its result not yet taken (game thread only)
  std::thread worker_;
  std::atomic<bool> checkDone_{false};
  std::atomic<int> checkStatus_{0};
};
