/*
 * One shared service pointer sits behind static calls: SetService fills it, and LogEvent forwards
 * the event name only when a service is set.
 */
#include "flow/analytic_helper.h"

#include <exception>

#include "core/utils.h"
#include "flow/analytics_service.h"

namespace {
std::shared_ptr<AnalyticsService>& Current() {
  static std::shared_ptr<AnalyticsService> service;
  return service;
}
}  // namespace

void AnalyticHelper::SetService(std::shared_ptr<AnalyticsService> service) { Current() = std::move(service); }
AnalyticsService* AnalyticHelper::Service() { return Current().get(); }

void AnalyticHelper::LogEvent(const std::string& eventName, const std::vector<std::string>&) {
  try {
    if (auto* service = Current().get()) service->LogEvent(eventName);
  } catch (const std::exception& e) {
    // The service stores the name before it writes the file, so a failed append still leaves the
    // event in its memory list.
    FunctionHelper::ShowDebugColorRed(std::string("analytics: ") + e.what());
  }
  FunctionHelper::ShowDebug("analytics event " + eventName);
}
