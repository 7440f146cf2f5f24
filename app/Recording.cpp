// Writing and reading input recordings.
#include "engine/core/TextFile.h"
#include "app/Recording.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/core/World.h"

namespace jp {
namespace {

// Writes an input recording as lines of text, reads one back, and ties both to a run.
// InputRecorder appends a header, then entries keyed by the world's FrameCount; InputReplay checks
// the whole text first and then hands the entries out by the same count, which is what lines the
// two runs up. InputSession chooses the source of input. Its Load comes first, since
// StartRecording uses the file name kept there; each frame then goes through BeforeFrame,
// FrameDelta and AfterFrame, and Finish writes the closing count.
constexpr const char* kMagic = "jungle-pride input recording 1";

// Bounds on what a recording may say, so that no number in a file can overflow the clock
// or size a buffer: about 190 days of frames at 60 a second; instants up to the end of
// year 9999; a zone at most a day from UTC; frame times up to a minute.
constexpr long long kMaxFrames = 1'000'000'000;
constexpr std::int64_t kMaxClockTicks = 3'155'378'975'999'999'999;
constexpr std::int64_t kMaxZoneOffsetTicks = 24LL * 3600 * Clock::kTicksPerSecond;
constexpr float kMaxFrameSeconds = 60;

// Without a precision, to_chars gives the shortest text that reads back as exactly the same float,
// whatever the locale, so a replay gets the recorded bits. It adds no terminating zero, hence the
// string ends at r.ptr.
std::string FloatText(float v) {
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

// Succeeds only when the whole word is a number in T's range: "", "12x" and "+5" all fail.
// from_chars also reads "inf" and "nan", so floating-point values must be finite too. After a
// failure `out` may still have changed ("12x" leaves 12), so callers must go by the result.
template <class T>
bool Number(std::string_view word, T& out) {
  const auto r = std::from_chars(word.data(), word.data() + word.size(), out);
  if (r.ec != std::errc() || r.ptr != word.data() + word.size()) return false;
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
  return true;
}

// The first word of a line and the rest after one space.
std::pair<std::string_view, std::string_view> Split(std::string_view line) {
  // Only the first space cuts, so "clock 5 7" gives "clock" and "5 7", which can be split again. A
  // second space in a row stays in the rest, where Number refuses it.
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos) return {line, {}};
  return {line.substr(0, space), line.substr(space + 1)};
}

}  // namespace

bool InputRecorder::Open(const std::string& file, const RecordingHeader& header, std::string& error) {
  // Binary mode keeps "\n" a single byte on every platform.
  out_.open(file, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!out_) {
    error = "cannot write the recording " + file;
    return false;
  }
  file_ = file;
  out_ << kMagic << "\n";
  out_ << "seed " << header.seed << "\n";
  out_ << "fixed-dt " << FloatText(header.fixedDelta) << "\n";
  out_ << "start-scene " << header.startScene << "\n";
  // Unset options get no line, so reading the file back leaves them unset rather than zero.
  if (header.level) out_ << "level " << *header.level << "\n";
  if (header.character) out_ << "character " << *header.character << "\n";
  for (const std::string& pref : header.prefs) out_ << "set-pref " << pref << "\n";
  if (header.clockStart) out_ << "clock " << *header.clockStart << " " << header.clockOffset << "\n";
  out_ << "offline " << (header.offline ? 1 : 0) << "\n";
  out_ << "events\n";
  return true;
}

void InputRecorder::Record(long long frame, const InputEvent& event) {
  // Does nothing when no recording is open, so the event sink can call this on every run.
  if (out_.is_open()) out_ << frame << ' ' << FormatInputEvent(event) << '\n';
}

void InputRecorder::RecordDelta(long long frame, float delta) {
  if (out_.is_open()) out_ << frame << " delta " << FloatText(delta) << '\n';
}

bool InputRecorder::Finish(long long frames, std::string& error) {
  // A run without a recording has nothing to finish and counts as a success.
  if (!out_.is_open()) return true;
  out_ << "end " << frames << '\n';
  out_.close();
  // Tested after close, which flushes the last buffered text. The stream keeps its error state, so
  // a write that failed earlier in the run is reported here as well.
  if (out_.fail()) {
    error = "could not finish writing the recording " + file_;
    return false;
  }
  return true;
}

std::optional<InputReplay> InputReplay::Load(const std::string& file, std::string& error) {
  const std::optional<std::string> text = ReadTextFile(file);
  if (!text) {
    error = "replay " + file + ": cannot read it";
    return std::nullopt;
  }
  return Parse(*text, file, error);
}

// Reads in three stages: the magic line, settings up to "events", then frame entries up to "end".
// Settings that are absent keep the header's defaults; a repeated one replaces the earlier value,
// except set-pref, which adds to the list.
std::optional<InputReplay> InputReplay::Parse(const std::string& text, const std::string& name, std::string& error) {
  InputReplay replay;
  std::istringstream in(text);
  std::string raw;
  int lineNumber = 0;
  bool inEvents = false, ended = false;
  auto fail = [&](const std::string& reason) {
    error = "replay " + name + " line " + std::to_string(lineNumber) + ": " + reason;
    return std::nullopt;
  };
  long long lastFrame = 0;
  while (std::getline(in, raw)) {
    ++lineNumber;
    // Accepts files whose lines end in CR LF.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const std::string_view line = raw;
    if (lineNumber == 1) {
      if (line != kMagic) return fail("not an input recording (the first line should be \"" + std::string(kMagic) + "\")");
      continue;
    }
    if (line.empty()) continue;
    if (ended) return fail("nothing may follow \"end\"");
    const auto [word, rest] = Split(line);
    if (!inEvents) {
      RecordingHeader& h = replay.header_;
      bool ok = true;
      // Each test parses first and checks the range after &&, so the range check sees only a
      // parsed value. For the optional fields, emplace() supplies the int that Number fills.
      if (word == "seed") ok = Number(rest, h.seed);
      else if (word == "fixed-dt") ok = Number(rest, h.fixedDelta) && h.fixedDelta >= 0 && h.fixedDelta <= 0.1f;
      else if (word == "start-scene") ok = Number(rest, h.startScene) && h.startScene >= 0;
      else if (word == "level") ok = Number(rest, h.level.emplace()) && *h.level >= 0;
      else if (word == "character") ok = Number(rest, h.character.emplace()) && *h.character >= 0;
      else if (word == "set-pref") h.prefs.emplace_back(rest);
      else if (word == "clock") {
        const auto [start, offset] = Split(rest);
        ok = Number(start, h.clockStart.emplace()) && Number(offset, h.clockOffset) && *h.clockStart >= 0 &&
             *h.clockStart <= kMaxClockTicks && h.clockOffset >= -kMaxZoneOffsetTicks &&
             h.clockOffset <= kMaxZoneOffsetTicks;
      } else if (word == "offline") {
        ok = rest == "0" || rest == "1";
        h.offline = rest == "1";
      } else if (word == "events") {
        inEvents = true;
      } else {
        return fail("unknown setting \"" + std::string(word) + "\"");
      }
      if (!ok) return fail("bad value for " + std::string(word) + ": \"" + std::string(rest) + "\"");
      continue;
    }
    if (word == "end") {
      // The count may equal the last event's frame: after frames 0 to 299 FrameCount is 300, so an
      // event arriving then is stored as 300 before "end 300". BeforeFrame stops at 300 and leaves
      // it unapplied.
      if (!Number(rest, replay.frames_) || replay.frames_ < lastFrame || replay.frames_ > kMaxFrames)
        return fail("\"end\" needs the frame count, at least the last event's frame and at most " +
                    std::to_string(kMaxFrames));
      ended = true;
      continue;
    }
    long long frame = 0;
    if (!Number(word, frame) || frame < 0 || frame > kMaxFrames)
      return fail("expected a frame number from 0 to " + std::to_string(kMaxFrames) + ", not \"" + std::string(word) + "\"");
    // Equal frames are fine, going back is not: BeforeFrame's cursor and Delta's binary search
    // both need ascending order.
    if (frame < lastFrame) return fail("frame " + std::to_string(frame) + " comes after frame " + std::to_string(lastFrame));
    lastFrame = frame;
    const auto [kind, value] = Split(rest);
    if (kind == "delta") {
      float delta = 0;
      // The header is complete by now, so fixedDelta is final.
      if (replay.header_.fixedDelta > 0) return fail("frame times are only listed without a fixed delta");
      if (!Number(value, delta) || delta < 0 || delta > kMaxFrameSeconds)
        return fail("bad frame time \"" + std::string(value) + "\" (seconds, from 0 to " +
                    std::to_string(static_cast<int>(kMaxFrameSeconds)) + ")");
      // Frames never go back, so comparing with the last stored time is enough to find a
      // duplicate.
      if (!replay.deltas_.empty() && replay.deltas_.back().first == frame) return fail("a second time for frame " + std::to_string(frame));
      replay.deltas_.emplace_back(frame, delta);
      continue;
    }
    std::string why;
    // Takes `rest`, not `value`, because the event's text includes its kind.
    std::optional<InputEvent> event = ParseInputEvent(rest, why);
    if (!event) return fail(why);
    replay.events_.push_back({frame, std::move(*event)});
  }
  if (lineNumber == 0) {
    lineNumber = 1;
    return fail("the file is empty");
  }
  if (!ended) return fail("the recording has no \"end\" line (was the recorded run cut short?)");
  return replay;
}

// The cursor next_ only moves forward, so a second call in the same frame applies nothing twice.
// That lets Prime apply frame 0 early and the regular call follow. With frames_ at 300, frame 299
// is the last to return true.
bool InputReplay::BeforeFrame(World& world) {
  const long long frame = world.time.FrameCount();
  if (frame >= frames_) return false;
  while (next_ < events_.size() && events_[next_].frame <= frame) ApplyInputEvent(world, events_[next_++].event);
  return true;
}

float InputReplay::Delta(long long frame) const {
  if (header_.fixedDelta > 0) return header_.fixedDelta;
  // Finds the first entry not before `frame`. With times for frames 0 and 2, asking for 1 lands on
  // 2, which does not match, and gives 0.
  const auto it = std::lower_bound(deltas_.begin(), deltas_.end(), frame,
                                   [](const std::pair<long long, float>& d, long long f) { return d.first < f; });
  return it != deltas_.end() && it->first == frame ? it->second : 0;
}

// Conflicting options are refused before any file is read. A script may be combined with a
// recording. The recording's name is only kept here; StartRecording opens the file.
bool InputSession::Load(const Options& options, std::string& error) {
  if (!options.replay.empty() && !options.script.empty()) {
    error = "--replay and --input-script cannot be used together: the replay already holds the input";
    return false;
  }
  if (!options.replay.empty() && !options.record.empty()) {
    error = "--replay and --record cannot be used together";
    return false;
  }
  if (!options.script.empty()) {
    script_ = InputScript::Load(options.script, error, &options.commands);
    if (!script_) return false;
  }
  if (!options.replay.empty()) {
    replay_ = InputReplay::Load(options.replay, error);
    if (!replay_) return false;
  }
  recordFile_ = options.record;
  return true;
}

void InputSession::Prime(World& world) {
  if (replay_) replay_->BeforeFrame(world);
}

bool InputSession::StartRecording(const RecordingHeader& header, std::string& error) {
  if (recordFile_.empty()) return true;
  variableDelta_ = header.fixedDelta <= 0;
  return recorder_.Open(recordFile_, header, error);
}

PlatformLoop::EventSink InputSession::Sink(World& world) {
  if (replay_) return [](const InputEvent&) {};  // the recording plays the player's part
  // The sink holds this session and `world` by reference, so both must stay in place for as long
  // as it is used.
  return [this, &world](const InputEvent& event) {
    recorder_.Record(world.time.FrameCount(), event);
    ApplyInputEvent(world, event);
  };
}

void InputSession::SetProjector(InputScript::Projector projector) {
  if (script_) script_->SetProjector(std::move(projector));
}

InputSession::Next InputSession::BeforeFrame(World& world, PlatformLoop& loop, std::string& error) {
  // Load lets at most one of replay and script exist, so a run goes through one of the two
  // branches or neither.
  if (replay_ && !replay_->BeforeFrame(world)) return Next::End;
  if (!script_) return Next::Run;
  const auto emit = [&loop](const InputEvent& event) { loop.Emit(event); };
  switch (script_->BeforeFrame(world, emit, error)) {
    case InputScript::Status::Running: return Next::Run;
    case InputScript::Status::Failed: return Next::Fail;
    case InputScript::Status::Finished:
    case InputScript::Status::Quit: return Next::End;
  }
  return Next::End;
}

void InputSession::StartClock(Clock& clock, bool stepped) {
  clock_ = stepped || replay_ ? &clock : nullptr;
  if (!clock_) return;
  const RecordingHeader* h = ReplayHeader();
  // A recording without a clock line falls back to the clock's present reading, for the start and
  // the offset together.
  clockStart_ = h && h->clockStart ? *h->clockStart : clock.UtcNowTicks();
  clockOffset_ = h && h->clockStart ? h->clockOffset : clock.LocalOffsetTicks();
  clock.Freeze(clockStart_, clockOffset_);
}

// Works from the start instant each time instead of adding frame by frame, so rounding does not
// build up: at real time 1.5 the clock reads the start plus 1.5 times kTicksPerSecond.
void InputSession::AfterFrame(World& world) {
  if (clock_)
    clock_->Freeze(clockStart_ + std::llround(world.time.RealTime() * Clock::kTicksPerSecond), clockOffset_);
}

float InputSession::FrameDelta(World& world, float measured) {
  const long long frame = world.time.FrameCount();
  // A replay with a fixed delta also returns `measured`, so the caller must pass the fixed time
  // in.
  const float delta = replay_ && replay_->Header().fixedDelta <= 0 ? replay_->Delta(frame) : measured;
  if (variableDelta_ && recorder_.IsOpen()) recorder_.RecordDelta(frame, delta);
  return delta;
}

bool InputSession::Finish(World& world, std::string& error) {
  return recorder_.Finish(world.time.FrameCount(), error);
}

}  // namespace jp
