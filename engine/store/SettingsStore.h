// The settings store: every setting and all player progress, one row per key in an SQLite
// file. This header is all other modules see; SQLite stays behind it.
//
// Contract in short:
//  - A write (Set*, DeleteKey) is committed to the file before it returns, unless it runs
//    inside an open Transaction, in which case it lands with that transaction's Commit().
//    Committed means handed to the operating system, not synced: no write waits for the
//    disk. A crash of the game loses nothing committed; a power cut may lose the last
//    moments of writes (a helper thread syncs them shortly after writing stops, see
//    Checkpoint), but never a part of one write or transaction.
//  - Nothing here throws or aborts. Failures are reported through the WarningSink given at
//    open and leave the store as it was before the failed write.
//  - Single-threaded: use one store from one thread (the engine's main thread).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace jp {

enum class StoreKind { Int, Float, String };

// One stored value, as All() reports it. Only the field named by kind is meaningful.
struct StoreValue {
  StoreKind kind = StoreKind::Int;
  std::int64_t i = 0;  // Int
  float f = 0.0f;      // Float: bit for bit what was written (NaN payloads and -0 included)
  std::string s;       // String: any bytes, embedded NULs included
};

class SettingsStore {
 public:
  // Receives one readable line per problem; may be empty (problems are then dropped).
  using WarningSink = std::function<void(const std::string&)>;
  // Gets the key that was written; the view is valid only during the call.
  using Observer = std::function<void(std::string_view key)>;

  // Opens (creating it and its folders if needed) the store in file.
  // Never fails and never returns null: a file that is not a readable store (damaged, or
  // holding anything but the store's one table) is renamed to "<file>.corrupt-<UTC time>"
  // (kept, never deleted) and the store starts empty; if the file cannot be used at all
  // (folder not writable, path is a folder, locked by another process, ...) the store
  // lives in memory for this session. Both cases are reported through warn. A full disk
  // does not keep the progress from being read: the file is then opened for this process
  // alone, writes fail (reported) until space comes back, and go in again from then on.
  static std::unique_ptr<SettingsStore> OpenFile(const std::filesystem::path& file,
                                                 WarningSink warn);
  // A store that lives in memory only; tests and fallbacks.
  static std::unique_ptr<SettingsStore> OpenMemory(WarningSink warn = {});

  // Rolls back any transaction still open, then checkpoints, so the file stands alone
  // without its write-ahead log. End every Transaction before this runs.
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Keys are case-sensitive byte strings. A missing key, or one holding another kind,
  // reads as def; an Int key holding a value outside int's range reads as def too.
  int GetInt(std::string_view key, int def) const;
  float GetFloat(std::string_view key, float def) const;
  std::string GetString(std::string_view key, std::string_view def) const;
  bool HasKey(std::string_view key) const;

  // Each replaces whatever the key held, whatever its kind.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);  // observers hear of it only if the key existed

  // Every readable row, sorted by key in byte order; for state dumps, not for play.
  std::vector<std::pair<std::string, StoreValue>> All() const;

  // Writes that belong together: all of them or none. Writes made while one is open join
  // it. Transactions nest; end them in the reverse order of Begin(). Ending one early
  // rolls back those begun after it (with a warning). The store must outlive it.
  class Transaction {
   public:
    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&& other) noexcept;
    ~Transaction();  // rolls back unless Commit() ran

    // Keeps the writes: true once they are on disk (for a nested transaction: once they
    // have joined the outer one). False, with nothing of it kept, if the commit failed or
    // any write failed while it was open: a failed write dooms every open transaction,
    // and later writes in them are dropped. Observers hear of the keys when the
    // outermost one commits.
    bool Commit();
    void Rollback();
    bool Active() const { return store_ != nullptr; }  // false once ended or moved from

   private:
    friend class SettingsStore;
    Transaction(SettingsStore* store, std::uint64_t id) : store_(store), id_(id) {}
    SettingsStore* store_;  // null once ended or moved from
    std::uint64_t id_;
  };
  [[nodiscard]] Transaction Begin();

  // Folds the write-ahead log into the file now, on this thread, and empties the log. It
  // syncs the disk, so it is not for mid-play: a helper thread of the store does the same
  // by itself half a second after writes stop (at least every 3 s while they go on). A
  // file opened for this process alone (on a full disk) has no helper and folds only here
  // and at close.
  void Checkpoint();

  // Observers run after a write of a key has committed (for a transaction: after the
  // outermost Commit, once per key). They may read, write and (un)subscribe; one added
  // while observers run hears nothing until they have all returned, writes they make
  // meanwhile included. Returns the token for Unsubscribe.
  int Subscribe(Observer observer);
  void Unsubscribe(int token);

  // True while nothing written is being kept: the last write to the file failed (a full
  // disk, a lock), or the file could not be used and the store lives in memory in its
  // place. A store made with OpenMemory keeps what it was asked to and says false.
  bool SavesFailing() const;

  // The file behind the store; empty for a memory store (including a fallback one).
  const std::filesystem::path& File() const;

 private:
  struct Impl;
  explicit SettingsStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// $XDG_DATA_HOME/<appFolder>/settings.db, else $HOME/.local/share/<appFolder>/settings.db.
// A relative XDG_DATA_HOME is ignored, as the XDG rules say. Empty when neither is usable
// or `appFolder` is not one plain folder name; OpenFile then falls back to memory with a warning.
std::filesystem::path DefaultStoreFile(std::string_view appFolder);

}  // namespace jp
