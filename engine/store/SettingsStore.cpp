// The settings store: reads, writes, transactions and observers over one SQLite table.
// Opening and file recovery live in StoreFile.cpp.
#include "engine/store/SettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/store/StoreFile.h"

namespace jp {
namespace {

namespace fs = std::filesystem;

// On-disk kind codes; never renumber them, files in players' hands carry them.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindString = 2;

// Column layout shared by the two reading statements, from the kind column on.
constexpr int kKindCol = 0, kIntCol = 1, kFloatCol = 2, kStringCol = 3;

class Statement {
 public:
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt_); }
  bool Prepare(sqlite3* db, const char* sql) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) == SQLITE_OK;
  }
  sqlite3_stmt* Get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Resets a reading statement on scope exit: one left mid-result would hold a read snapshot
// open, which pins the write-ahead log and makes checkpoints fail.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;
  ~ResetOnExit() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }

 private:
  sqlite3_stmt* stmt_;
};

// An empty string_view may carry a null pointer, which SQLite would bind as NULL.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  return sqlite3_bind_text64(stmt, index, text.empty() ? "" : text.data(), text.size(),
                             SQLITE_STATIC, SQLITE_UTF8);
}

std::string_view TextAt(sqlite3_stmt* stmt, int col) {
  const unsigned char* text = sqlite3_column_text(stmt, col);
  if (!text) return {};
  return {reinterpret_cast<const char*>(text),
          static_cast<std::size_t>(sqlite3_column_bytes(stmt, col))};
}

// Row decoding tolerates rows that other tools wrote: anything not in our shape reads as
// "not that kind" rather than as a made-up value.
std::optional<StoreKind> KindAt(sqlite3_stmt* stmt, int base) {
  if (sqlite3_column_type(stmt, base + kKindCol) != SQLITE_INTEGER) return std::nullopt;
  switch (sqlite3_column_int64(stmt, base + kKindCol)) {
    case kKindInt: return StoreKind::Int;
    case kKindFloat: return StoreKind::Float;
    case kKindString: return StoreKind::String;
    default: return std::nullopt;
  }
}

bool IntAt(sqlite3_stmt* stmt, int base, std::int64_t& out) {
  if (sqlite3_column_type(stmt, base + kIntCol) != SQLITE_INTEGER) return false;
  out = sqlite3_column_int64(stmt, base + kIntCol);
  return true;
}

// A float's bits live in ivalue: SQLite's REAL turns NaN into NULL and may store -0.0 as
// integer 0. fvalue holds the same number for people reading the file with sqlite3.
bool FloatAt(sqlite3_stmt* stmt, int base, float& out) {
  if (sqlite3_column_type(stmt, base + kIntCol) == SQLITE_INTEGER) {
    std::int64_t bits = sqlite3_column_int64(stmt, base + kIntCol);
    if (bits < 0 || bits > std::numeric_limits<std::uint32_t>::max()) return false;
    out = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    return true;
  }
  if (sqlite3_column_type(stmt, base + kFloatCol) == SQLITE_FLOAT) {
    out = static_cast<float>(sqlite3_column_double(stmt, base + kFloatCol));
    return true;
  }
  return false;
}

bool StringAt(sqlite3_stmt* stmt, int base, std::string& out) {
  if (sqlite3_column_type(stmt, base + kStringCol) != SQLITE_TEXT) return false;
  out.assign(TextAt(stmt, base + kStringCol));
  return true;
}

// Folds the write-ahead log into the file on a thread of its own, through a second
// connection, so that the disk syncs this costs never hold up a frame. Commits themselves
// are not synced (see OpenChecked), so this is also what bounds what a power cut can take:
// the log is synced a short quiet moment after writes stop, and during a long burst of
// writes at least every kLongestUnsynced.
class Checkpointer {
 public:
  static constexpr auto kQuiet = std::chrono::milliseconds(500);
  static constexpr auto kLongestUnsynced = std::chrono::seconds(3);

  explicit Checkpointer(store_detail::Connection db) : db_(std::move(db)), thread_([this] { Run(); }) {}
  ~Checkpointer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  // After a commit, on the store's thread: a counter only, no lock and no allocation.
  void Committed() { commits_.fetch_add(1, std::memory_order_release); }
  // The checkpoints that failed since the last call, with the last reason.
  bool TakeFailure(std::string& why) {
    std::lock_guard lock(mutex_);
    if (failure_.empty()) return false;
    why.swap(failure_);
    failure_.clear();
    return true;
  }

 private:
  void Run() {
    using Clock = std::chrono::steady_clock;
    std::uint64_t synced = 0, seen = 0;
    Clock::time_point lastChange{}, firstUnsynced{};
    std::unique_lock lock(mutex_);
    while (!stop_) {
      wake_.wait_for(lock, std::chrono::milliseconds(100));
      if (stop_) break;
      const std::uint64_t now = commits_.load(std::memory_order_acquire);
      const Clock::time_point t = Clock::now();
      if (now != seen) {
        if (seen == synced) firstUnsynced = t;
        seen = now;
        lastChange = t;
      }
      if (seen == synced || (t - lastChange < kQuiet && t - firstUnsynced < kLongestUnsynced)) continue;
      lock.unlock();
      const int rc = sqlite3_wal_checkpoint_v2(db_.Get(), "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      std::string why = rc == SQLITE_OK ? std::string() : sqlite3_errmsg(db_.Get());
      lock.lock();
      if (rc == SQLITE_OK) {
        synced = seen;
      } else {
        failure_ = std::move(why);  // tried again at the next tick
      }
    }
  }

  store_detail::Connection db_;
  std::atomic<std::uint64_t> commits_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::string failure_;
  std::thread thread_;  // last: starts once everything above is ready
};

}  // namespace

struct SettingsStore::Impl {
  // One level per open Transaction, innermost last; each is an SQLite savepoint.
  struct Level {
    std::uint64_t id;
    std::size_t pendingMark;  // pending.size() when it began; a rollback cuts back to it
    bool failed;              // a write failed while it was open: it takes no more, keeps nothing
    bool hasSavepoint;        // false if SAVEPOINT itself failed
  };
  struct Subscription {
    int token;
    Observer observer;
    bool live;  // false once unsubscribed while observers were running
  };

  store_detail::Connection connection;  // declared first: closes after the statements finalize
  sqlite3* db = nullptr;
  fs::path file;  // empty for memory
  WarningSink warn;

  Statement get, put, remove, all, savepoint, release, rollbackTo, rollback;

  std::vector<Level> levels;
  std::uint64_t nextTransactionId = 1;
  std::vector<std::string> pending;  // keys written in the open transaction, for observers

  std::vector<Subscription> subscriptions;
  std::vector<Subscription> subscribedDuringNotify;  // joins subscriptions after the walk
  int notifyDepth = 0;
  bool hasDeadSubscriptions = false;
  int nextToken = 1;

  bool writeFailureReported = false;  // one warning per run of failed writes, not one per write
  bool standsInForAFile = false;      // a memory store that OpenFile fell back to
  std::string lastError;              // SQLite's message for the last failed step

  // Null for memory stores and for a file opened for this connection alone.
  std::unique_ptr<Checkpointer> checkpointer;

  // A write reached the file (for a transaction: the outermost one committed).
  void Committed() {
    if (!checkpointer) return;
    checkpointer->Committed();
    std::string why;
    if (checkpointer->TakeFailure(why)) Warn("could not fold its log into the file (" + why + "); trying again");
  }

  // Takes a Ready connection; null (with why set) if the statements cannot be prepared.
  static std::unique_ptr<Impl> Make(store_detail::Connection connection, const fs::path& file,
                                    const WarningSink& warn, std::string& why) {
    auto impl = std::make_unique<Impl>();
    impl->db = connection.Get();
    impl->connection = std::move(connection);
    impl->file = file;
    impl->warn = warn;
    if (!impl->Prepare()) {
      why = std::string("preparing its statements: ") + sqlite3_errmsg(impl->db);
      return nullptr;
    }
    return impl;
  }

  bool Prepare() {
    return get.Prepare(db, "SELECT kind, ivalue, fvalue, svalue FROM prefs WHERE key = ?1") &&
           put.Prepare(db,
                       "INSERT OR REPLACE INTO prefs(key, kind, ivalue, fvalue, svalue)"
                       " VALUES (?1, ?2, ?3, ?4, ?5)") &&
           remove.Prepare(db, "DELETE FROM prefs WHERE key = ?1") &&
           all.Prepare(db, "SELECT key, kind, ivalue, fvalue, svalue FROM prefs ORDER BY key") &&
           savepoint.Prepare(db, "SAVEPOINT jp_store") && release.Prepare(db, "RELEASE jp_store") &&
           rollbackTo.Prepare(db, "ROLLBACK TO jp_store") && rollback.Prepare(db, "ROLLBACK");
  }

  std::string Where() const { return file.empty() ? std::string("(memory)") : file.string(); }

  void Warn(const std::string& text) const {
    if (warn) warn("settings store " + Where() + ": " + text);
  }

  // Runs a statement to completion and resets it at once, so an observer called right
  // after may use the same statement again.
  int StepOnce(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) lastError = sqlite3_errmsg(db);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
  }

  // Looks key up with get; the caller holds a ResetOnExit on get.
  bool Find(std::string_view key) {
    return BindText(get.Get(), 1, key) == SQLITE_OK && sqlite3_step(get.Get()) == SQLITE_ROW;
  }

  bool WriteAllowed() const { return levels.empty() || !levels.back().failed; }

  // Binds and runs put. fvalue is for readers of the file only, see FloatAt.
  void Put(std::string_view key, int kind, std::optional<std::int64_t> ivalue,
           std::optional<double> fvalue, std::optional<std::string_view> svalue) {
    if (!WriteAllowed()) return;
    sqlite3_stmt* s = put.Get();
    int rc = BindText(s, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 2, kind);
    if (rc == SQLITE_OK) rc = ivalue ? sqlite3_bind_int64(s, 3, *ivalue) : sqlite3_bind_null(s, 3);
    if (rc == SQLITE_OK) rc = fvalue ? sqlite3_bind_double(s, 4, *fvalue) : sqlite3_bind_null(s, 4);
    if (rc == SQLITE_OK) rc = svalue ? BindText(s, 5, *svalue) : sqlite3_bind_null(s, 5);
    if (rc != SQLITE_OK) {
      lastError = sqlite3_errstr(rc);
      sqlite3_reset(s);
      sqlite3_clear_bindings(s);
    } else {
      rc = StepOnce(s);
    }
    Finish(key, rc, true);
  }

  void Finish(std::string_view key, int rc, bool changed) {
    if (rc == SQLITE_DONE) {
      writeFailureReported = false;
      if (!changed) return;
      if (levels.empty()) {
        Committed();
        Notify(key);
      } else {
        pending.emplace_back(key);
      }
      return;
    }
    // All open levels fail, not just the innermost: after disk-full or I/O errors SQLite
    // has already rolled back the whole transaction, and the rule has to be the same
    // whatever the cause.
    for (Level& level : levels) level.failed = true;
    if (!writeFailureReported) {
      writeFailureReported = true;
      Warn("could not write key \"" + std::string(key) + "\" (" + lastError +
           "); the write is lost. Further failed writes go unreported until one succeeds");
    }
  }

  std::uint64_t BeginLevel() {
    Level level{nextTransactionId++, pending.size(), !levels.empty() && levels.back().failed,
                false};
    // A doomed level gets no savepoint: SQLite may have ended the transaction already, and
    // a SAVEPOINT would quietly start a new one.
    if (!level.failed) {
      level.hasSavepoint = StepOnce(savepoint.Get()) == SQLITE_DONE;
      if (!level.hasSavepoint) {
        level.failed = true;
        Warn("could not begin a transaction (" + lastError + ")");
      }
    }
    levels.push_back(level);
    return level.id;
  }

  bool EndLevel(std::uint64_t id, bool commit) {
    auto it = std::find_if(levels.begin(), levels.end(),
                           [id](const Level& level) { return level.id == id; });
    if (it == levels.end()) return false;  // already rolled back with an enclosing one
    if (it + 1 != levels.end()) {
      Warn("a transaction ended while one begun after it was still open; rolled that one back");
      while (levels.back().id != id) PopLevel(false);
    }
    return PopLevel(commit);
  }

  bool PopLevel(bool commit) {
    Level level = levels.back();
    levels.pop_back();
    bool keep = commit && !level.failed;
    if (level.hasSavepoint) {
      if (keep && StepOnce(release.Get()) != SQLITE_DONE) {
        keep = false;
        Warn("could not commit a transaction (" + lastError + "); none of its writes were kept");
      }
      if (!keep && !sqlite3_get_autocommit(db)) {
        StepOnce(rollbackTo.Get());
        StepOnce(release.Get());
      }
    }
    if (!keep)
      pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(level.pendingMark),
                    pending.end());
    if (!levels.empty()) return keep;

    if (!sqlite3_get_autocommit(db)) StepOnce(rollback.Get());  // nothing of ours is open now
    if (keep) Committed();
    std::vector<std::string> keys;
    keys.swap(pending);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (std::find(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(i), keys[i]) ==
          keys.begin() + static_cast<std::ptrdiff_t>(i)) {
        Notify(keys[i]);
      }
    }
    keys.clear();
    if (pending.empty()) pending.swap(keys);  // keep the capacity for the next transaction
    return keep;
  }

  // The list is never reshaped while it is walked: additions wait in
  // subscribedDuringNotify and removals only mark, until the outermost walk ends.
  void Notify(std::string_view key) {
    ++notifyDepth;
    for (std::size_t i = 0, n = subscriptions.size(); i < n; ++i) {
      if (subscriptions[i].live && subscriptions[i].observer) subscriptions[i].observer(key);
    }
    if (--notifyDepth > 0) return;
    if (hasDeadSubscriptions) {
      std::erase_if(subscriptions, [](const Subscription& s) { return !s.live; });
      hasDeadSubscriptions = false;
    }
    for (auto& added : subscribedDuringNotify) subscriptions.push_back(std::move(added));
    subscribedDuringNotify.clear();
  }
};

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SettingsStore::~SettingsStore() {
  if (!impl_->levels.empty()) {
    impl_->Warn("closed with a transaction still open; its writes were rolled back");
  }
}

std::unique_ptr<SettingsStore> SettingsStore::OpenMemory(WarningSink warn) {
  std::string why;
  store_detail::OpenOutcome outcome = store_detail::OpenInMemory();
  std::unique_ptr<Impl> impl;
  if (outcome.status == store_detail::OpenOutcome::Status::Ready) {
    impl = Impl::Make(std::move(outcome.db), {}, warn, why);
  }
  if (!impl) {
    // Only out-of-memory gets here. Keep the promise of a usable object: with no
    // connection every read gives its default and every write is dropped.
    if (warn) warn("settings store (memory) could not be created: " + why + outcome.reason);
    impl = std::make_unique<Impl>();
    impl->warn = std::move(warn);
  }
  return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
}

std::unique_ptr<SettingsStore> SettingsStore::OpenFile(const fs::path& file, WarningSink warn) {
  using Status = store_detail::OpenOutcome::Status;
  const std::string name = file.string();
  auto inMemory = [&](const std::string& why) {
    if (warn) {
      warn((name.empty() ? std::string("settings store") : "settings store " + name) +
           " cannot be used (" + why +
           "); settings live in memory this session and will not be saved");
    }
    std::unique_ptr<SettingsStore> store = OpenMemory(warn);
    store->impl_->standsInForAFile = true;
    return store;
  };
  if (file.empty()) return inMemory("no file given; is HOME or XDG_DATA_HOME set?");

  std::error_code ec;
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), ec);
    if (ec)
      return inMemory("cannot create folder " + file.parent_path().string() + ": " + ec.message());
  }
  using store_detail::Sharing;
  Sharing sharing = Sharing::Shared;
  store_detail::OpenOutcome outcome = store_detail::OpenChecked(file, sharing);
  if (outcome.status == Status::Unusable && (outcome.code == SQLITE_FULL || outcome.code == SQLITE_IOERR)) {
    // Most likely a full disk, with no room for the shared-memory side file. The progress
    // in the file is still readable, and writes get in again as space comes back.
    sharing = Sharing::ThisConnectionOnly;
    store_detail::OpenOutcome alone = store_detail::OpenChecked(file, sharing);
    if (alone.status == Status::Ready && warn)
      warn("settings store " + name + ": " + outcome.reason + "; opened it for this process alone");
    if (alone.status != Status::Unusable) outcome = std::move(alone);
  }
  if (outcome.status == Status::Unreadable) {
    fs::path kept = store_detail::MoveAside(file, ec);
    if (kept.empty()) {
      return inMemory("it is unreadable (" + outcome.reason +
                      ") and could not be moved aside: " + ec.message());
    }
    if (warn) {
      warn("settings store " + name + " is unreadable (" + outcome.reason + "); kept it as " +
           kept.string() + " and started with defaults");
    }
    outcome = store_detail::OpenChecked(file, sharing);
  }
  if (outcome.status != Status::Ready) return inMemory(outcome.reason);

  std::string why;
  auto impl = Impl::Make(std::move(outcome.db), file, warn, why);
  if (!impl) return inMemory(why);
  if (sharing == Sharing::Shared) {
    store_detail::Connection helper = store_detail::OpenForCheckpoints(file);
    // Without one, Checkpoint() at scene loads is all the folding there is.
    if (helper.Get()) impl->checkpointer = std::make_unique<Checkpointer>(std::move(helper));
  }
  return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
}

int SettingsStore::GetInt(std::string_view key, int def) const {
  Impl& m = *impl_;
  if (!m.db) return def;
  ResetOnExit reset(m.get.Get());
  std::int64_t value = 0;
  if (!m.Find(key) || KindAt(m.get.Get(), 0) != StoreKind::Int || !IntAt(m.get.Get(), 0, value) ||
      value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    return def;
  }
  return static_cast<int>(value);
}

float SettingsStore::GetFloat(std::string_view key, float def) const {
  Impl& m = *impl_;
  if (!m.db) return def;
  ResetOnExit reset(m.get.Get());
  float value = 0.0f;
  if (!m.Find(key) || KindAt(m.get.Get(), 0) != StoreKind::Float ||
      !FloatAt(m.get.Get(), 0, value)) {
    return def;
  }
  return value;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view def) const {
  Impl& m = *impl_;
  if (!m.db) return std::string(def);
  ResetOnExit reset(m.get.Get());
  std::string value;
  if (!m.Find(key) || KindAt(m.get.Get(), 0) != StoreKind::String ||
      !StringAt(m.get.Get(), 0, value)) {
    return std::string(def);
  }
  return value;
}

bool SettingsStore::HasKey(std::string_view key) const {
  Impl& m = *impl_;
  if (!m.db) return false;
  ResetOnExit reset(m.get.Get());
  return m.Find(key);
}

void SettingsStore::SetInt(std::string_view key, int value) {
  if (!impl_->db) return;
  impl_->Put(key, kKindInt, value, std::nullopt, std::nullopt);
}

void SettingsStore::SetFloat(std::string_view key, float value) {
  if (!impl_->db) return;
  std::optional<double> readable;
  if (!std::isnan(value)) readable = value;
  impl_->Put(key, kKindFloat, std::bit_cast<std::uint32_t>(value), readable, std::nullopt);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  if (!impl_->db) return;
  impl_->Put(key, kKindString, std::nullopt, std::nullopt, value);
}

void SettingsStore::DeleteKey(std::string_view key) {
  Impl& m = *impl_;
  if (!m.db || !m.WriteAllowed()) return;
  sqlite3_stmt* s = m.remove.Get();
  int rc = BindText(s, 1, key);
  if (rc == SQLITE_OK) {
    rc = m.StepOnce(s);
  } else {
    m.lastError = sqlite3_errstr(rc);
    sqlite3_reset(s);
  }
  m.Finish(key, rc, rc == SQLITE_DONE && sqlite3_changes(m.db) > 0);
}

std::vector<std::pair<std::string, StoreValue>> SettingsStore::All() const {
  Impl& m = *impl_;
  std::vector<std::pair<std::string, StoreValue>> out;
  if (!m.db) return out;
  sqlite3_stmt* s = m.all.Get();
  ResetOnExit reset(s);
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    std::optional<StoreKind> kind = KindAt(s, 1);
    if (!kind) continue;
    StoreValue value;
    value.kind = *kind;
    bool readable = *kind == StoreKind::Int     ? IntAt(s, 1, value.i)
                    : *kind == StoreKind::Float ? FloatAt(s, 1, value.f)
                                                : StringAt(s, 1, value.s);
    if (readable) out.emplace_back(std::string(TextAt(s, 0)), std::move(value));
  }
  if (rc != SQLITE_DONE) m.Warn(std::string("could not list all keys: ") + sqlite3_errmsg(m.db));
  return out;
}

SettingsStore::Transaction SettingsStore::Begin() {
  if (!impl_->db) return Transaction(nullptr, 0);
  return Transaction(this, impl_->BeginLevel());
}

SettingsStore::Transaction::Transaction(Transaction&& other) noexcept
    : store_(std::exchange(other.store_, nullptr)), id_(other.id_) {}

SettingsStore::Transaction& SettingsStore::Transaction::operator=(Transaction&& other) noexcept {
  if (this != &other) {
    Rollback();
    store_ = std::exchange(other.store_, nullptr);
    id_ = other.id_;
  }
  return *this;
}

SettingsStore::Transaction::~Transaction() { Rollback(); }

bool SettingsStore::Transaction::Commit() {
  SettingsStore* store = std::exchange(store_, nullptr);
  return store && store->impl_->EndLevel(id_, true);
}

void SettingsStore::Transaction::Rollback() {
  if (SettingsStore* store = std::exchange(store_, nullptr)) store->impl_->EndLevel(id_, false);
}

void SettingsStore::Checkpoint() {
  Impl& m = *impl_;
  if (!m.db || m.file.empty()) return;
  if (!m.levels.empty()) {
    m.Warn("checkpoint skipped: a transaction is still open");
    return;
  }
  int rc = sqlite3_wal_checkpoint_v2(m.db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK) m.Warn(std::string("checkpoint failed: ") + sqlite3_errmsg(m.db));
}

int SettingsStore::Subscribe(Observer observer) {
  Impl& m = *impl_;
  int token = m.nextToken++;
  auto& list = m.notifyDepth > 0 ? m.subscribedDuringNotify : m.subscriptions;
  list.push_back({token, std::move(observer), true});
  return token;
}

void SettingsStore::Unsubscribe(int token) {
  Impl& m = *impl_;
  std::erase_if(m.subscribedDuringNotify, [token](const auto& s) { return s.token == token; });
  for (auto& s : m.subscriptions) {
    if (s.token == token) s.live = false;
  }
  if (m.notifyDepth > 0) {
    m.hasDeadSubscriptions = true;
  } else {
    std::erase_if(m.subscriptions, [](const auto& s) { return !s.live; });
  }
}

bool SettingsStore::SavesFailing() const { return impl_->standsInForAFile || impl_->writeFailureReported; }

const fs::path& SettingsStore::File() const { return impl_->file; }

}  // namespace jp
