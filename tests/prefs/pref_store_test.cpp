// Values, kinds, persistence and flush behaviour of the preference store.
#include <bit>
#include <climits>
#include <cmath>
#include <limits>

#include "prefs_fixture.h"

namespace sluice::testing {
namespace {

using Kind = PrefStore::Kind;

// Only the member that matches kind carries the case's value; the others keep their defaults.
// Cases are built by position, so a string case must spell out i and f to reach s, as in {"name",
// Kind::String, 0, 0.0f, "Ada"}.
struct ValueCase {
  std::string key;
  Kind kind;
  int i = 0;
  float f = 0.0f;
  std::string s = "";
};

// Edge values of every kind, under keys a naive store would mangle (case, quotes, NUL, non-ASCII).
std::vector<ValueCase> ValueCases() {
  // Keys must stay distinct: a repeated key would overwrite the earlier case, which would then
  // fail to read back. The explicit lengths keep what follows an embedded NUL: "a\0b\xff\xfe" is 5
  // bytes, but would be cut to "a" without its length.
  return {
      {"gems", Kind::Int, 1234},
      {"Gems", Kind::Int, -7},
      {"int.min", Kind::Int, INT_MIN},
      {"int.max", Kind::Int, INT_MAX},
      {"float.third", Kind::Float, 0, 1.0f / 3.0f},
      {"float.negzero", Kind::Float, 0, -0.0f},
      {"float.denormal", Kind::Float, 0, std::numeric_limits<float>::denorm_min()},
      {"float.max", Kind::Float, 0, std::numeric_limits<float>::max()},
      {"float.inf", Kind::Float, 0, -std::numeric_limits<float>::infinity()},
      {"name", Kind::String, 0, 0.0f, "Ada"},
      {"empty.string", Kind::String, 0, 0.0f, ""},
      {"bytes", Kind::String, 0, 0.0f, std::string("a\0b\xff\xfe", 5)},
      {"x'); DROP TABLE prefs;--", Kind::String, 0, 0.0f, "'; DELETE FROM prefs;--"},
      {"", Kind::Int, 5},
      {std::string("nul\0key", 7), Kind::Int, 6},
      {"уровень", Kind::String, 0, 0.0f, "ёжик 🦔"},
  };
}

// Calls a single setter per case, so each key holds one kind, which the other two getters must
// then refuse.
void Write(PrefStore& store, const ValueCase& c) {
  switch (c.kind) {
    case Kind::Int: store.SetInt(c.key, c.i); break;
    case Kind::Float: store.SetFloat(c.key, c.f); break;
    case Kind::String: store.SetString(c.key, c.s); break;
  }
}

// Reads each case back with all three getters: its own kind returns the value, the others the default.
void ExpectReadsBack(const PrefStore& store, const std::vector<ValueCase>& cases) {
  for (const ValueCase& c : cases) {
    SCOPED_TRACE("key '" + c.key + "'");
    EXPECT_TRUE(store.HasKey(c.key));
    // The defaults -99, 42.5f and "dflt" match no value in ValueCases, so a default can't be
    // mistaken for a stored value. A new case must avoid them too.
    EXPECT_EQ(store.GetInt(c.key, -99), c.kind == Kind::Int ? c.i : -99);
    const float expectedFloat = c.kind == Kind::Float ? c.f : 42.5f;
    // Floats are compared by their bits because -0.0f == 0.0f is true: a store that lost the sign
    // would pass a plain comparison, while the bits differ (0x80000000 against 0).
    EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat(c.key, 42.5f)), std::bit_cast<uint32_t>(expectedFloat));
    EXPECT_EQ(store.GetString(c.key, "dflt"), c.kind == Kind::String ? c.s : "dflt");
  }
}

TEST_F(PrefsTest, ValuesReadBackByKindBeforeAndAfterReopen) {
  const std::vector<ValueCase> cases = ValueCases();
  {
    // The inner scope destroys the store with no Flush call, so the second read also proves that
    // closing writes pending changes.
    auto store = OpenStore();
    for (const ValueCase& c : cases) Write(*store, c);
    ExpectReadsBack(*store, cases);
  }
  auto store = OpenStore();
  ExpectReadsBack(*store, cases);

  std::vector<std::string> expectedKeys;
  for (const ValueCase& c : cases) expectedKeys.push_back(c.key);
  // Entries must come back in byte order of their keys, not in the order written: "" comes first,
  // "Gems" before "gems", and the Cyrillic key last.
  std::sort(expectedKeys.begin(), expectedKeys.end());
  std::vector<std::string> keys;
  for (const PrefStore::Entry& entry : store->Entries()) keys.push_back(entry.key);
  EXPECT_EQ(keys, expectedKeys);
  EXPECT_TRUE(log_.lines.empty()) << ::testing::PrintToString(log_.lines);
}

TEST_F(PrefsTest, MissingKeysReadAsTheDefault) {
  auto store = OpenStore();
  store->SetInt("gems", 3);
  // Differs from the stored key only in case, so a case-insensitive lookup would find 3 here.
  EXPECT_FALSE(store->HasKey("GEMS"));
  EXPECT_EQ(store->GetInt("GEMS", 11), 11);
  EXPECT_EQ(store->GetFloat("volume", 0.75f), 0.75f);
  EXPECT_EQ(store->GetString("skin", "default"), "default");
  EXPECT_EQ(store->GetInt("absent"), 0);
  EXPECT_EQ(store->GetString("absent"), "");
}

TEST_F(PrefsTest, WritingAnotherKindReplacesTheKey) {
  {
    auto store = OpenStore();
    store->SetInt("level", 4);
    // Puts the int row in the file first, so that the string written at close has to replace an
    // existing row instead of adding a new one.
    store->Flush();
    store->SetString("level", "4b");
    EXPECT_EQ(store->GetInt("level", -1), -1);
    EXPECT_EQ(store->GetString("level"), "4b");
  }
  auto store = OpenStore();
  EXPECT_EQ(store->GetInt("level", -1), -1);
  EXPECT_EQ(store->GetString("level"), "4b");
  // Must be an ASSERT, since the next check indexes the first entry.
  ASSERT_EQ(store->Entries().size(), 1u);
  EXPECT_EQ(store->Entries()[0].kind, Kind::String);
}

TEST_F(PrefsTest, EntriesCarryTheKindAndValue) {
  auto store = OpenStore();
  // Written as b, c, a, so the indexes below hold only if the entries are sorted by key.
  store->SetString("b", "bee");
  store->SetFloat("c", 2.5f);
  store->SetInt("a", 9);
  const std::vector<PrefStore::Entry> entries = store->Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "a");
  EXPECT_EQ(entries[0].kind, Kind::Int);
  EXPECT_EQ(entries[0].intValue, 9);
  EXPECT_EQ(entries[1].kind, Kind::String);
  EXPECT_EQ(entries[1].stringValue, "bee");
  EXPECT_EQ(entries[2].kind, Kind::Float);
  EXPECT_EQ(entries[2].floatValue, 2.5f);
}

TEST_F(PrefsTest, FileHasTheDocumentedLayout) {
  {
    auto store = OpenStore();
    store->SetInt("i", 12);
    store->SetFloat("f", 0.5f);
    // A string that looks like a number: the value column has no declared type, so SQLite leaves
    // "12" as text instead of turning it into an integer.
    store->SetString("s", "12");
  }
  RawDb raw(path_);
  // SQLite keeps the statement's text as it was written, so even a change of spacing in the schema
  // fails this check.
  EXPECT_EQ(raw.Text("SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL)");
  EXPECT_EQ(raw.Text("SELECT count(*) FROM sqlite_master WHERE type = 'table'"), "1");
  EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(raw.Row("i"), (RawRow{"int", "integer", "12"}));
  EXPECT_EQ(raw.Row("f"), (RawRow{"float", "real", "0.5"}));
  EXPECT_EQ(raw.Row("s"), (RawRow{"string", "text", "'12'"}));
}

TEST_F(PrefsTest, PendingChangesReachTheFileOnlyAtFlush) {
  auto store = OpenStore();
  store->SetInt("gems", 10);
  store->SetString("doomed", "x");
  store->Flush();

  // One change of each sort is left pending: an update, an insert and a delete. The getters must
  // show them at once, while the file still holds the old rows.
  store->SetInt("gems", 25);
  store->SetFloat("volume", 0.3f);
  store->DeleteKey("doomed");
  EXPECT_EQ(store->GetInt("gems"), 25);
  EXPECT_FALSE(store->HasKey("doomed"));
  {
    RawDb raw(path_);
    EXPECT_EQ(raw.Row("gems"), (RawRow{"int", "integer", "10"}));
    EXPECT_EQ(raw.Row("volume"), std::nullopt);
    EXPECT_EQ(raw.Row("doomed"), (RawRow{"string", "text", "'x'"}));
  }
  store->Flush();
  RawDb raw(path_);
  EXPECT_EQ(raw.Row("gems"), (RawRow{"int", "integer", "25"}));
  // Only presence is checked: 0.3f widened to SQLite's double is about 0.30000001, not 0.3.
  EXPECT_TRUE(raw.Row("volume").has_value());
  EXPECT_EQ(raw.Row("doomed"), std::nullopt);
}

// A player event's values move together: flushes inside a transaction (nested too) wait for the outermost
// end, so the file never holds half of an event.
TEST_F(PrefsTest, TransactionCommitsItsChangesTogetherAtTheOutermostEnd) {
  auto store = OpenStore();
  store->SetInt("gems", 200);
  store->Flush();
  {
    PrefTransaction purchase(store.get());
    store->SetInt("gems", 100);
    store->Flush();
    {
      PrefTransaction unlock(store.get());
      store->SetInt("skin101", 1);
      store->Flush();
    }
    EXPECT_TRUE(store->InTransaction());
    // Declared after the outer transaction, so this connection closes before that transaction ends
    // and writes.
    RawDb raw(path_);
    EXPECT_EQ(raw.Row("gems"), (RawRow{"int", "integer", "200"}));
    EXPECT_EQ(raw.Row("skin101"), std::nullopt);
  }
  // No Flush follows the outer scope, so the rows read below were written by the end of the
  // transaction itself.
  EXPECT_FALSE(store->InTransaction());
  RawDb raw(path_);
  EXPECT_EQ(raw.Row("gems"), (RawRow{"int", "integer", "100"}));
  EXPECT_EQ(raw.Row("skin101"), (RawRow{"int", "integer", "1"}));

  // An end without a begin is reported in the log, and the test carries on.
  store->EndTransaction();
  EXPECT_TRUE(log_.Contains("never began")) << ::testing::PrintToString(log_.lines);
  PrefTransaction none(nullptr);
}

TEST_F(PrefsTest, DeleteAllClearsTheViewAndTheFile) {
  {
    auto store = OpenStore();
    store->SetInt("gems", 10);
    store->SetString("skin", "gold");
    store->Flush();
    // Exists only as a pending change, so DeleteAll has to drop unwritten values as well as stored
    // rows.
    store->SetFloat("unflushed", 1.0f);
    store->DeleteAll();
    EXPECT_TRUE(store->Entries().empty());
    EXPECT_FALSE(store->HasKey("gems"));
    EXPECT_FALSE(store->HasKey("unflushed"));
    // Set after the wipe and before any flush: the wipe must reach the file first, or it would
    // take this key with it.
    store->SetInt("after", 1);
  }
  EXPECT_EQ(RawDb(path_).RowCount(), 1);
  auto store = OpenStore();
  ASSERT_EQ(store->Entries().size(), 1u);
  EXPECT_EQ(store->GetInt("after"), 1);
}

TEST_F(PrefsTest, DeletedThenRewrittenKeyKeepsTheNewValue) {
  {
    auto store = OpenStore();
    store->SetInt("k", 1);
    store->Flush();
    // Delete and rewrite are both pending at close. The later one must win; applying the delete
    // last would lose the 2.
    store->DeleteKey("k");
    store->SetInt("k", 2);
    store->DeleteKey("never-set");
  }
  auto store = OpenStore();
  EXPECT_EQ(store->GetInt("k"), 2);
  EXPECT_EQ(store->Entries().size(), 1u);
}

TEST_F(PrefsTest, OpenCreatesParentFolders) {
  const fs::path nested = dir_.Path() / "a" / "b" / "prefs.db";
  {
    auto store = PrefStore::Open(nested, log_.Sink());
    EXPECT_EQ(store->Path(), nested);
    store->SetInt("x", 1);
  }
  EXPECT_TRUE(fs::is_regular_file(nested));
  EXPECT_EQ(PrefStore::Open(nested)->GetInt("x"), 1);
}

TEST_F(PrefsTest, NaNIsRefusedWithoutBlockingLaterFlushes) {
  auto store = OpenStore();
  store->SetFloat("speed", 2.0f);
  // SQLite stores NaN as NULL, which the value column's NOT NULL rejects, so a NaN left pending
  // would make flushes fail. The earlier 2.0 stays in place.
  store->SetFloat("speed", std::nanf(""));
  EXPECT_TRUE(log_.Contains("NaN"));
  EXPECT_EQ(store->GetFloat("speed"), 2.0f);
  store->SetInt("gems", 5);
  store->Flush();
  RawDb raw(path_);
  EXPECT_EQ(raw.Row("gems"), (RawRow{"int", "integer", "5"}));
  EXPECT_EQ(raw.Row("speed"), (RawRow{"float", "real", "2.0"}));
}

// Another connection holding the write lock makes the file unwritable for a while.
TEST_F(PrefsTest, FailedFlushKeepsChangesForTheNextFlush) {
  auto store = OpenStore();
  store->SetInt("gems", 1);
  store->Flush();

  RawDb other(path_);
  // Takes the write lock at once without changing anything, so the store can still read but its
  // flush can't write.
  other.Exec("BEGIN IMMEDIATE");
  store->SetInt("gems", 2);
  store->SetString("skin", "gold");
  store->Flush();
  EXPECT_TRUE(log_.Contains("failed")) << ::testing::PrintToString(log_.lines);
  EXPECT_EQ(store->GetInt("gems"), 2);
  // Releases the lock, which the second flush needs. The row still reads 1, so the failed flush
  // left nothing behind.
  other.Exec("ROLLBACK");
  EXPECT_EQ(other.Row("gems"), (RawRow{"int", "integer", "1"}));

  // Nothing is set again here: both values come from the changes kept after the failure.
  store->Flush();
  EXPECT_EQ(other.Row("gems"), (RawRow{"int", "integer", "2"}));
  EXPECT_EQ(other.Row("skin"), (RawRow{"string", "text", "'gold'"}));
}

}  // namespace
}  // namespace sluice::testing
