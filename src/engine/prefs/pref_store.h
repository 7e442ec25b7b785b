// The persistent preference store: the game's only save storage (gems, progress, settings).
// Reads come from an in-memory view; changes reach the SQLite file in one durable transaction per Flush(), or per
// outermost PrefTransaction, so the values a player event moves are stored together.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sluice {

using LogFn = std::function<void(const std::string&)>;  // debug-log sink; may be empty

// File layout (tools and support staff read it): one table
//   prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL)
// with kind 'int' (value INTEGER), 'float' (value REAL) or 'string' (value TEXT), in WAL mode with
// synchronous=FULL, so a flushed commit survives a kill or a power loss.
//
// Rows this build cannot read (unknown kind, value of the wrong type or out of range) are skipped with a
// log line and left in the file as they are; only writing that key again replaces them.
//
// A file SQLite reports as unusable (cannot be opened, not a database, corrupt, wrong table layout) is
// renamed aside to "<path>.corrupt-YYYYMMDD-HHMMSS[-N]" with its -wal/-shm files and a fresh store starts.
// A file that is merely unavailable (locked by another process, disk full, I/O error) is left in place and
// the session runs from memory only, so the next launch still finds the player's progress; the session
// starts from what the file holds when it can still be read (a read-only or full folder, a size limit).
//
// Single-threaded: call it from the game thread only.
class PrefStore {
 public:
  // Opens (creating if needed) the database at `path`; parent folders are created.
  static std::unique_ptr<PrefStore> Open(const std::filesystem::path& path, LogFn log = {});
  ~PrefStore();  // flushes
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // A key stored with another kind reads as the default.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);  // NaN is refused with a log line: SQLite cannot hold it
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Durable commit of every pending change; on failure they stay pending for the next flush. Inside a
  // transaction it waits for the outermost one to end.
  void Flush();

  // Changes made between Begin and the matching End reach the file together, in one SQLite transaction, when
  // the outermost End runs: a kill at any instant leaves all of them or none. Nests; prefer the guard below.
  void BeginTransaction();
  void EndTransaction();
  bool InTransaction() const { return transactionDepth_ > 0; }

  enum class Kind { Int, Float, String };
  struct Entry {
    std::string key;
    Kind kind;
    int intValue;
    float floatValue;
    std::string stringValue;
  };
  std::vector<Entry> Entries() const;  // every key, sorted by key (for the QA snapshot and tools)
  const std::filesystem::path& Path() const { return path_; }

 private:
  using Value = std::variant<int, float, std::string>;  // index order matches Kind
  struct OpenFailure {
    bool fileUnusable;  // SQLite says the file is not a database we can use: move it aside
    std::string reason;
  };

  PrefStore(std::filesystem::path path, LogFn log);
  void Start();
  std::optional<OpenFailure> Connect();
  std::optional<OpenFailure> Prepare();
  std::optional<OpenFailure> CheckIntegrity();
  std::optional<OpenFailure> CheckSchema();
  std::optional<OpenFailure> LoadRows();
  void LoadReadOnly();
  void Close();
  std::optional<std::filesystem::path> MoveAside();
  bool WritePending(std::string& error);
  void Set(const std::string& key, Value value);
  void Log(const std::string& line) const;

  std::filesystem::path path_;
  LogFn log_;
  sqlite3* db_ = nullptr;  // null when no file could be used: the session runs from memory
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  std::map<std::string, Value> values_;
  std::map<std::string, std::optional<Value>> pending_;  // nullopt: delete the row
  int transactionDepth_ = 0;
};

// Commits every change made while it lives as one transaction (see PrefStore::BeginTransaction); a null
// store makes it do nothing.
class PrefTransaction {
 public:
  explicit PrefTransaction(PrefStore* store) : store_(store) {
    if (store_) store_->BeginTransaction();
  }
  ~PrefTransaction() {
    if (store_) store_->EndTransaction();
  }
  PrefTransaction(const PrefTransaction&) = delete;
  PrefTransaction& operator=(const PrefTransaction&) = delete;

 private:
  PrefStore* store_;
};

}  // namespace sluice
