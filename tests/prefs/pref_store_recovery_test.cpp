// What the preference store does when things go wrong: kills, corrupt files, rows it cannot read, locks.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <regex>
#include <set>

#include "prefs_fixture.h"

namespace sluice::testing {
namespace {

// SQLite appends these suffixes to the whole file name, so prefs.db gets prefs.db-wal. Replacing
// the extension would give another name.
fs::path Sidecar(const fs::path& path, const char* suffix) { return fs::path(path.string() + suffix); }

// The marker makes contents distinguishable, so a test can tell which file ended up where. The
// result is at least 8192 bytes long.
std::string Garbage(const std::string& marker) {
  std::string bytes;
  while (bytes.size() < 8192) bytes += marker + " is not a database \x01\x02\xfe\xff ";
  return bytes;
}

TEST_F(PrefsTest, KillAfterFlushLosesNothingFlushed) {
  // The child sends one byte through this pipe after its last flush, so the parent does not kill
  // it too early.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    auto store = PrefStore::Open(path_);
    store->SetInt("gems", 100);
    store->SetString("doomed", "x");
    // This first flush puts the keys on disk, so the second one has to carry an overwrite and a
    // deletion as well as new keys.
    store->Flush();
    store->SetInt("gems", 250);
    store->SetFloat("volume", 0.25f);
    store->SetString("skin", "gold");
    store->DeleteKey("doomed");
    store->Flush();
    store->SetInt("unflushed", 1);
    store->SetInt("gems", 999);
    const char ok = 1;
    // _exit skips destructors, so the store gets no chance to write its pending changes on the way
    // out.
    if (write(ready[1], &ok, 1) != 1) _exit(1);
    // The child must stay here with the store open until it is killed. Returning would run the
    // rest of the test program a second time.
    for (;;) pause();
  }
  // With the parent's copy of the write end closed, a child that dies early makes the read return
  // 0 instead of blocking forever.
  close(ready[1]);
  char ok = 0;
  const bool signalled = read(ready[0], &ok, 1) == 1;
  close(ready[0]);
  // SIGKILL cannot be caught, so no cleanup code runs in the child.
  kill(child, SIGKILL);
  int status = 0;
  // Waits until the child is really gone, and its file locks with it, before the store is opened
  // again.
  waitpid(child, &status, 0);
  ASSERT_TRUE(signalled) << "child never reported its flush";
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  // The killed writer never checkpointed: the flushed commits live in the WAL, which reopening recovers.
  EXPECT_TRUE(fs::exists(Sidecar(path_, "-wal")));

  auto store = OpenStore();
  EXPECT_EQ(store->GetInt("gems"), 250);
  EXPECT_EQ(store->GetFloat("volume"), 0.25f);
  EXPECT_EQ(store->GetString("skin"), "gold");
  EXPECT_FALSE(store->HasKey("doomed"));
  EXPECT_FALSE(store->HasKey("unflushed"));
  EXPECT_TRUE(AsideFiles(path_).empty());
  EXPECT_TRUE(log_.lines.empty()) << ::testing::PrintToString(log_.lines);
}

void MakeLargeStore(const fs::path& path) {
  auto store = PrefStore::Open(path);
  // 300 values of 200 bytes are 60000 bytes, more than 14 pages of 4096, which satisfies the size
  // DamagePage asks for.
  for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
}

// Pages are numbered from 1, as in sqlite_master.rootpage.
void DamagePage(const fs::path& path, size_t page) {
  constexpr size_t kPageSize = 4096;
  std::string bytes = ReadFile(path);
  ASSERT_GT(bytes.size(), 8 * kPageSize);
  ASSERT_LE(page * kPageSize, bytes.size());
  // Page 3, for example, covers bytes 8192 to 12287. The file keeps its length and the other pages
  // stay intact.
  std::fill(bytes.begin() + (page - 1) * kPageSize, bytes.begin() + page * kPageSize, '\xa5');
  WriteFile(path, bytes);
}

void DamageLastPage(const fs::path& path) { DamagePage(path, fs::file_size(path) / 4096); }

// make builds the unusable file at the given path, along with any sidecar files the case needs.
struct UnusableCase {
  const char* name;
  std::function<void(const fs::path&)> make;
};

std::vector<UnusableCase> UnusableCases() {
  return {
      {"garbage bytes with a garbage WAL",
       [](const fs::path& path) {
         WriteFile(path, Garbage("main"));
         WriteFile(Sidecar(path, "-wal"), Garbage("wal"));
       }},
      {"a damaged page",
       [](const fs::path& path) {
         MakeLargeStore(path);
         DamageLastPage(path);
       }},
      // Loading scans the table and never touches the key index: only the integrity check sees this.
      {"a damaged key index",
       [](const fs::path& path) {
         MakeLargeStore(path);
         // The temporary RawDb is closed at the end of this statement, before the file's bytes are
         // changed. The name is the one SQLite gives the index behind the table's primary key.
         const std::string root =
             RawDb(path).Text("SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'");
         ASSERT_FALSE(root.empty());
         DamagePage(path, std::stoul(root));
       }},
      // What a crash leaves: committed frames still in the WAL. Checkpointing them on the way out would
      // rewrite the file that is about to be kept for support.
      {"a damaged page with committed frames in the WAL",
       [](const fs::path& path) {
         // The store is built under another name and copied while still open. Closing the last
         // connection would checkpoint the WAL and remove it, and there would be no committed
         // frames left to copy.
         const fs::path source = path.parent_path() / "source.db";
         MakeLargeStore(source);
         auto store = PrefStore::Open(source);
         store->SetString("key0", "changed");
         store->Flush();
         fs::copy_file(source, path);
         fs::copy_file(Sidecar(source, "-wal"), Sidecar(path, "-wal"));
         ASSERT_GT(fs::file_size(Sidecar(path, "-wal")), 0u);
         // Only the copy is damaged. The source stays healthy, so its store can close normally.
         DamageLastPage(path);
       }},
      {"a prefs table with other columns",
       [](const fs::path& path) {
         RawDb raw(path);
         raw.Exec("CREATE TABLE prefs(id INTEGER PRIMARY KEY, name TEXT, data BLOB); INSERT INTO prefs VALUES(1, 'a', x'00')");
       }},
      {"a prefs table whose value column has an affinity",
       [](const fs::path& path) {
         RawDb raw(path);
         // The table has the right column names, but INTEGER affinity makes SQLite turn text such
         // as '42' into a number, so strings would not come back as they were stored.
         raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value INTEGER NOT NULL)");
       }},
      {"another program's database",
       [](const fs::path& path) {
         RawDb raw(path);
         raw.Exec("CREATE TABLE settings(k, v); INSERT INTO settings VALUES('gems', 5)");
       }},
  };
}

TEST(PrefStoreRecovery, UnusableFileIsMovedAsideAndAFreshStoreStarts) {
  for (const UnusableCase& c : UnusableCases()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path path = dir.Path() / "prefs.db";
    c.make(path);
    // Read before the store opens, since opening moves the file away.
    const std::string original = ReadFile(path);
    const bool hadWal = fs::exists(Sidecar(path, "-wal"));
    const std::string originalWal = hadWal ? ReadFile(Sidecar(path, "-wal")) : std::string();

    LogCapture log;
    {
      // The inner scope closes the store, so its data is on disk before the files are examined.
      auto store = PrefStore::Open(path, log.Sink());
      EXPECT_TRUE(store->Entries().empty());
      store->SetInt("gems", 3);
      store->Flush();
    }
    const std::vector<fs::path> asides = AsideFiles(path);
    ASSERT_EQ(asides.size(), 1u);
    const std::string asideName = asides[0].filename().string();
    EXPECT_TRUE(std::regex_match(asideName, std::regex(R"(prefs\.db\.corrupt-\d{8}-\d{6})"))) << asideName;
    EXPECT_EQ(ReadFile(asides[0]), original);
    if (hadWal) {
      // The WAL must move along with its database. It may hold commits that the main file lacks,
      // and it does not belong to the fresh store.
      EXPECT_EQ(ReadFile(Sidecar(asides[0], "-wal")), originalWal);
    }
    ASSERT_EQ(log.lines.size(), 1u) << ::testing::PrintToString(log.lines);
    EXPECT_NE(log.lines[0].find(asideName), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("fresh store"), std::string::npos) << log.lines[0];

    LogCapture reopenLog;
    // A second log shows that the recovery happened once: the fresh file opens quietly and no
    // other aside file appears.
    auto store = PrefStore::Open(path, reopenLog.Sink());
    EXPECT_EQ(store->GetInt("gems"), 3);
    EXPECT_TRUE(reopenLog.lines.empty()) << ::testing::PrintToString(reopenLog.lines);
    EXPECT_EQ(AsideFiles(path).size(), 1u);
  }
}

TEST_F(PrefsTest, DirectoryInTheWayIsMovedAside) {
  fs::create_directory(path_);
  WriteFile(path_ / "keep.txt", "kept");
  auto store = OpenStore();
  store->SetInt("gems", 1);
  store->Flush();
  EXPECT_TRUE(fs::is_regular_file(path_));
  const std::vector<fs::path> asides = AsideFiles(path_);
  ASSERT_EQ(asides.size(), 1u);
  // The directory was moved whole, with its contents, and was not emptied to make room.
  EXPECT_EQ(ReadFile(asides[0] / "keep.txt"), "kept");
  EXPECT_TRUE(log_.Contains("fresh store"));
}

TEST_F(PrefsTest, RepeatedCorruptionNeverOverwritesAnEarlierAsideFile) {
  std::set<std::string> written;
  // The rounds can fall within the same second, where names made from the time alone would
  // collide.
  for (int round = 0; round < 3; ++round) {
    const std::string bytes = Garbage("round " + std::to_string(round));
    written.insert(bytes);
    WriteFile(path_, bytes);
    // The temporary store closes at the end of this statement, so the next round overwrites a file
    // nobody holds open.
    OpenStore()->SetInt("round", round);
  }
  std::set<std::string> kept;
  for (const fs::path& aside : AsideFiles(path_)) kept.insert(ReadFile(aside));
  // Each round wrote different bytes, so an overwritten aside file would leave this set one short.
  EXPECT_EQ(kept, written);
}

TEST_F(PrefsTest, UnreadableRowsAreSkippedAndLeftInTheFile) {
  // Opened and closed at once, just to create the file and its table for the raw inserts below.
  OpenStore();
  // Each row breaks one rule: an unknown kind, a value stored as the wrong type, or a number out
  // of range. 1099511627776 is 2 to the power of 40, beyond a 32-bit int, and 1e300 is beyond a
  // float.
  const std::vector<std::pair<std::string, std::string>> bad = {
      {"unknown.kind", "('unknown.kind', 'bool', 1)"},
      {"int.as.text", "('int.as.text', 'int', 'abc')"},
      {"int.too.big", "('int.too.big', 'int', 1099511627776)"},
      {"int.as.real", "('int.as.real', 'int', 2.5)"},
      {"float.too.big", "('float.too.big', 'float', 1e300)"},
      {"float.as.text", "('float.as.text', 'float', '1.5')"},
      {"string.as.blob", "('string.as.blob', 'string', x'00ff')"},
      {"string.as.int", "('string.as.int', 'string', 42)"},
  };
  std::map<std::string, RawRow> before;
  {
    RawDb raw(path_);
    for (const auto& [key, row] : bad) raw.Exec("INSERT INTO prefs VALUES " + row);
    // ok.float is written as the integer 3 and must still load as 3.0, so whole numbers count as
    // valid floats.
    raw.Exec("INSERT INTO prefs VALUES ('ok.int', 'int', 7), ('ok.float', 'float', 3), ('ok.string', 'string', 'hi')");
    for (const auto& [key, row] : bad) before[key] = *raw.Row(key);
  }

  {
    auto store = OpenStore();
    for (const auto& [key, row] : bad) {
      EXPECT_FALSE(store->HasKey(key)) << key;
      EXPECT_TRUE(log_.Contains("'" + key + "'")) << key;
    }
    EXPECT_EQ(store->GetInt("ok.int"), 7);
    EXPECT_EQ(store->GetFloat("ok.float"), 3.0f);
    EXPECT_EQ(store->GetString("ok.string"), "hi");
    store->SetInt("gems", 5);
    // Neither this nor DeleteAll may remove a row the store could not read. Only an explicit write
    // to such a key, as below, replaces its row.
    store->DeleteKey("int.as.text");
    store->DeleteAll();
    store->SetString("unknown.kind", "now a string");
  }
  RawDb raw(path_);
  for (const auto& [key, row] : bad) {
    if (key != "unknown.kind") {
      EXPECT_EQ(raw.Row(key), before[key]) << key;
    }
  }
  EXPECT_EQ(raw.Row("unknown.kind"), (RawRow{"string", "text", "'now a string'"}));
  EXPECT_EQ(raw.Row("ok.int"), std::nullopt);
  EXPECT_EQ(raw.Row("gems"), std::nullopt);
  EXPECT_TRUE(AsideFiles(path_).empty());
}

// A healthy file that is only locked must stay where it is: moving it aside would hide the player's progress.
TEST_F(PrefsTest, LockedFileIsLeftInPlaceAndTheSessionRunsFromMemory) {
  {
    auto store = OpenStore();
    store->SetInt("gems", 40);
  }
  // Taken once the store has closed, so the bytes are final and can be compared at the end.
  const std::string original = ReadFile(path_);
  {
    RawDb locker(path_);
    // In exclusive locking mode SQLite keeps the lock after COMMIT until the connection closes, so
    // the file stays locked for the whole block.
    locker.Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT");
    // Declared after the locker and so destroyed before it: the store closes while the file is
    // still locked, and its pending 41 cannot reach the disk.
    auto store = OpenStore();
    EXPECT_TRUE(log_.Contains("left as it is")) << ::testing::PrintToString(log_.lines);
    store->SetInt("gems", 41);
    EXPECT_EQ(store->GetInt("gems"), 41);
    store->Flush();
    EXPECT_TRUE(log_.Contains("kept for the next flush"));
  }
  EXPECT_TRUE(AsideFiles(path_).empty());
  EXPECT_EQ(ReadFile(path_), original);
  EXPECT_EQ(OpenStore()->GetInt("gems"), 40);
}

// A folder that takes no more bytes (full, or a file-size limit) must not hide the progress the file holds:
// the session reads it, its own changes fail to flush with a log line, and the file is left as it was.
TEST_F(PrefsTest, UnwritableFolderStillShowsTheStoredProgress) {
  {
    auto store = OpenStore();
    store->SetInt("gems", 500);
  }
  const std::string original = ReadFile(path_);
  // Without these two files the child finds nothing to reuse and would have to create them itself
  // under the limit.
  fs::remove(Sidecar(path_, "-wal"));
  fs::remove(Sidecar(path_, "-shm"));
  // The limit and the ignored signal apply to a whole process, so a child takes them and the test
  // program goes on without them.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default a write past the limit kills the process with this signal. Ignored, the write
    // fails with an error that the store can handle.
    signal(SIGXFSZ, SIG_IGN);
    // Set to the file's present size, so the stored data can be read in full but no file can grow
    // past that length.
    const rlimit limit{static_cast<rlim_t>(original.size()), static_cast<rlim_t>(original.size())};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
    LogCapture log;
    auto store = PrefStore::Open(path_, log.Sink());
    if (store->GetInt("gems") != 500) _exit(11);
    store->SetInt("gems", 507);
    store->Flush();
    if (!log.Contains("changes kept for the next flush")) _exit(12);
    // The value set in this session is still readable after the failed flush. _exit then ends the
    // child without running the store's destructor.
    _exit(store->GetInt("gems") == 507 ? 0 : 13);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the store was killed by a signal";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10 setrlimit, 11 progress not read, 12 no log of the failed flush";
  EXPECT_TRUE(AsideFiles(path_).empty());
  // Opened in the parent, where no limit applies: the stored 500 is intact, and the child's 507
  // left no trace.
  EXPECT_EQ(OpenStore()->GetInt("gems"), 500);
}

}  // namespace
}  // namespace sluice::testing
