// The debug log.
#include "engine/core/Log.h"

namespace jp {

// Appends each line to a bounded queue and passes it to the sink, if one is set.
void Log::Info(std::string text) { Add(LogLevel::Info, std::move(text)); }

void Log::Warning(std::string text) { Add(LogLevel::Warning, std::move(text)); }

void Log::WarningOnce(const std::string& key, std::string text) {
  // insert reports true only for a new key; Clear empties the set, so a key can warn again
  // afterwards.
  if (warnedOnce_.insert(key).second) Warning(std::move(text));
}

std::vector<std::string> Log::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(lines_.size());
  for (const LogLine& line : lines_) texts.push_back(line.text);
  return texts;
}

void Log::Clear() {
  lines_.clear();
  warnedOnce_.clear();
}

void Log::Add(LogLevel level, std::string text) {
  lines_.push_back({level, std::move(text)});
  if (sink_) sink_(lines_.back());
  if (lines_.size() > kKeptLines) lines_.pop_front();
}

}  // namespace jp
