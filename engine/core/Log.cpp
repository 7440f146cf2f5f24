// The debug log.
#include "engine/core/Log.h"

namespace jp {

void Log::Info(std::string_view text) { Add(LogLevel::Info, text); }

void Log::Warning(std::string_view text) { Add(LogLevel::Warning, text); }

void Log::WarningOnce(const std::string& key, std::string text) {
  // insert reports true only for a key not yet in the set, so repeats write nothing.
  if (warnedOnce_.insert(key).second) Warning(text);
}

std::vector<std::string> Log::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(lines_.size());
  for (const LogLine& line : lines_) texts.push_back(line.text);
  return texts;
}

void Log::Clear() {
  lines_.Clear();
  // Forgetting the keys lets each WarningOnce key warn again after a clear.
  warnedOnce_.clear();
}

LogLine& LogLines::Push() {
  if (ring_.empty()) {
    ring_.resize(capacity_);
    for (LogLine& line : ring_) line.text.reserve(lineRoom_);
  }
  if (count_ < ring_.size()) return ring_[(first_ + count_++) % ring_.size()];
  // When full, the oldest slot is reused and the start moves on: with first_ at 1999 of 2000, slot
  // 1999 is handed out and first_ wraps to 0.
  LogLine& oldest = ring_[first_];
  first_ = (first_ + 1) % ring_.size();
  return oldest;
}

void Log::Add(LogLevel level, std::string_view text) {
  LogLine& line = lines_.Push();
  line.level = level;
  line.text.assign(text);
  if (sink_) sink_(line);
}

}  // namespace jp
