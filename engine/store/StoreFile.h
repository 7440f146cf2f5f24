// Internal to jp_store: getting a usable SQLite connection for a settings file, and
// moving an unreadable file out of the way without ever losing its bytes.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

struct sqlite3;

namespace jp::store_detail {

// Raw connection owner; closes on destruction.
class Connection {
 public:
  Connection() = default;
  explicit Connection(sqlite3* db) : db_(db) {}
  Connection(Connection&& o) noexcept : db_(o.db_) { o.db_ = nullptr; }
  Connection& operator=(Connection&& o) noexcept;
  ~Connection();
  sqlite3* Get() const { return db_; }
  sqlite3* Release() {
    sqlite3* db = db_;
    db_ = nullptr;
    return db;
  }

 private:
  sqlite3* db_ = nullptr;
};

struct OpenOutcome {
  enum class Status {
    Ready,       // connection is set up: WAL, NORMAL sync, no automatic checkpoints, table there
    Unreadable,  // the file is not a settings store we can read; move it aside and retry
    Unusable,    // the file or its folder cannot be used at all; nothing to move aside
  };
  Status status = Status::Unusable;
  std::string reason;  // for the warning; empty when Ready
  int code = 0;        // SQLite's primary result code of the step that failed, if one did
  Connection db;       // set only when Ready
};

// Shared: other connections (the store's checkpoint helper, tools) may open the file too;
// needs the 32 KiB shared-memory side file. ThisConnectionOnly: no side file, the file
// locked for this connection alone; the way in on a full disk.
enum class Sharing { Shared, ThisConnectionOnly };

// Opens file (creating it if missing) and checks it before changing a single byte of it,
// so that a file found unreadable is still exactly what was on disk.
OpenOutcome OpenChecked(const std::filesystem::path& file, Sharing sharing);

// A second connection to a file the store has open, for folding the log into the file
// off the main thread. Null when it cannot be had.
Connection OpenForCheckpoints(const std::filesystem::path& file);

// The same setup for a connection to a private in-memory database.
OpenOutcome OpenInMemory();

// Renames file, and its -wal/-shm companions with it, to "<file>.corrupt-<UTC time>",
// adding "-2", "-3", ... if that name is taken. Returns the new name, or empty with ec set.
// The companions must move too: a stale log left beside a fresh file would be replayed
// into it.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::error_code& ec);

}  // namespace jp::store_detail
