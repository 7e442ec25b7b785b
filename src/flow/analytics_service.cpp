#include "flow/analytics_service.h"

#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/base/clock.h"

AnalyticsService::AnalyticsService(std::filesystem::path eventFile, int dependencyStatus)
    : eventFile_(std::move(eventFile)), dependencyStatus_(dependencyStatus) {}

AnalyticsService::~AnalyticsService() { WaitForChecks(); }

void AnalyticsService::WaitForChecks() {
  for (auto& w : workers_)
    if (w.joinable()) w.join();
  workers_.clear();
}

void AnalyticsService::CheckAndFixDependenciesAsync(std::function<void(int)> done) {
  ++checksStarted_;
  const int status = dependencyStatus_;
  workers_.emplace_back([done = std::move(done), status] { done(status); });
}

void AnalyticsService::LogEvent(const std::string& name) {
  events_.push_back(name);
  if (eventFile_.empty()) return;
  const auto now = std::chrono::system_clock::to_time_t(sluice::Clock::Now());
  nlohmann::json line = {{"time", static_cast<long long>(now)}, {"event", name}};
  std::ofstream out(eventFile_, std::ios::app);
  if (!out || !(out << line.dump() << '\n')) throw std::runtime_error("cannot append to " + eventFile_.string());
}
