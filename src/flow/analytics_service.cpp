#include "flow/analytics_service.h"

#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/base/clock.h"
#include "engine/base/worker_threads.h"

AnalyticsService::AnalyticsService(std::filesystem::path eventFile, int dependencyStatus, DependencyCheck check)
    : eventFile_(std::move(eventFile)), dependencyStatus_(dependencyStatus), check_(std::move(check)) {}

// The worker touches only this object's members, so joining it here is all destruction needs.
AnalyticsService::~AnalyticsService() { WaitForChecks(); }

void AnalyticsService::WaitForChecks() {
  if (worker_.joinable()) worker_.join();
}

bool AnalyticsService::StartDependencyCheck() {
  if (checkOpen_) return false;
  checkOpen_ = true;
  ++checksStarted_;
  checkDone_ = false;
  const int configured = dependencyStatus_;
  auto check = [this, configured] {
    checkStatus_ = check_ ? check_(configured) : configured;
    checkDone_ = true;
  };
  // Without worker threads (a browser page) the check runs here; its result is still taken later, as usual.
  if constexpr (sluice::kWorkerThreads) worker_ = std::thread(check);
  else check();
  return true;
}

std::optional<int> AnalyticsService::TakeCheckResult() {
  if (!checkOpen_ || !checkDone_) return std::nullopt;
  WaitForChecks();
  checkOpen_ = false;
  return checkStatus_.load();
}

void AnalyticsService::LogEvent(const std::string& name) {
  events_.push_back(name);
  if (eventFile_.empty()) return;
  const auto now = std::chrono::system_clock::to_time_t(sluice::Clock::Now());
  nlohmann::json line = {{"time", static_cast<long long>(now)}, {"event", name}};
  std::ofstream out(eventFile_, std::ios::app);
  if (!out || !(out << line.dump() << '\n')) throw std::runtime_error("cannot append to " + eventFile_.string());
}
