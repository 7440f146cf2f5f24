// Settings store behaviour on healthy files: values, transactions, observers, write
// failures and checkpoints. Broken files and crashes have their own test files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <thread>
#include <chrono>

#include "tests/store/StoreTestSupport.h"

namespace jp::test {
namespace {

StoreValue Int(std::int64_t i) { return {StoreKind::Int, i, 0.0f, {}}; }
StoreValue Float(float f) { return {StoreKind::Float, 0, f, {}}; }
StoreValue FloatBits(std::uint32_t bits) { return Float(std::bit_cast<float>(bits)); }
StoreValue String(std::string s) { return {StoreKind::String, 0, 0.0f, std::move(s)}; }

void Write(SettingsStore& store, std::string_view key, const StoreValue& v) {
  switch (v.kind) {
    case StoreKind::Int: store.SetInt(key, static_cast<int>(v.i)); break;
    case StoreKind::Float: store.SetFloat(key, v.f); break;
    // Empty strings go in as default-constructed views, whose data() is null.
    case StoreKind::String: store.SetString(key, v.s.empty() ? std::string_view() : v.s); break;
  }
}

// ---- Values ---------------------------------------------------------------------------

TEST(StoreValues, EachGetterReadsOnlyItsOwnKind) {
  struct Case {
    const char* name;
    std::function<void(SettingsStore&)> write;
    std::optional<int> asInt;
    std::optional<float> asFloat;
    std::optional<std::string> asString;
  };
  const Case cases[] = {
      {"int", [](SettingsStore& s) { s.SetInt("K", 7); }, 7, {}, {}},
      {"float", [](SettingsStore& s) { s.SetFloat("K", 2.5f); }, {}, 2.5f, {}},
      {"string", [](SettingsStore& s) { s.SetString("K", "7"); }, {}, {}, "7"},
      {"int then string",
       [](SettingsStore& s) {
         s.SetInt("K", 7);
         s.SetString("K", "x");
       },
       {},
       {},
       "x"},
      {"string then float",
       [](SettingsStore& s) {
         s.SetString("K", "x");
         s.SetFloat("K", 1.0f);
       },
       {},
       1.0f,
       {}},
      {"deleted",
       [](SettingsStore& s) {
         s.SetInt("K", 7);
         s.DeleteKey("K");
       },
       {},
       {},
       {}},
      {"other case", [](SettingsStore& s) { s.SetInt("k", 7); }, {}, {}, {}},
      {"nothing", [](SettingsStore&) {}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto store = SettingsStore::OpenMemory();
    c.write(*store);
    EXPECT_EQ(store->GetInt("K", -1), c.asInt.value_or(-1));
    EXPECT_EQ(store->GetFloat("K", -1.0f), c.asFloat.value_or(-1.0f));
    EXPECT_EQ(store->GetString("K", "def"), c.asString.value_or("def"));
    EXPECT_EQ(store->HasKey("K"), c.asInt || c.asFloat || c.asString);
  }
}

// The ways values get mangled on the way to disk and back: NaN and -0 lost in REAL
// columns, strings cut at NUL, empty views bound as NULL, keys folded to one case.
TEST_F(StoreDirTest, ValuesComeBackExactlyAfterReopen) {
  std::vector<std::pair<std::string, StoreValue>> rows = {
      {"", String("")},
      {std::string("a\0b", 3), String(std::string("nul\0inside", 10))},
      {"Float.denormal", FloatBits(0x00000001)},
      {"Float.inf", Float(std::numeric_limits<float>::infinity())},
      {"Float.max", Float(std::numeric_limits<float>::max())},
      {"Float.minus0", Float(-0.0f)},
      {"Float.nan", FloatBits(0x7fc01234)},
      {"Float.signalling", FloatBits(0xff800001)},
      {"Float.tenth", Float(0.1f)},
      {"Int.max", Int(INT_MAX)},
      {"Int.min", Int(INT_MIN)},
      {"Music", Int(1)},
      {"String.big", String(std::string(200000, 'z'))},
      {"String.empty", String("")},
      {"String.utf8", String("Gr\xC3\xB6\xC3\x9F"
                             "e \xF0\x9F\x90\x92")},
      {"music", Int(0)},
      {"\xC3\xA9t\xC3\xA9", Int(5)},  // sorts after ASCII only if bytes compare unsigned
  };
  {
    auto store = Open();
    for (const auto& [key, value] : rows)
      Write(*store, key.empty() ? std::string_view() : key, value);
  }
  // std::string orders by unsigned bytes, which is the order All() promises.
  std::sort(rows.begin(), rows.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  auto store = Open();
  EXPECT_TRUE(warnings_.empty());
  auto all = store->All();
  ASSERT_EQ(all.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].first);
    EXPECT_EQ(all[i].first, rows[i].first);
    EXPECT_TRUE(SameValue(all[i].second, rows[i].second));
  }
  EXPECT_EQ(std::bit_cast<std::uint32_t>(store->GetFloat("Float.nan", 0.0f)), 0x7fc01234u);
  EXPECT_TRUE(std::signbit(store->GetFloat("Float.minus0", 1.0f)));
  EXPECT_EQ(store->GetString(std::string("a\0b", 3), ""), std::string("nul\0inside", 10));
}

// Hand-edited or foreign rows must read as "not there" rather than as invented values.
TEST_F(StoreDirTest, RowsOfAnotherShapeReadAsDefaults) {
  Open().reset();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO prefs VALUES ('BigInt', 0, 1099511627776, NULL, NULL);"
                         "INSERT INTO prefs VALUES ('TextInt', 0, 'twelve', NULL, NULL);"
                         "INSERT INTO prefs VALUES ('NullString', 2, NULL, NULL, NULL);"
                         "INSERT INTO prefs VALUES ('BadKind', 9, 1, 1.0, 'x');"
                         "INSERT INTO prefs VALUES ('RealOnly', 1, NULL, 1.5, NULL);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  auto store = Open();
  EXPECT_EQ(store->GetInt("BigInt", -1), -1);
  EXPECT_EQ(store->GetInt("TextInt", -1), -1);
  EXPECT_EQ(store->GetString("NullString", "def"), "def");
  EXPECT_EQ(store->GetInt("BadKind", -1), -1);
  EXPECT_EQ(store->GetString("BadKind", "def"), "def");
  EXPECT_EQ(store->GetFloat("RealOnly", 0.0f), 1.5f);  // a tool may write just the REAL
  std::vector<std::string> listed;
  for (const auto& [key, value] : store->All()) listed.push_back(key);
  EXPECT_EQ(listed, (std::vector<std::string>{"BigInt", "RealOnly"}));
}

// ---- Transactions and observers -------------------------------------------------------

class StoreEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = SettingsStore::OpenMemory([this](const std::string& w) { warnings_.push_back(w); });
    store_->SetInt("Old", 1);
    store_->Subscribe([this](std::string_view key) { heard_.emplace_back(key); });
  }
  std::unique_ptr<SettingsStore> store_;
  std::vector<std::string> heard_;
  std::vector<std::string> warnings_;
};

TEST_F(StoreEvents, CommitKeepsEverythingAndNotifiesOncePerKeyAfterwards) {
  auto t = store_->Begin();
  store_->SetInt("A", 1);
  store_->SetString("B", "x");
  store_->SetInt("A", 2);
  store_->DeleteKey("Old");
  store_->DeleteKey("NeverThere");
  EXPECT_EQ(store_->GetInt("A", 0), 2);  // the transaction sees its own writes
  EXPECT_TRUE(heard_.empty());
  EXPECT_TRUE(t.Commit());
  EXPECT_EQ(heard_, (std::vector<std::string>{"A", "B", "Old"}));
  EXPECT_EQ(store_->GetInt("A", 0), 2);
  EXPECT_FALSE(store_->HasKey("Old"));
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(StoreEvents, NotCommittingKeepsNothing) {
  const std::pair<const char*, std::function<void(SettingsStore::Transaction&)>> endings[] = {
      {"destroyed", [](SettingsStore::Transaction&) {}},
      {"rolled back", [](SettingsStore::Transaction& t) { t.Rollback(); }},
      {"moved, then destroyed", [](SettingsStore::Transaction& t) { auto taken = std::move(t); }},
  };
  for (const auto& [name, end] : endings) {
    SCOPED_TRACE(name);
    {
      auto t = store_->Begin();
      store_->SetInt("Old", 99);
      store_->SetInt("New", 1);
      end(t);
    }
    EXPECT_EQ(store_->GetInt("Old", 0), 1);
    EXPECT_FALSE(store_->HasKey("New"));
    EXPECT_TRUE(heard_.empty());
  }
}

TEST_F(StoreEvents, NestedTransactionsKeepOnlyWhatEveryLevelCommitted) {
  struct Case {
    bool innerCommits, outerCommits;
    bool outerKept, innerKept;
  };
  const Case cases[] = {
      {true, true, true, true},
      {false, true, true, false},
      {true, false, false, false},
      {false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "inner " << c.innerCommits << " outer " << c.outerCommits);
    store_->DeleteKey("Outer");
    store_->DeleteKey("Inner");
    heard_.clear();
    {
      auto outer = store_->Begin();
      store_->SetInt("Outer", 1);
      {
        auto inner = store_->Begin();
        store_->SetInt("Inner", 1);
        if (c.innerCommits) {
          EXPECT_TRUE(inner.Commit());
        }
      }
      EXPECT_TRUE(heard_.empty());  // nothing is out until the outermost commits
      if (c.outerCommits) {
        EXPECT_TRUE(outer.Commit());
      }
    }
    EXPECT_EQ(store_->HasKey("Outer"), c.outerKept);
    EXPECT_EQ(store_->HasKey("Inner"), c.innerKept);
    std::vector<std::string> expected;
    if (c.outerKept) expected.push_back("Outer");
    if (c.innerKept) expected.push_back("Inner");
    EXPECT_EQ(heard_, expected);
  }
}

TEST_F(StoreEvents, EndingAnOuterTransactionFirstRollsBackTheInnerOne) {
  auto outer = store_->Begin();
  store_->SetInt("Outer", 1);
  auto inner = store_->Begin();
  store_->SetInt("Inner", 1);
  EXPECT_TRUE(outer.Commit());
  EXPECT_FALSE(inner.Commit());
  EXPECT_TRUE(store_->HasKey("Outer"));
  EXPECT_FALSE(store_->HasKey("Inner"));
  EXPECT_EQ(heard_, (std::vector<std::string>{"Outer"}));
  EXPECT_EQ(warnings_.size(), 1u);
  // The store is back in plain mode: a write commits and notifies on its own.
  store_->SetInt("After", 1);
  EXPECT_EQ(heard_.back(), "After");
}

TEST_F(StoreEvents, ObserversSeeTheNewValueAndMayChangeTheListWhileRunning) {
  std::vector<std::string> log;
  int late = 0;
  int once = 0;
  once = store_->Subscribe([&](std::string_view key) {
    log.push_back("once:" + std::string(key) + "=" + std::to_string(store_->GetInt(key, -1)));
    store_->Unsubscribe(once);
    late = store_->Subscribe([&](std::string_view k) { log.push_back("late:" + std::string(k)); });
  });
  // Like the audio player re-applying the mute: an observer that writes another key.
  store_->Subscribe([&](std::string_view key) {
    if (key == "Music") store_->SetInt("MusicApplied", store_->GetInt("Music", 0));
  });

  store_->SetInt("Music", 0);
  store_->SetInt("Sound", 1);
  store_->Unsubscribe(late);
  store_->SetInt("Quiet", 1);

  // "late" joined during the walk for Music, so it missed the nested MusicApplied too.
  EXPECT_EQ(log, (std::vector<std::string>{"once:Music=0", "late:Sound"}));
  EXPECT_EQ(heard_, (std::vector<std::string>{"Music", "MusicApplied", "Sound", "Quiet"}));
  EXPECT_EQ(store_->GetInt("MusicApplied", -1), 0);
}

// ---- Write failures -------------------------------------------------------------------

// Another connection holding the write lock stands in for any write that cannot land.
class StoreWriteFailure : public StoreDirTest {
 protected:
  void SetUp() override {
    StoreDirTest::SetUp();
    store_ = Open();
    store_->Subscribe([this](std::string_view key) { heard_.emplace_back(key); });
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other_), SQLITE_OK);
  }
  void TearDown() override {
    sqlite3_close(other_);
    store_.reset();
    StoreDirTest::TearDown();
  }
  void Lock() {
    ASSERT_EQ(sqlite3_exec(other_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  void Unlock() { ASSERT_EQ(sqlite3_exec(other_, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK); }
  // The file size limit makes the log stop growing about 64 KiB on, like a full disk.
  void DiskFull() {
    std::error_code ec;
    auto log = fs::file_size(WithSuffix(file_, "-wal"), ec);
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limit = saved_;
    limit.rlim_cur = (ec ? 0 : log) + (64 << 10);
    oldSignal_ = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  void DiskFree() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, oldSignal_);
  }

  std::unique_ptr<SettingsStore> store_;
  sqlite3* other_ = nullptr;
  std::vector<std::string> heard_;
  rlimit saved_{};
  void (*oldSignal_)(int) = SIG_DFL;
};

TEST_F(StoreWriteFailure, ALostWriteIsReportedOnceAndNotAnnounced) {
  Lock();
  store_->SetInt("First", 1);
  store_->SetInt("Second", 2);
  Unlock();
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find(file_.string()), std::string::npos) << warnings_[0];
  EXPECT_NE(warnings_[0].find("\"First\""), std::string::npos) << warnings_[0];
  EXPECT_TRUE(heard_.empty());
  EXPECT_FALSE(store_->HasKey("First"));

  store_->SetInt("Third", 3);  // recovers, and re-arms the warning
  Lock();
  store_->SetInt("Fourth", 4);
  Unlock();
  EXPECT_EQ(warnings_.size(), 2u);
  EXPECT_EQ(heard_, (std::vector<std::string>{"Third"}));
}

// A failed write must sink every open transaction, including writes that come after the
// failure and would succeed alone. Disk full is the harsh case: SQLite then ends the
// transaction by itself, and a later write would otherwise commit on its own.
TEST_F(StoreWriteFailure, OneFailedWriteSinksTheWholeTransaction) {
  const std::pair<const char*, std::function<void()>> failures[] = {
      {"locked",
       [this] {
         Lock();
         store_->SetInt("Failed", 1);
         Unlock();
       }},
      {"disk full",
       [this] {
         store_->SetInt("Before", 1);
         DiskFull();
         store_->SetString("Failed", std::string(8 << 20, 'x'));  // spills to the log, fails
         DiskFree();
       }},
  };
  for (const auto& [name, failWrite] : failures) {
    SCOPED_TRACE(name);
    heard_.clear();
    warnings_.clear();
    auto outer = store_->Begin();
    {
      auto inner = store_->Begin();
      failWrite();
      EXPECT_FALSE(inner.Commit());
    }
    store_->SetInt("After", 1);
    EXPECT_FALSE(outer.Commit());
    for (const char* key : {"Before", "Failed", "After"}) EXPECT_FALSE(store_->HasKey(key)) << key;
    EXPECT_TRUE(heard_.empty());
    EXPECT_FALSE(warnings_.empty());
    store_->SetInt("Later", 1);
    EXPECT_EQ(heard_, (std::vector<std::string>{"Later"}));
    store_->DeleteKey("Later");
  }
}

TEST_F(StoreWriteFailure, ACommitThatCannotReachTheDiskKeepsNothing) {
  auto t = store_->Begin();
  DiskFull();
  for (int i = 0; i < 40; ++i)
    store_->SetString("Part" + std::to_string(i), std::string(20000, 'x'));
  EXPECT_FALSE(t.Commit());
  DiskFree();
  EXPECT_TRUE(store_->All().empty());
  EXPECT_TRUE(heard_.empty());
  store_->SetInt("Later", 1);
  EXPECT_EQ(heard_, (std::vector<std::string>{"Later"}));
}

// ---- Checkpoints ----------------------------------------------------------------------

// Writes never fold the log in themselves (that syncs the disk); the helper thread does,
// a moment after they stop, and Checkpoint() does at once and empties the log.
TEST_F(StoreDirTest, TheLogIsFoldedInOffTheWritingThread) {
  auto store = Open();
  store->SetInt("Start", 1);
  store->Checkpoint();
  const std::string before = ReadBytes(file_);
  // About 1,300 log pages: past the 1,000 at which SQLite would checkpoint by itself.
  const std::string big(1 << 20, 'x');
  for (int i = 0; i < 5; ++i) store->SetString("Big" + std::to_string(i), big);
  EXPECT_GT(fs::file_size(WithSuffix(file_, "-wal")), 5u << 20);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (ReadBytes(file_) == before && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(ReadBytes(file_) == before);

  store->SetString("Big0", "small");
  store->Checkpoint();
  EXPECT_EQ(fs::file_size(WithSuffix(file_, "-wal")), 0u);
  EXPECT_TRUE(warnings_.empty()) << warnings_.front();
}

TEST_F(StoreDirTest, ClosingLeavesAFileThatStandsAlone) {
  auto store = Open();
  store->SetInt("Level", 3);
  store.reset();
  EXPECT_FALSE(fs::exists(WithSuffix(file_, "-wal")));
  const fs::path copy = dir_ / "copy.db";
  fs::copy_file(file_, copy);
  EXPECT_EQ(Open(copy)->GetInt("Level", 0), 3);
  EXPECT_TRUE(warnings_.empty());
}

}  // namespace
}  // namespace jp::test
