/*
 * Forwards static calls to the store set by SetStore; the pointer is not owned here, so the caller
 * must clear it before destroying the store.
 */
#include "engine/prefs/player_prefs.h"

#include "engine/base/log.h"

namespace sluice {

// Logs once per dropped write, so the readers and HasKey test store_ themselves and stay quiet.
bool PlayerPrefs::Missing() {
  if (store_) return false;
  LogWarning("prefs: no preference store is open; the write is dropped");
  return true;
}

int PlayerPrefs::GetInt(const std::string& k, int d) { return store_ ? store_->GetInt(k, d) : d; }
float PlayerPrefs::GetFloat(const std::string& k, float d) { return store_ ? store_->GetFloat(k, d) : d; }
std::string PlayerPrefs::GetString(const std::string& k, const std::string& d) {
  return store_ ? store_->GetString(k, d) : d;
}
void PlayerPrefs::SetInt(const std::string& k, int v) {
  if (!Missing()) store_->SetInt(k, v);
}
void PlayerPrefs::SetFloat(const std::string& k, float v) {
  if (!Missing()) store_->SetFloat(k, v);
}
void PlayerPrefs::SetString(const std::string& k, const std::string& v) {
  if (!Missing()) store_->SetString(k, v);
}
bool PlayerPrefs::HasKey(const std::string& k) { return store_ && store_->HasKey(k); }
void PlayerPrefs::DeleteAll() {
  if (!Missing()) store_->DeleteAll();
}
// Silent without a store, since a write dropped earlier has already been logged.
void PlayerPrefs::Save() {
  if (store_) store_->Flush();
}

}  // namespace sluice
