// The game-wide preference store, reached statically as game code expects. The program opens the
// store at start-up and hands it here; without one, reads give defaults and writes are dropped with a log line.
#pragma once

#include <string>

#include "engine/prefs/pref_store.h"

namespace sluice {

class PlayerPrefs {
 public:
  static void SetStore(PrefStore* store) { store_ = store; }
  static PrefStore* Store() { return store_; }

  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteAll();
  static void Save();  // durable now, or at the end of the transaction it is in
  // Stores every change made while the result lives in one transaction: `auto together = PlayerPrefs::Transaction();`
  static PrefTransaction Transaction() { return PrefTransaction(store_); }

 private:
  static bool Missing();
  static inline PrefStore* store_ = nullptr;
};

}  // namespace sluice
