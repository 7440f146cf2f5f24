// The debug log: the lines the game writes, in order.
//
// Every line goes to the sink as it comes (the app prints it and writes the log
// file); memory keeps only the last kKeptLines of them, for the state dump and
// for tests, which read Lines() to assert the exact lines a behaviour wrote. A
// long session must not grow without end, and a line written in play adds no
// room: the kept lines are a ring made with the first line.
#pragma once

#include <charconv>
#include <cstddef>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace jp {

enum class LogLevel { Info, Warning };

struct LogLine {
  LogLevel level;
  std::string text;
};

// The kept lines, oldest first (what Log::Lines() gives).
class LogLines {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = LogLine;
    using difference_type = std::ptrdiff_t;
    using pointer = const LogLine*;
    using reference = const LogLine&;
    Iterator(const LogLines* lines, std::size_t i) : lines_(lines), i_(i) {}
    const LogLine& operator*() const { return (*lines_)[i_]; }
    const LogLine* operator->() const { return &(*lines_)[i_]; }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return i_ == other.i_; }

   private:
    const LogLines* lines_;
    std::size_t i_;
  };
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const LogLine& operator[](std::size_t i) const { return ring_[(first_ + i) % ring_.size()]; }
  const LogLine& front() const { return (*this)[0]; }
  const LogLine& back() const { return (*this)[count_ - 1]; }
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, count_}; }

 private:
  friend class Log;
  LogLines(std::size_t capacity, std::size_t lineRoom) : capacity_(capacity), lineRoom_(lineRoom) {}
  LogLine& Push();  // the slot of a new line, the oldest one once the ring is full
  void Clear() { first_ = count_ = 0; }

  std::size_t capacity_;
  std::size_t lineRoom_;       // characters each line has room for once the ring is made
  std::vector<LogLine> ring_;  // capacity_ lines once the first is written
  std::size_t first_ = 0;  // the oldest line's slot
  std::size_t count_ = 0;
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  // The text is copied into the kept line's room.
  void Info(std::string_view text);
  // A line of several parts, texts and whole numbers ("current level : ", 3),
  // written straight into its kept line: a line of up to kLineRoom characters
  // builds no text on the heap.
  template <class... Parts>
    requires(sizeof...(Parts) >= 2)
  void Info(const Parts&... parts) {
    LogLine& line = lines_.Push();
    line.level = LogLevel::Info;
    line.text.clear();
    (Append(line.text, parts), ...);
    if (sink_) sink_(line);
  }
  static constexpr std::size_t kLineRoom = 64;
  void Warning(std::string_view text);
  // A warning that is written once per key for the lifetime of this log, for
  // faults that would otherwise repeat every frame (a missing scene reference).
  void WarningOnce(const std::string& key, std::string text);

  static constexpr std::size_t kKeptLines = 2000;

  // The last kKeptLines lines at most, oldest first.
  const LogLines& Lines() const { return lines_; }
  // Texts only, in order; handy in test assertions.
  std::vector<std::string> Texts() const;
  void Clear();
  // Called for each new line (the app prints through it).
  void SetSink(Sink sink) { sink_ = std::move(sink); }

 private:
  void Add(LogLevel level, std::string_view text);
  static void Append(std::string& text, std::string_view part) { text.append(part); }
  template <class N>
    requires std::is_integral_v<N>
  static void Append(std::string& text, N number) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    text.append(digits, end);
  }

  LogLines lines_{kKeptLines, kLineRoom};
  std::unordered_set<std::string> warnedOnce_;
  Sink sink_;
};

}  // namespace jp
