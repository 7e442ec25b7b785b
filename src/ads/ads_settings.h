// How the local ads service behaves: settings from the command line (--ads-fill, --ads-latency), so fills,
// failures and delays can be played and tested.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/worker_threads.h"

struct LocalAdsConfig {
  double fillRate = 1.0;      // chance that a rewarded-video load fills, 0..1
  double loadLatency = 0.5;   // seconds from a load request to its answer
  double startLatency = 0.1;  // seconds the service takes to start
  bool useWorkerThread = sluice::kWorkerThreads;  // a page without threads does the work inline
  bool waitForWorkerEachFrame = false;  // headless runs wait for the worker each frame, so they repeat exactly
  uint64_t seed = 1;
  // Content templates; an empty path leaves that overlay out (the events still happen), which unit tests use.
  std::string videoTemplate = "UI/Ads/RewardedVideo";
  std::string bannerTemplate = "UI/Ads/Banner";
  std::string appOpenTemplate = "UI/Ads/AppOpen";
};

// The settings the ad controller starts its local service with.
inline LocalAdsConfig& LocalAdsSettings() {
  static LocalAdsConfig settings;
  return settings;
}
