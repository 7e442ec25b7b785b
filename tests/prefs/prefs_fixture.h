// Shared helpers for the preference-store tests: a temp dir per test, a log capture and a raw SQLite
// connection for looking at the file the way tools and support staff do.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/pref_store.h"

namespace sluice::testing {

namespace fs = std::filesystem;

// Gives preference-store tests a throwaway directory, a log they can search and a second SQLite
// connection that reads and writes the database file without going through PrefStore. PrefsTest
// ties these together: its store opens prefs.db inside the temp directory and logs into the
// capture. RawDb funnels its queries through Rows, which turns cells into text for Text, Row and
// RowCount. The directory lives exactly as long as its TempDir, so stores and connections on files
// in it should be gone before the fixture is.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "sluice-prefs-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer itself, so pattern holds the real directory name
    // once the call succeeds. On failure the path stays empty and the expectation below reports
    // it.
    path_ = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    EXPECT_FALSE(path_.empty()) << "mkdtemp failed";
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
  }
  // A copy would delete the same directory a second time, possibly while the other owner still
  // uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

struct LogCapture {
  std::vector<std::string> lines;
  LogFn Sink() {
    // The sink holds a pointer to this capture, so the capture must stay at its address and
    // outlive whatever was given the sink.
    return [this](const std::string& line) { lines.push_back(line); };
  }
  bool Contains(const std::string& text) const {
    for (const std::string& line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

// The stored form of one row, as `SELECT kind, typeof(value), quote(value)` shows it.
struct RawRow {
  std::string kind, type, value;
  bool operator==(const RawRow&) const = default;
};
inline void PrintTo(const RawRow& row, std::ostream* os) {
  *os << "{" << row.kind << ", " << row.type << ", " << row.value << "}";
}

class RawDb {
 public:
  explicit RawDb(const fs::path& path) {
    // SQLite normally hands back a handle even when opening fails, which is why the message can be
    // read from it and the destructor still closes it.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
      ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(db_);
    sqlite3_busy_timeout(db_, 2000);
  }
  ~RawDb() { sqlite3_close_v2(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  void Exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) ADD_FAILURE() << sql << ": " << error;
    sqlite3_free(error);
  }
  // First column of the first row, as text; empty when there is no row.
  std::string Text(const std::string& sql) {
    std::vector<std::vector<std::string>> rows = Rows(sql);
    return rows.empty() ? std::string() : rows.front().front();
  }
  std::vector<std::vector<std::string>> Rows(const std::string& sql, const std::string* key = nullptr) {
    std::vector<std::vector<std::string>> rows;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
      return rows;
    }
    // Binding by length rather than up to a terminator keeps keys with embedded NUL bytes whole.
    if (key) sqlite3_bind_text64(statement, 1, key->data(), key->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
      std::vector<std::string>& row = rows.emplace_back();
      for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
        // SQL NULL becomes an empty string here, so callers that must tell the two apart ask for
        // typeof or quote, as Row does.
        row.emplace_back(text ? std::string(text, sqlite3_column_bytes(statement, i)) : std::string());
      }
    }
    // Stepping ends with SQLITE_DONE on success; another code fails the test, yet the rows read so
    // far are still returned.
    if (rc != SQLITE_DONE) ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
    sqlite3_finalize(statement);
    return rows;
  }
  std::optional<RawRow> Row(const std::string& key) {
    auto rows = Rows("SELECT kind, typeof(value), quote(value) FROM prefs WHERE key = ?1", &key);
    if (rows.empty()) return std::nullopt;
    return RawRow{rows[0][0], rows[0][1], rows[0][2]};
  }
  int RowCount() { return std::stoi(Text("SELECT count(*) FROM prefs")); }

 private:
  sqlite3* db_ = nullptr;
};

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const fs::path& path, const std::string& bytes) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // bytes can be read back at once.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every "<name>.corrupt-..." entry beside `path` (moved-aside main files only, not their -wal/-shm).
inline std::vector<fs::path> AsideFiles(const fs::path& path) {
  std::vector<fs::path> found;
  const std::string prefix = path.filename().string() + ".corrupt-";
  for (const auto& entry : fs::directory_iterator(path.parent_path())) {
    const std::string name = entry.path().filename().string();
    const bool sidecar = name.ends_with("-wal") || name.ends_with("-shm");
    // For prefs.db the prefix is "prefs.db.corrupt-", so "prefs.db.corrupt-1" is kept and
    // "prefs.db.corrupt-1-wal" is skipped.
    if (name.starts_with(prefix) && !sidecar) found.push_back(entry.path());
  }
  return found;
}

class PrefsTest : public ::testing::Test {
 protected:
  std::unique_ptr<PrefStore> OpenStore() { return PrefStore::Open(path_, log_.Sink()); }

  TempDir dir_;
  // Built from dir_, so it must stay declared after it.
  fs::path path_ = dir_.Path() / "prefs.db";
  LogCapture log_;
};

}  // namespace sluice::testing
