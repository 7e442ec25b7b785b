/*
 * Answers preference reads from a map in memory and keeps a SQLite file behind it for the next
 * session. Opening checks the file, loads its rows into `values_` and prepares two statements; an
 * unusable file is renamed and a fresh one started, and failing that the session runs without a
 * database. A change goes into `values_` at once and into `pending_`, where an empty optional
 * means delete. Flush writes `pending_` in one SQL transaction and clears it only after the
 * commit, so a failed flush can be repeated. While a BeginTransaction is unmatched, Flush does
 * nothing.
 */
#include "engine/prefs/pref_store.h"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <ctime>

#include "engine/prefs/data_dir.h"

namespace sluice {
namespace fs = std::filesystem;

namespace {

// Flushes run on the game thread: wait briefly for a tool holding the write lock, never freeze the game.
constexpr int kBusyTimeoutMs = 1000;

// `value` has no declared type, so SQLite keeps each value in the storage class it was bound with.
// Change this together with `kExpected` in CheckSchema: a table that differs from that list is
// moved aside at the next start.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL)";

// Indexed by the variant index of a stored value, so the order must stay int, float, string;
// DecodeValue compares against the same words.
const char* const kKindNames[] = {"int", "float", "string"};

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

std::string ColumnText(sqlite3_stmt* row, int column) {
  // The text is fetched before its length, because the fetch may convert the value and the byte
  // count must describe the converted text. A NULL column gives an empty string.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, column))) : std::string();
}

// Runs `sql` and hands every result row to `onRow`; returns the final SQLite code (SQLITE_DONE when all went well).
int ForEachRow(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& onRow) {
  sqlite3_stmt* raw = nullptr;
  // Only the first statement in `sql` is compiled and run.
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Statement statement(raw);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) onRow(statement.get());
  // Rows seen before an error have already reached `onRow`, so callers check this code before they
  // use what they collected.
  return rc;
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

bool MeansFileUnusable(int code) {
  // Extended codes carry the primary code in their low byte: SQLITE_CANTOPEN_ISDIR is 526, and 526
  // & 0xff is 14, SQLITE_CANTOPEN. Codes outside this list, such as a busy or read-only database,
  // say nothing against the file's contents, so Start leaves the file in place.
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN:
    case SQLITE_FORMAT:
      return true;
    default:
      return false;
  }
}

// A failed open normally still yields a handle that holds the message; the handle is null only
// when SQLite could not allocate one.
std::string ErrorText(sqlite3* db, int code) {
  return db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  // The link itself is examined, not its target, so a dangling symlink counts as existing.
  return fs::exists(fs::symlink_status(path, ec));
}

// Appends to the whole file name, as SQLite does for its side files: "a.db" becomes "a.db-wal".
fs::path WithSuffix(const fs::path& path, const std::string& suffix) { return fs::path(path.string() + suffix); }

// A path as a file: URI's path part; '?', '#' and '%' would otherwise end it or start an escape.
std::string UriPath(const fs::path& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  std::string uri;
  // The bytes are taken as unsigned; as signed values, UTF-8 bytes from 0x80 up would be negative
  // and pass the `< 0x20` test. '#' is 0x23 and becomes "%23".
  for (const unsigned char c : (ec ? path : absolute).string()) {
    if (c == '?' || c == '#' || c == '%' || c < 0x20) {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri;
}

// Local time as eight digits, a hyphen and six digits. It is only exact to the second, so
// MoveAside adds a counter when the name is taken.
std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Reads a row's value as `kind`; nullopt, with the reason in `why`, when it does not fit.
std::optional<std::variant<int, float, std::string>> DecodeValue(sqlite3_stmt* row, int column,
                                                                const std::string& kind, std::string& why) {
  // The type must be read before any sqlite3_column_* call that converts the value, since it is
  // undefined afterwards.
  const int type = sqlite3_column_type(row, column);
  if (kind == "int" && type == SQLITE_INTEGER) {
    const sqlite3_int64 value = sqlite3_column_int64(row, column);
    // Out-of-range integers are refused instead of wrapped: 2147483648 would otherwise come back
    // as a negative number.
    if (value >= INT_MIN && value <= INT_MAX) return static_cast<int>(value);
    why = "integer does not fit 32 bits";
  } else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
    const double value = sqlite3_column_double(row, column);
    // Infinities convert exactly and pass. A finite 1e39 lies above FLT_MAX (about 3.4e38), where
    // the cast to float would be undefined.
    if (std::isinf(value) || std::fabs(value) <= FLT_MAX) return static_cast<float>(value);
    why = "number does not fit a float";
  } else if (kind == "string" && type == SQLITE_TEXT) {
    return ColumnText(row, column);
  } else if (kind == "int" || kind == "float" || kind == "string") {
    why = "value has the wrong type";
  } else {
    why = "unknown kind";
  }
  return std::nullopt;
}

}  // namespace

PrefStore::PrefStore(fs::path path, LogFn log) : path_(std::move(path)), log_(std::move(log)) {}

// An unmatched BeginTransaction still holds Flush back here, so those changes are counted as lost.
// `log` may be called during destruction and must still be usable then.
PrefStore::~PrefStore() {
  Flush();
  if (!pending_.empty()) Log("prefs: " + std::to_string(pending_.size()) + " unsaved changes lost at exit");
  Close();
}

// The result is not null even when the file cannot be opened: the store then has no database and
// works from memory.
std::unique_ptr<PrefStore> PrefStore::Open(const fs::path& path, LogFn log) {
  std::unique_ptr<PrefStore> store(new PrefStore(path, std::move(log)));
  store->Start();
  return store;
}

void PrefStore::Start() {
  std::error_code ec;
  // A failure here is only logged; Connect then decides whether the store can be opened anyway.
  if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
  if (ec) Log("prefs: cannot create folder " + path_.parent_path().string() + ": " + ec.message());

  std::optional<OpenFailure> failure = Connect();
  if (!failure) return;
  const std::string where = path_.string();
  // Moving aside is only for a file that exists and is itself at fault. A sound file that is
  // merely locked, or a path with nothing at it, takes this branch.
  if (!failure->fileUnusable || !Exists(path_)) {
    Log("prefs: cannot open " + where + " (" + failure->reason +
        "); the file is left as it is and this session's changes are kept in memory only");
    LoadReadOnly();
    return;
  }
  std::optional<fs::path> aside = MoveAside();
  if (!aside) {
    Log("prefs: " + where + " is unusable (" + failure->reason +
        ") and could not be moved aside; this session's changes are kept in memory only");
    LoadReadOnly();
    return;
  }
  // If this fails too, there is nothing to load read-only: the old file has already moved, so the
  // session starts with no values.
  if (std::optional<OpenFailure> fresh = Connect()) {
    Log("prefs: " + where + " was unusable (" + failure->reason + "), moved it to " + aside->string() +
        ", but a fresh store could not be started (" + fresh->reason +
        "); this session's changes are kept in memory only");
    return;
  }
  Log("prefs: " + where + " was unusable (" + failure->reason + "); moved it to " + aside->string() +
      " and started a fresh store");
}

// A file that cannot be written (a read-only or full folder, a size limit) may still be read: the session then
// starts from the player's progress instead of a blank profile. Read-only first, which sees the WAL's commits;
// failing that, as immutable, which sees the last checkpoint.
void PrefStore::LoadReadOnly() {
  if (!Exists(path_)) return;
  for (const char* mode : {"mode=ro", "immutable=1"}) {
    const std::string uri = "file:" + UriPath(path_) + "?" + mode;
    std::string reason;
    // Without SQLITE_OPEN_URI, SQLite would take the whole string, query part included, as a file
    // name.
    int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
      reason = "open: " + ErrorText(db_, rc);
    } else {
      sqlite3_extended_result_codes(db_, 1);
      std::optional<OpenFailure> failure = CheckIntegrity();
      if (!failure) failure = CheckSchema();
      if (!failure) failure = LoadRows();
      if (failure) reason = failure->reason;
    }
    // Closed even after a successful read. With `db_` null, Flush keeps the changes in `pending_`
    // instead of trying to write through a read-only handle.
    Close();
    // An empty `reason` stands for success, so every failure path above has to set a text.
    if (reason.empty()) {
      Log("prefs: read " + std::to_string(values_.size()) + " values from " + path_.string() + " (" + mode +
          "); nothing this session changes can be stored");
      return;
    }
    values_.clear();
    Log("prefs: cannot read " + path_.string() + " (" + mode + "): " + reason);
  }
}

std::optional<PrefStore::OpenFailure> PrefStore::Connect() {
  const int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::optional<OpenFailure> failure =
      rc == SQLITE_OK ? Prepare() : OpenFailure{MeansFileUnusable(rc), "open: " + ErrorText(db_, rc)};
  // The handle has to be closed even when the open itself failed, and before Start renames the
  // files. The failure already holds its own copy of the message.
  if (failure) {
    values_.clear();
    Close();
  }
  return failure;
}

// Both checks come before the first statement that can write, so a damaged or foreign file is left
// unmodified by the setup below.
std::optional<PrefStore::OpenFailure> PrefStore::Prepare() {
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Until the file has proven sound, closing must not checkpoint: a file moved aside keeps its bytes.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  auto sqlFailure = [this](int rc, const char* step) {
    return OpenFailure{MeansFileUnusable(rc), std::string(step) + ": " + ErrorText(db_, rc)};
  };

  if (auto failure = CheckIntegrity()) return failure;
  if (auto failure = CheckSchema()) return failure;

  std::string journalMode;
  int rc = ForEachRow(db_, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* row) { journalMode = ColumnText(row, 0); });
  if (rc != SQLITE_DONE) return sqlFailure(rc, "journal_mode=WAL");
  if (journalMode != "wal") Log("prefs: " + path_.string() + " runs in journal mode '" + journalMode + "', not WAL");
  // In WAL mode FULL syncs the log at each commit; NORMAL could lose the latest commits in a power
  // cut.
  if ((rc = Exec(db_, "PRAGMA synchronous=FULL")) != SQLITE_OK) return sqlFailure(rc, "synchronous=FULL");
#ifdef __EMSCRIPTEN__
  // A browser page copies the store's files whole to the browser's storage after each flush: keep the log
  // to a few pages instead of SQLite's thousand. Tuning only; the store works without it.
  Exec(db_, "PRAGMA wal_autocheckpoint=16");
  // A limit of zero truncates the log file when the log is reset, rather than leaving it at its
  // largest size.
  Exec(db_, "PRAGMA journal_size_limit=0");
#endif
  if ((rc = Exec(db_, kCreateTable)) != SQLITE_OK) return sqlFailure(rc, "creating the prefs table");

  const char* upsertSql =
      "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
  // The persistent flag tells SQLite that these statements are kept and reused for a long time;
  // Close finalizes them.
  rc = sqlite3_prepare_v3(db_, upsertSql, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &delete_, nullptr);
  if (rc != SQLITE_OK) return sqlFailure(rc, "preparing statements");

  // Needs the table created above, which a new file did not have until then.
  if (auto failure = LoadRows()) return failure;
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return std::nullopt;
}

std::optional<PrefStore::OpenFailure> PrefStore::CheckIntegrity() {
  std::vector<std::string> problems;
  const int rc = ForEachRow(db_, "PRAGMA integrity_check", [&](sqlite3_stmt* row) {
    if (std::string line = ColumnText(row, 0); line != "ok") problems.push_back(std::move(line));
  });
  if (rc != SQLITE_DONE) return OpenFailure{MeansFileUnusable(rc), "integrity check: " + ErrorText(db_, rc)};
  // A sound file yields the single row "ok". Reported problems always condemn the file, while a
  // check that could not finish is judged by its error code.
  if (!problems.empty()) return OpenFailure{true, "failed integrity check: " + problems.front()};
  return std::nullopt;
}

std::optional<PrefStore::OpenFailure> PrefStore::CheckSchema() {
  std::string prefsType;
  int otherObjects = 0;
  // '_' is a wildcard in LIKE, so it is escaped to skip just SQLite's own names, such as the
  // automatic index behind the text primary key.
  int rc = ForEachRow(db_, "SELECT name, type FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                      [&](sqlite3_stmt* row) {
                        if (ColumnText(row, 0) == "prefs")
                          prefsType = ColumnText(row, 1);
                        else
                          ++otherObjects;
                      });
  if (rc != SQLITE_DONE) return OpenFailure{MeansFileUnusable(rc), "reading the schema: " + ErrorText(db_, rc)};
  // A file without any objects is new and passes, and Prepare then creates the table. With other
  // objects but no `prefs`, it is taken for some other database.
  if (prefsType.empty()) {
    if (otherObjects > 0) return OpenFailure{true, "wrong schema: other tables but no prefs table"};
    return std::nullopt;
  }
  if (prefsType != "table") return OpenFailure{true, "wrong schema: prefs is a " + prefsType + ", not a table"};

  // Column types matter: an affinity on `value` would quietly turn the string "12" into the integer 12.
  struct Column {
    const char* name;
    const char* type;
    int notNull;
    int primaryKey;
  };
  // In table order: name, declared type, NOT NULL flag, and position in the primary key (0 when
  // not part of it). These are compared with columns 1, 2, 3 and 5 of table_info.
  static constexpr Column kExpected[] = {{"key", "TEXT", 1, 1}, {"kind", "TEXT", 1, 0}, {"value", "", 1, 0}};
  size_t count = 0;
  bool matches = true;
  rc = ForEachRow(db_, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* row) {
    // Surplus columns are not compared but still counted: a fourth one makes `count` 4 and fails
    // the test below.
    if (count < std::size(kExpected)) {
      const Column& want = kExpected[count];
      matches = matches && sqlite3_stricmp(ColumnText(row, 1).c_str(), want.name) == 0 &&
                sqlite3_stricmp(ColumnText(row, 2).c_str(), want.type) == 0 &&
                sqlite3_column_int(row, 3) == want.notNull && sqlite3_column_int(row, 5) == want.primaryKey;
    }
    ++count;
  });
  if (rc != SQLITE_DONE) return OpenFailure{MeansFileUnusable(rc), "reading the prefs table: " + ErrorText(db_, rc)};
  if (!matches || count != std::size(kExpected)) return OpenFailure{true, "wrong schema: unexpected prefs columns"};
  return std::nullopt;
}

std::optional<PrefStore::OpenFailure> PrefStore::LoadRows() {
  // Collected apart from `values_`, so a read that breaks off halfway leaves no partial profile.
  std::map<std::string, Value> loaded;
  std::vector<std::string> skipped;
  const int rc = ForEachRow(db_, "SELECT key, kind, value FROM prefs", [&](sqlite3_stmt* row) {
    const std::string key = ColumnText(row, 0);
    const std::string kind = ColumnText(row, 1);
    std::string why;
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
      why = "key is not text";
    } else if (auto value = DecodeValue(row, 2, kind, why)) {
      loaded.emplace(key, std::move(*value));
      return;
    }
    // A skipped key is unknown to the store: reads give the default and deletes pass it by, but
    // setting it replaces the row. The lines are logged only if the whole read succeeds.
    skipped.push_back("prefs: skipped row '" + key + "' (kind '" + kind + "'): " + why + "; left in the file as is");
  });
  if (rc != SQLITE_DONE) return OpenFailure{MeansFileUnusable(rc), "reading prefs: " + ErrorText(db_, rc)};
  for (const std::string& line : skipped) Log(line);
  values_ = std::move(loaded);
  return std::nullopt;
}

void PrefStore::Close() {
  // The statements go before the connection, since sqlite3_close_v2 would keep the database open
  // until they are finalized. Each call accepts null, so closing twice is harmless.
  sqlite3_finalize(upsert_);
  sqlite3_finalize(delete_);
  upsert_ = delete_ = nullptr;
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

std::optional<fs::path> PrefStore::MoveAside() {
  const std::string base = path_.string() + ".corrupt-" + Timestamp();
  fs::path aside;
  for (int n = 0;; ++n) {
    aside = n == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    // All three names must be free, because a rename can replace an existing file. The candidates
    // are the base name, then "-1", "-2" and so on.
    if (!Exists(aside) && !Exists(WithSuffix(aside, "-wal")) && !Exists(WithSuffix(aside, "-shm"))) break;
  }
  // The main file goes first; a -wal left behind would be replayed into the fresh store, so failing to move
  // it means no fresh store.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const fs::path from = WithSuffix(path_, suffix);
    // The side files may be absent. The main file, with its empty suffix, is not skipped, so its
    // absence shows up as a rename error.
    if (*suffix && !Exists(from)) continue;
    std::error_code ec;
    fs::rename(from, WithSuffix(aside, suffix), ec);
    if (ec) {
      Log("prefs: cannot move " + from.string() + " aside: " + ec.message());
      return std::nullopt;
    }
  }
  return aside;
}

// A value of another kind counts as missing and is not converted: after SetFloat(key, 2.0f),
// GetInt(key, 7) gives 7. The other two getters work alike.
int PrefStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  const int* value = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
  return value ? *value : defaultValue;
}

float PrefStore::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values_.find(key);
  const float* value = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
  return value ? *value : defaultValue;
}

std::string PrefStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  const std::string* value = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
  return value ? *value : defaultValue;
}

void PrefStore::SetInt(const std::string& key, int value) { Set(key, value); }

void PrefStore::SetFloat(const std::string& key, float value) {
  // SQLite stores NaN as NULL, which the NOT NULL column refuses: it would fail every later flush.
  if (std::isnan(value)) {
    Log("prefs: refused NaN for '" + key + "'");
    return;
  }
  Set(key, value);
}

void PrefStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

void PrefStore::Set(const std::string& key, Value value) {
  // Copied here first, because the next line moves `value` away. There is one entry per key, so
  // three changes before a flush cost one write.
  pending_[key] = value;
  values_[key] = std::move(value);
}

bool PrefStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void PrefStore::DeleteKey(const std::string& key) {
  // Replaces a queued write for the same key. If that key was never flushed, the DELETE simply
  // matches no row.
  if (values_.erase(key)) pending_[key] = std::nullopt;
}

void PrefStore::DeleteAll() {
  // Key by key, so rows this build could not read stay in the file.
  for (const auto& [key, value] : values_) pending_[key] = std::nullopt;
  values_.clear();
}

void PrefStore::BeginTransaction() { ++transactionDepth_; }

void PrefStore::EndTransaction() {
  if (transactionDepth_ == 0) {
    Log("prefs: a transaction ended that never began; ignored");
    return;
  }
  // Only the outermost end writes: with two begun, the first end takes the depth from 2 to 1 and
  // the second from 1 to 0, which flushes.
  if (--transactionDepth_ == 0) Flush();
}

void PrefStore::Flush() {
  if (pending_.empty() || transactionDepth_ > 0) return;
  const std::string kept = std::to_string(pending_.size()) + " changes kept for the next flush";
  if (!db_) {
    Log("prefs: no database open; " + kept);
    return;
  }
  std::string error;
  if (!WritePending(error)) {
    Log("prefs: flush to " + path_.string() + " failed (" + error + "); " + kept);
    return;
  }
  // Reached only after the commit; on the failure paths above the entries stay and go out with the
  // next flush.
  pending_.clear();
  PersistDataDir();
}

bool PrefStore::WritePending(std::string& error) {
  // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here,
  // within the busy timeout, and not partway through the changes.
  int rc = Exec(db_, "BEGIN IMMEDIATE");
  for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
    const std::string& key = it->first;
    sqlite3_stmt* statement = it->second ? upsert_ : delete_;
    // SQLITE_STATIC makes no copy: the bytes belong to `pending_`, which must not change until the
    // statement has run. Passing the length keeps embedded NULs.
    sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const std::optional<Value>& value = it->second) {
      sqlite3_bind_text(statement, 2, kKindNames[value->index()], -1, SQLITE_STATIC);
      if (const int* i = std::get_if<int>(&*value)) sqlite3_bind_int(statement, 3, *i);
      if (const float* f = std::get_if<float>(&*value)) sqlite3_bind_double(statement, 3, *f);
      if (const std::string* s = std::get_if<std::string>(&*value))
        sqlite3_bind_text64(statement, 3, s->data(), s->size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    rc = sqlite3_step(statement);
    // A finished write reports SQLITE_DONE; mapping it to SQLITE_OK lets the loop go on, and
    // anything else ends it.
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    // A statement must be reset before it can be bound again. The result is ignored because it
    // only repeats the error from the step.
    sqlite3_reset(statement);
  }
  if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
  if (rc == SQLITE_OK) return true;
  // Taken before the rollback, which would overwrite the connection's message.
  error = ErrorText(db_, rc);
  // Some errors, such as a full disk, can make SQLite roll back by itself, and a failed BEGIN
  // opens nothing; autocommit is then on and no ROLLBACK is needed.
  if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
  return false;
}

// A snapshot in key order that includes changes not yet flushed.
std::vector<PrefStore::Entry> PrefStore::Entries() const {
  std::vector<Entry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, value] : values_) {
    // The cast relies on Kind listing its values in the order of the variant's alternatives. The
    // fields of the other kinds stay zero or empty.
    Entry entry{key, static_cast<Kind>(value.index()), 0, 0.0f, {}};
    if (const int* i = std::get_if<int>(&value)) entry.intValue = *i;
    if (const float* f = std::get_if<float>(&value)) entry.floatValue = *f;
    if (const std::string* s = std::get_if<std::string>(&value)) entry.stringValue = *s;
    entries.push_back(std::move(entry));
  }
  return entries;
}

void PrefStore::Log(const std::string& line) const {
  // An empty log function is allowed and makes the store silent.
  if (log_) log_(line);
}

}  // namespace sluice
