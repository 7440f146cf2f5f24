// Opening and checking settings files, and keeping unreadable ones aside. See StoreFile.h.
#include "engine/store/StoreFile.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>
#include <vector>

#include "engine/store/SettingsStore.h"

namespace jp::store_detail {
namespace {

namespace fs = std::filesystem;
using Status = OpenOutcome::Status;

// Only one process is ever meant to have the file open; a lock held longer than this is a
// second game instance or a tool, and waiting on it would stall a frame.
constexpr int kBusyTimeoutMs = 100;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
    " ivalue INTEGER, fvalue REAL, svalue TEXT) WITHOUT ROWID";

struct Column {
  std::string_view name;
  std::string_view type;
  bool primaryKey;
  bool notNull;
};
constexpr Column kLayout[] = {
    {"key", "TEXT", true, true},         {"kind", "INTEGER", false, true},
    {"ivalue", "INTEGER", false, false}, {"fvalue", "REAL", false, false},
    {"svalue", "TEXT", false, false},
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 'a' + 'A') : a[i];
    char y = b[i] >= 'a' && b[i] <= 'z' ? static_cast<char>(b[i] - 'a' + 'A') : b[i];
    if (x != y) return false;
  }
  return true;
}

// Corrupt content means the file must go aside; anything else (locks, permissions, I/O)
// says nothing about the file itself, so it is left where it is.
Status Classify(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT
             ? Status::Unreadable
             : Status::Unusable;
}

struct Rows {
  int rc = SQLITE_OK;
  std::vector<std::vector<std::string>> rows;  // text of every column, NULL as ""
};

// Runs one constant statement (no parameters: these are schema and pragma queries).
Rows Query(sqlite3* db, const char* sql) {
  Rows out;
  sqlite3_stmt* stmt = nullptr;
  out.rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (out.rc != SQLITE_OK) return out;
  int columns = sqlite3_column_count(stmt);
  while ((out.rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    auto& row = out.rows.emplace_back();
    for (int c = 0; c < columns; ++c) {
      const unsigned char* text = sqlite3_column_text(stmt, c);
      row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
  }
  if (out.rc == SQLITE_DONE) out.rc = SQLITE_OK;
  sqlite3_finalize(stmt);
  return out;
}

OpenOutcome Fail(Status status, std::string reason) {
  OpenOutcome out;
  out.status = status;
  out.reason = std::move(reason);
  return out;
}

OpenOutcome Fail(sqlite3* db, int rc, std::string_view doing) {
  std::string reason(doing);
  reason += ": ";
  if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
    return Fail(Status::Unusable, reason + "it is locked by another process (is the game already running?)");
  }
  reason += db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  // For file-level failures the system's own words say what to fix ("Is a directory").
  int primary = rc & 0xff;
  int err = db ? sqlite3_system_errno(db) : 0;
  if (err != 0 &&
      (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_READONLY ||
       primary == SQLITE_FULL || primary == SQLITE_PERM)) {
    reason += ": ";
    reason += std::strerror(err);
  }
  OpenOutcome out = Fail(Classify(rc), std::move(reason));
  out.code = primary;
  return out;
}

// Read-only look at the file. Returns Ready if it is empty or holds our table and nothing
// else: a trigger or a view that some other program put there would run, or stand in, on
// every read and write, so such a file is kept aside like a damaged one.
OpenOutcome Inspect(sqlite3* db) {
  Rows schema = Query(db, "SELECT type, name FROM sqlite_schema");
  if (schema.rc != SQLITE_OK) return Fail(db, schema.rc, "reading its table list");

  Rows check = Query(db, "PRAGMA quick_check");
  if (check.rc != SQLITE_OK) return Fail(db, check.rc, "checking it");
  if (check.rows.empty() || check.rows[0].empty() || check.rows[0][0] != "ok") {
    std::string first = check.rows.empty() || check.rows[0].empty() ? "" : check.rows[0][0];
    return Fail(Status::Unreadable, "damaged: " + first);
  }

  bool hasPrefs = false;
  for (const auto& row : schema.rows) {
    if (row[0] == "table" && row[1] == "prefs") {
      hasPrefs = true;
      continue;
    }
    // A database with other things in it than ours is some other program's file.
    return Fail(Status::Unreadable, "it holds a " + row[0] + " \"" + row[1] + "\" that is not ours");
  }
  if (!hasPrefs) {
    OpenOutcome ready;
    ready.status = Status::Ready;
    return ready;
  }

  // table_info: cid, name, type, notnull, dflt_value, pk
  Rows info = Query(db, "PRAGMA table_info(prefs)");
  if (info.rc != SQLITE_OK) return Fail(db, info.rc, "reading its table layout");
  bool matches = info.rows.size() == std::size(kLayout);
  for (std::size_t i = 0; matches && i < info.rows.size(); ++i) {
    const auto& row = info.rows[i];
    const Column& want = kLayout[i];
    matches = row[1] == want.name && SameIgnoringCase(row[2], want.type) &&
              (row[5] != "0") == want.primaryKey &&
              (want.primaryKey || (row[3] != "0") == want.notNull);
  }
  if (!matches) return Fail(Status::Unreadable, "table prefs has the wrong layout");
  OpenOutcome ready;
  ready.status = Status::Ready;
  return ready;
}

std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  fs::path out = file;
  out += std::string(suffix);
  return out;
}

}  // namespace

Connection& Connection::operator=(Connection&& o) noexcept {
  if (this != &o) {
    sqlite3_close(db_);
    db_ = o.Release();
  }
  return *this;
}

Connection::~Connection() { sqlite3_close(db_); }

OpenOutcome OpenChecked(const fs::path& file, Sharing sharing) {
  sqlite3* raw = nullptr;
  const std::u8string name = file.u8string();
  int rc = sqlite3_open_v2(
      reinterpret_cast<const char*>(name.c_str()), &raw,
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
      nullptr);
  Connection db(raw);
  if (rc != SQLITE_OK) {
    OpenOutcome out = Fail(raw, rc, "opening it");
    out.status = Status::Unusable;  // an open that fails has not read the file
    return out;
  }
  // SQLite quietly opens read-only when it may not write; we would only find out at the
  // first lost write.
  if (sqlite3_db_readonly(raw, "main") == 1) return Fail(Status::Unusable, "the file is read-only");
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  // Until the file has passed inspection, closing must not fold a log into it: a file we
  // move aside has to keep exactly the bytes it had.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (sharing == Sharing::ThisConnectionOnly) {
    // Before the first read: the log's index then lives in this process's memory instead
    // of a 32 KiB side file, which a full disk has no room for.
    rc = sqlite3_exec(raw, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(raw, rc, "taking it for this process alone");
  }

  OpenOutcome out = Inspect(raw);
  if (out.status != Status::Ready) return out;

  Rows mode = Query(raw, "PRAGMA journal_mode=WAL");
  if (mode.rc != SQLITE_OK) return Fail(raw, mode.rc, "switching it to WAL");
  if (mode.rows.empty() || !SameIgnoringCase(mode.rows[0][0], "wal")) {
    return Fail(Status::Unusable, "its folder does not allow a write-ahead log");
  }
  // NORMAL: a commit is written to the log but not synced, so no write waits for the disk.
  // A crash of the game loses nothing; a power cut may lose the commits since the last
  // checkpoint (which syncs), never a part of one.
  rc = sqlite3_exec(raw, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Fail(raw, rc, "setting synchronous=NORMAL");
  sqlite3_wal_autocheckpoint(raw, 0);
  rc = sqlite3_exec(raw, kCreateTable, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Fail(raw, rc, "creating its table");
  // An existing file in a folder we may not write passes everything above; taking the
  // write lock is what needs the log file, so try it now rather than lose the first write.
  rc = sqlite3_exec(raw, "BEGIN IMMEDIATE; COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    OpenOutcome failed = Fail(raw, rc, "trying a write");  // before ROLLBACK replaces the message
    if (!sqlite3_get_autocommit(raw)) sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
    return failed;
  }
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  out.db = std::move(db);
  return out;
}

Connection OpenForCheckpoints(const fs::path& file) {
  sqlite3* raw = nullptr;
  const std::u8string name = file.u8string();
  int rc = sqlite3_open_v2(reinterpret_cast<const char*>(name.c_str()), &raw,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
  Connection db(raw);
  if (rc != SQLITE_OK) return {};
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  sqlite3_wal_autocheckpoint(raw, 0);
  // A connection that has read nothing does not know the file is in WAL mode, and its
  // checkpoints would quietly do nothing.
  if (sqlite3_exec(raw, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) != SQLITE_OK) return {};
  // The store's own connection closes last and does the final fold on its own.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  return db;
}

OpenOutcome OpenInMemory() {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(
      ":memory:", &raw,
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
      nullptr);
  Connection db(raw);
  if (rc != SQLITE_OK) return Fail(Status::Unusable, sqlite3_errstr(rc));
  rc = sqlite3_exec(raw, kCreateTable, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Fail(raw, rc, "creating the table");
  OpenOutcome out;
  out.status = Status::Ready;
  out.db = std::move(db);
  return out;
}

fs::path MoveAside(const fs::path& file, std::error_code& ec) {
  const fs::path base = WithSuffix(file, ".corrupt-" + UtcStamp());
  constexpr std::string_view kCompanions[] = {"-wal", "-shm"};
  for (int n = 1; n < 10000; ++n) {
    fs::path target = n == 1 ? base : WithSuffix(base, "-" + std::to_string(n));
    bool taken = fs::exists(fs::symlink_status(target, ec));
    for (auto companion : kCompanions) {
      taken = taken || fs::exists(fs::symlink_status(WithSuffix(target, companion), ec));
    }
    if (taken) continue;
    // exists() then rename() is not atomic, but the only writer of these names is this
    // process at start-up.
    fs::rename(file, target, ec);
    if (ec) return {};
    for (auto companion : kCompanions) {
      fs::path from = WithSuffix(file, companion);
      if (!fs::exists(fs::symlink_status(from, ec))) continue;
      fs::rename(from, WithSuffix(target, companion), ec);
      if (ec) return {};
    }
    ec.clear();
    return target;
  }
  ec = std::make_error_code(std::errc::file_exists);
  return {};
}

}  // namespace jp::store_detail

namespace jp {

std::filesystem::path DefaultStoreFile(std::string_view appFolder) {
  namespace fs = std::filesystem;
  const fs::path folder(appFolder);
  if (appFolder.empty() || folder.has_parent_path() || folder == "." || folder == "..") return {};
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) {
    return fs::path(xdg) / folder / "settings.db";
  }
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share" / folder / "settings.db";
  return {};
}

}  // namespace jp
