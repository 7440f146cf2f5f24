// Recording the player's input (--record FILE) and playing it back
// (--replay FILE). A recording holds what the run was started with (seed,
// frame time, first scene, level, character, store settings), every input
// event with the frame it reached the game in, the frame times when they were
// not fixed, and the number of frames run. Played back from the same store
// state, it gives the same frames and the same --dump-state.
//
//   jungle-pride input recording 1
//   seed 7
//   fixed-dt 0.0166666675        (0: each frame's time is listed)
//   start-scene 2
//   level 1                      (optional)
//   character 0                  (optional)
//   set-pref Music=string:Off    (any number)
//   clock 638396640000000000 36000000000   (UTC ticks at the start, zone offset)
//   offline 0                    (1: the internet was unreachable)
//   events
//   0 screen 1280 720            (FRAME EVENT, see InputEvent.h)
//   41 pointer 10 press 640 360
//   57 delta 0.0169              (FRAME delta SECONDS, variable frame time only)
//   end 300
#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "engine/device/Clock.h"
#include "engine/platform/InputEvent.h"
#include "engine/platform/PlatformLoop.h"

namespace jp {

class World;

struct RecordingHeader {
  std::uint64_t seed = 1;
  float fixedDelta = 0;  // seconds; 0 when the frames' own times are recorded
  int startScene = 0;
  std::optional<int> level;
  std::optional<int> character;
  std::vector<std::string> prefs;  // "KEY=KIND:VALUE", as --set-pref takes them
  std::optional<std::int64_t> clockStart;  // UTC ticks when the run began (see Clock)
  std::int64_t clockOffset = 0;            // the time zone's offset, ticks
  bool offline = false;                    // reachability read "none" at the start
};

class InputRecorder {
 public:
  // Writes the header. False with a reason when the file cannot be written.
  bool Open(const std::string& file, const RecordingHeader& header, std::string& error);
  bool IsOpen() const { return out_.is_open(); }
  // An event reaching the game before frame `frame` (the world's FrameCount then).
  void Record(long long frame, const InputEvent& event);
  // The time the frame `frame` lasted; only for recordings without a fixed delta.
  void RecordDelta(long long frame, float delta);
  // Writes the frame count and closes the file. False when a write failed.
  bool Finish(long long frames, std::string& error);

 private:
  std::ofstream out_;
  std::string file_;
};

class InputReplay {
 public:
  // Reads and checks the whole file; nullopt with "replay FILE line N: reason".
  static std::optional<InputReplay> Load(const std::string& file, std::string& error);
  static std::optional<InputReplay> Parse(const std::string& text, const std::string& name, std::string& error);

  const RecordingHeader& Header() const { return header_; }
  long long Frames() const { return frames_; }
  // Applies the events of the frame about to run (the world's FrameCount) to
  // the world's services. False once the recorded frames have all run.
  bool BeforeFrame(World& world);
  // The recorded time of a frame (the fixed delta when there was one).
  float Delta(long long frame) const;

 private:
  struct Entry {
    long long frame = 0;
    InputEvent event;
  };
  RecordingHeader header_;
  std::vector<Entry> events_;  // in frame order, as recorded
  std::vector<std::pair<long long, float>> deltas_;  // (frame, seconds) in frame order; empty with a fixed delta
  long long frames_ = 0;
  std::size_t next_ = 0;
};

// Where a run's input comes from and where it goes: the player's events from
// the platform (recorded with --record), a script's commands (fed down the same
// path, so they are recorded too), or a replay (which stands in for the player).
class InputSession {
 public:
  struct Options {
    std::string script;  // --input-script FILE
    std::string record;  // --record FILE
    std::string replay;  // --replay FILE
    std::vector<std::string> commands;  // every command the dispatchers know, for the script's check
  };

  // Reads the script and the replay (whole, so that errors come before
  // anything runs). False with a one-line message.
  bool Load(const Options& options, std::string& error);
  // The recorded run's setup; null without --replay.
  const RecordingHeader* ReplayHeader() const { return replay_ ? &replay_->Header() : nullptr; }
  // Applies a replay's events for the first frame at once, before the first
  // scene loads, as the recorded run had them (the window's size).
  void Prime(World& world);
  // Opens --record with the run's setup. False with a message when it cannot be written.
  bool StartRecording(const RecordingHeader& header, std::string& error);
  // For the platform loop: the player's events, recorded and applied (or
  // dropped during a replay, which supplies them instead).
  PlatformLoop::EventSink Sink(World& world);
  void SetProjector(InputScript::Projector projector);

  enum class Next { Run, End, Fail };
  // Before each frame: the replay's events, then the script's due commands
  // (sent through `loop`). End: the script or the replay is over; Fail: the
  // script could not go on (`error` says why).
  Next BeforeFrame(World& world, PlatformLoop& loop, std::string& error);
  // Headless runs, recordings and replays read a clock that moves with the
  // world's real time from a start instant (the recording's, in a replay), so
  // the times the game stores (the offline reward's) come out the same on
  // every run. Others keep the wall clock.
  void StartClock(Clock& clock, bool stepped);
  // Moves a stepped clock on to the world's real time; after each frame.
  void AfterFrame(World& world);
  // The time the frame about to run lasts: the recorded one during a replay
  // of a run without a fixed delta, else `measured`; recorded when recording.
  float FrameDelta(World& world, float measured);
  // Writes the end of the recording. False with a message when it failed.
  bool Finish(World& world, std::string& error);

 private:
  std::optional<InputScript> script_;
  std::optional<InputReplay> replay_;
  InputRecorder recorder_;
  std::string recordFile_;
  bool variableDelta_ = false;  // recording frame times
  Clock* clock_ = nullptr;      // stepped with the world's real time; null for the wall clock
  std::int64_t clockStart_ = 0;
  std::int64_t clockOffset_ = 0;
};

}  // namespace jp
