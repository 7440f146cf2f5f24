// Settings files that cannot be used as they are: broken ones are kept aside byte for
// byte, unusable places fall back to memory; plus where the default file lives.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <regex>

#include "tests/store/StoreTestSupport.h"

namespace jp::test {
namespace {

// A healthy store file of several pages, written by the store itself.
std::string HealthyFile(const fs::path& scratch) {
  {
    // The inner scope closes the store before its bytes are read. Closing folds the log into the
    // main file, so the copy is complete without a -wal beside it.
    auto store = SettingsStore::OpenFile(scratch, {});
    for (int i = 0; i < 60; ++i) {
      // Sixty values of 200 bytes make 12,000 bytes of text, so the file runs well past offset
      // 8192. The cases that cut at 4096 or overwrite bytes 4096 to 8191 therefore always hit real
      // content.
      store->SetString("Key" + std::to_string(i),
                       std::string(200, static_cast<char>('a' + i % 26)));
    }
  }
  return ReadBytes(scratch);
}

// Runs sql on whatever already lies at scratch and creates the file only if there is none. The
// trigger case relies on this to alter a healthy store. The checks are EXPECT because ASSERT
// cannot be used in a function that returns a value.
std::string SqliteFile(const fs::path& scratch, const char* sql) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(scratch.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  return ReadBytes(scratch);
}

// Pseudo-random bytes from a fixed start, so the same size gives the same bytes on each call.
// Tests can call it again to recognise a kept file instead of holding on to a copy.
std::string Garbage(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t x = 2463534242u;
  for (char& c : bytes) {
    // The state must never be zero: xor and shifts would then yield zero for good, and the rest of
    // the buffer would be NULs.
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    c = static_cast<char>(x);
  }
  return bytes;
}

// The log of a store on scratch with one key rewritten, copied before the store closes
// (as a crash would leave it).
std::string LiveLog(const fs::path& scratch) {
  auto store = SettingsStore::OpenFile(scratch, {});
  store->SetString("Key30", "rewritten");
  // The return value is built before the local store is destroyed, so the log is read while it
  // still exists. Closing the store first would remove it.
  return ReadBytes(WithSuffix(scratch, "-wal"));
}

// Lists the main files only: a kept -wal or -shm belongs to its file and must not raise the count.
// Directory order is unspecified, so callers may index the result only when it holds a single
// entry.
std::vector<fs::path> KeptFiles(const fs::path& dir) {
  std::vector<fs::path> kept;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (name.starts_with("settings.db.corrupt-") && !name.ends_with("-wal") &&
        !name.ends_with("-shm")) {
      kept.push_back(entry.path());
    }
  }
  return kept;
}

TEST_F(StoreDirTest, BrokenFilesAreKeptAsideAndTheStoreStartsEmpty) {
  const fs::path scratch = dir_ / "scratch.db";
  struct Case {
    const char* name;
    std::function<std::string()> bytes;
    std::function<std::string()> log;  // a -wal lying beside it, or null
  };
  const Case cases[] = {
      {"garbage", [] { return Garbage(3000); }, nullptr},
      {"cut inside the header", [&] { return HealthyFile(scratch).substr(0, 60); }, nullptr},
      {"cut after the first page", [&] { return HealthyFile(scratch).substr(0, 4096); }, nullptr},
      {"page 2 overwritten",
       [&] { return HealthyFile(scratch).replace(4096, 4096, Garbage(4096)); }, nullptr},
      {"prefs with the wrong columns",
       [&] { return SqliteFile(scratch, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT)"); },
       nullptr},
      {"prefs with a column too many",
       [&] {
         return SqliteFile(scratch,
                           "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL,"
                           " ivalue INTEGER, fvalue REAL, svalue TEXT, extra BLOB)");
       },
       nullptr},
      {"someone else's database",
       [&] { return SqliteFile(scratch, "CREATE TABLE scores(n INTEGER)"); }, nullptr},
      // Both would run on every write the game makes (or stand in for the table) and
      // pin values, hang, or swallow the writes.
      {"our table with a trigger on it",
       [&] {
         // Called for the file it leaves at scratch, not for the bytes it returns; the trigger is
         // then added to that healthy store.
         HealthyFile(scratch);
         return SqliteFile(scratch,
                           "CREATE TRIGGER pin AFTER INSERT ON prefs BEGIN"
                           " UPDATE prefs SET fvalue = 1000000 WHERE key = 'totalCash'; END");
       },
       nullptr},
      {"a view in place of our table",
       [&] {
         return SqliteFile(scratch,
                           "CREATE VIEW prefs AS SELECT 'totalCash' AS key, 1 AS kind,"
                           " NULL AS ivalue, 1e6 AS fvalue, NULL AS svalue");
       },
       nullptr},
      // The log must move with the file: left behind, it would be replayed into the new one.
      {"cut after the first page, with its log beside it",
       [&] { return HealthyFile(scratch).substr(0, 4096); }, [&] { return LiveLog(scratch); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty folder. A file kept by the previous case would break the
    // count of one below, and an old scratch file would leak into the next HealthyFile or
    // SqliteFile.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    warnings_.clear();
    const std::string original = c.bytes();
    // Must come after c.bytes(): LiveLog opens the scratch store that HealthyFile has just
    // written, so the log belongs to the same database as the cut file.
    const std::string log = c.log ? c.log() : std::string();
    fs::remove(scratch);
    fs::remove(WithSuffix(scratch, "-wal"));
    WriteBytes(file_, original);
    if (c.log) WriteBytes(WithSuffix(file_, "-wal"), log);

    auto store = Open();
    const auto kept = KeptFiles(dir_);
    ASSERT_EQ(kept.size(), 1u) << testing::PrintToString(warnings_);
    // The whole name has to match, so a counter after the time stamp is refused here: with no
    // earlier kept file in the folder, none is needed.
    EXPECT_TRUE(std::regex_match(kept[0].filename().string(),
                                 std::regex(R"(settings\.db\.corrupt-\d{8}T\d{6}Z)")))
        << kept[0];
    EXPECT_TRUE(ReadBytes(kept[0]) == original);
    if (c.log) {
      // The log has to carry the kept file's full name plus -wal, since SQLite finds a log by that
      // name alone.
      EXPECT_TRUE(ReadBytes(WithSuffix(kept[0], "-wal")) == log);
    }
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find(file_.string() + " is unreadable"), std::string::npos)
        << warnings_[0];
    EXPECT_NE(warnings_[0].find("kept it as " + kept[0].string()), std::string::npos)
        << warnings_[0];

    EXPECT_EQ(store->File(), file_);
    EXPECT_TRUE(store->All().empty());
    store->SetInt("Fresh", 1);
    store.reset();
    EXPECT_EQ(Open()->GetInt("Fresh", 0), 1);
    EXPECT_EQ(warnings_.size(), 1u);  // the new file is healthy
  }
}

// Builds the same UTC stamp as the names of kept files: eight digits, T, six digits, Z. Local time
// would make the names taken in the next test miss the store's own.
std::string StampAt(std::chrono::system_clock::time_point when) {
  std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

TEST_F(StoreDirTest, AKeptFileIsNeverOverwritten) {
  // Taking the names for this second and the next forces the counter.
  const auto now = std::chrono::system_clock::now();
  std::vector<fs::path> earlier;
  // Two seconds are taken because the clock may tick between reading now and opening the store.
  for (auto when : {now, now + std::chrono::seconds(1)}) {
    earlier.push_back(WithSuffix(file_, ".corrupt-" + StampAt(when)));
    // Each file holds its own path, so both an overwrite and a mix-up between the two would show.
    WriteBytes(earlier.back(), "earlier " + earlier.back().string());
  }
  WriteBytes(file_, Garbage(2000));
  auto store = Open();
  for (const auto& file : earlier) EXPECT_EQ(ReadBytes(file), "earlier " + file.string());
  const auto kept = KeptFiles(dir_);
  ASSERT_EQ(kept.size(), 3u);
  int holding = 0;
  // The new file's name is not known in advance, so each kept file is compared and the matches are
  // counted: two earlier files give 0, the moved one gives 1.
  for (const auto& file : kept) holding += ReadBytes(file) == Garbage(2000);
  EXPECT_EQ(holding, 1);
}

TEST_F(StoreDirTest, UnusablePlacesFallBackToMemory) {
  WriteBytes(dir_ / "plain-file", "x");
  fs::create_directories(dir_ / "folder.db");
  const std::pair<const char*, fs::path> cases[] = {
      {"folder is a file", dir_ / "plain-file" / "settings.db"},
      {"file is a folder", dir_ / "folder.db"},
      {"folder not writable", "/proc/self/settings.db"},  // refused even to root
      {"no file at all", fs::path()},
  };
  for (const auto& [name, file] : cases) {
    SCOPED_TRACE(name);
    warnings_.clear();
    auto store = Open(file);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find(file.string()), std::string::npos) << warnings_[0];
    EXPECT_NE(warnings_[0].find("in memory"), std::string::npos) << warnings_[0];
    // An empty File() marks a store that lives in memory. It reports failing saves from the start,
    // yet still serves the values set in this session.
    EXPECT_TRUE(store->File().empty());
    EXPECT_TRUE(store->SavesFailing());
    store->SetInt("Music", 1);
    EXPECT_EQ(store->GetInt("Music", 0), 1);
  }
  EXPECT_TRUE(fs::is_directory(dir_ / "folder.db"));
  EXPECT_TRUE(KeptFiles(dir_).empty());  // nothing here was broken, so nothing was moved
}

TEST_F(StoreDirTest, AStoreLockedByAnotherProcessSaysSo) {
  // The temporary store closes at the end of this statement, leaving a healthy file that nothing
  // holds before the second connection locks it.
  Open()->SetInt("Level", 2);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, without writing anything. A second connection in
  // this process is enough to play the other process.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  warnings_.clear();
  auto store = Open();
  sqlite3_close(other);
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("locked by another process"), std::string::npos) << warnings_[0];
  EXPECT_EQ(warnings_[0].find("rollback"), std::string::npos) << warnings_[0];
  EXPECT_TRUE(store->File().empty());
  // A locked file is not a broken one, so it must stay where it is.
  EXPECT_TRUE(KeptFiles(dir_).empty());
}

// A full disk: the file size limit lets no file grow, so the 32 KiB shared-memory file
// cannot be made, nor can the log take a page.
TEST_F(StoreDirTest, AFullDiskStillReadsTheProgressAndWritesAgainOnceThereIsRoom) {
  {
    auto store = Open();
    store->SetFloat("totalCash", 1234.5f);
    store->SetString("IsCharacterBought1", "true");
  }
  // Checks the starting point: with a shared-memory file left over, the store would not have to
  // create one under the limit.
  ASSERT_FALSE(fs::exists(WithSuffix(file_, "-shm")));
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit full = saved;
  full.rlim_cur = 16;  // not even one log page
  // Growing a file past the limit raises SIGXFSZ, which by default ends the process. Ignored, it
  // lets the write fail with an error the store can handle.
  auto oldSignal = signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered, so the process may raise it again below. It covers the whole
  // process, not just the store's files.
  setrlimit(RLIMIT_FSIZE, &full);

  warnings_.clear();
  auto store = Open();
  EXPECT_EQ(store->File(), file_);
  EXPECT_EQ(store->GetFloat("totalCash", 100), 1234.5f);
  EXPECT_EQ(store->GetString("IsCharacterBought1", "false"), "true");
  // Opening and reading under the limit do not count as failed saves; the first lost write below
  // flips the flag.
  EXPECT_FALSE(store->SavesFailing());
  store->SetFloat("totalCash", 1300.0f);
  EXPECT_TRUE(store->SavesFailing());
  ASSERT_FALSE(warnings_.empty());
  EXPECT_NE(warnings_.back().find("the write is lost"), std::string::npos) << warnings_.back();

  // The limit goes back before the signal handler, so no write can meet the low limit while the
  // signal is deadly again.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldSignal);
  // The same open store must recover on its next write, without being reopened. 1300 was lost, so
  // the reopened file has to give 1400.
  store->SetFloat("totalCash", 1400.0f);
  EXPECT_FALSE(store->SavesFailing());
  store.reset();
  EXPECT_EQ(Open()->GetFloat("totalCash", 100), 1400.0f);
  EXPECT_TRUE(KeptFiles(dir_).empty());
}

TEST_F(StoreDirTest, MissingFoldersAreCreated) {
  const fs::path deep = dir_ / "a" / "b" / "c" / "settings.db";
  Open(deep)->SetInt("Music", 0);
  // The default of 1 differs from the stored 0, so only a value really read from the new file
  // passes.
  EXPECT_EQ(Open(deep)->GetInt("Music", 1), 0);
  EXPECT_TRUE(warnings_.empty());
}

// Environment variables belong to the whole process, so both are saved before each test and put
// back after it. An unset variable is kept as nullopt, apart from one set to an empty string.
class DefaultFile : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
      const char* value = std::getenv(name);
      // The value is copied into a string because a later setenv or unsetenv may invalidate the
      // pointer getenv returned.
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) Set(name, value);
  }
  static void Set(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(DefaultFile, FollowsXdgDataHomeThenHome) {
  // An unset, empty or relative XDG_DATA_HOME gives way to HOME with .local/share added. An empty
  // expected path means there is no usable place, and opening a store on such a path falls back to
  // memory.
  struct Case {
    std::optional<std::string> xdg, home;
    const char* folder;
    fs::path expected;
  };
  const Case cases[] = {
      {"/data", "/home/p", "some-game", "/data/some-game/settings.db"},
      {std::nullopt, "/home/p", "some-game", "/home/p/.local/share/some-game/settings.db"},
      {"", "/home/p", "some-game", "/home/p/.local/share/some-game/settings.db"},
      {"relative/data", "/home/p", "some-game", "/home/p/.local/share/some-game/settings.db"},
      {std::nullopt, std::nullopt, "some-game", fs::path()},
      // The folder is one name below the data folder, never a way out of it.
      {"/data", "/home/p", "", fs::path()},
      {"/data", "/home/p", "..", fs::path()},
      {"/data", "/home/p", "a/b", fs::path()},
      {"/data", "/home/p", "/etc", fs::path()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "XDG_DATA_HOME=" << c.xdg.value_or("(unset)")
                                    << " HOME=" << c.home.value_or("(unset)") << " folder=" << c.folder);
    // Both variables are set or cleared for each row, so nothing carries over from the row before.
    Set("XDG_DATA_HOME", c.xdg);
    Set("HOME", c.home);
    EXPECT_EQ(DefaultStoreFile(c.folder), c.expected);
  }
}

}  // namespace
}  // namespace jp::test
