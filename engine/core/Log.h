// The debug log: the lines the game writes, in order.
//
// Every line goes to the sink as it comes (the app prints it and writes the log
// file); memory keeps only the last kKeptLines of them, for the state dump and
// for tests, which read Lines() to assert the exact lines a behaviour wrote. A
// long session must not grow without end.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace jp {

enum class LogLevel { Info, Warning };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  void Info(std::string text);
  void Warning(std::string text);
  // A warning that is written once per key for the lifetime of this log, for
  // faults that would otherwise repeat every frame (a missing scene reference).
  void WarningOnce(const std::string& key, std::string text);

  static constexpr std::size_t kKeptLines = 2000;

  // The last kKeptLines lines at most, oldest first.
  const std::deque<LogLine>& Lines() const { return lines_; }
  // Texts only, in order; handy in test assertions.
  std::vector<std::string> Texts() const;
  void Clear();
  // Called for each new line (the app prints through it).
  void SetSink(Sink sink) { sink_ = std::move(sink); }

 private:
  void Add(LogLevel level, std::string text);

  std::deque<LogLine> lines_;
  std::unordered_set<std::string> warnedOnce_;
  Sink sink_;
};

}  // namespace jp
