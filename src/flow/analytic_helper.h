// Logs player decisions to the analytics service. Events carry only their names.
#pragma once

#include <memory>
#include <string>
#include <vector>

class AnalyticsService;

class AnalyticHelper {
 public:
  static void LogEvent(const std::string& eventName, const std::vector<std::string>& args = {});
  // The service events go to; the director installs the local one at start-up.
  static void SetService(std::shared_ptr<AnalyticsService> service);
  static AnalyticsService* Service();
};
