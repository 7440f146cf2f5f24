// Command-line parsing with CLI11.
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>

namespace jp {

namespace {

// Turns the command line into an AppOptions, or into a message telling why there is none.
// ParseOptions declares the options to CLI11, which fills the fields and applies the range and
// dependency checks during parse. What CLI11 cannot express follows afterwards: the empty data
// folder, the values that count only when given, and the --set-pref entries, which go through
// ParsePrefSetting and the two strict number readers. On nullopt the caller tells help from an
// error by exitNow.
bool ParseIntStrict(const std::string& s, long long& out) {
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return !s.empty() && ec == std::errc() && ptr == end;
}

// stof throws when it finds no number or one out of range, and the catch turns both into false. It
// also stops quietly at the first foreign character and reads "inf" and "nan", hence the checks on
// length and finiteness.
bool ParseFloatStrict(const std::string& s, float& out) {
  try {
    std::size_t used = 0;
    out = std::stof(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

}  // namespace

std::optional<PrefSetting> ParsePrefSetting(const std::string& text, std::string& error) {
  const std::size_t eq = text.find('=');
  // The colon is searched only behind the equals sign. Without the guard, npos + 1 would wrap to 0
  // and search from the start.
  const std::size_t colon = eq == std::string::npos ? std::string::npos : text.find(':', eq + 1);
  if (eq == std::string::npos || eq == 0 || colon == std::string::npos) {
    error = "--set-pref " + text + ": expected KEY=KIND:VALUE";
    return std::nullopt;
  }
  // Only the first "=" and the first ":" after it split the text, so "Name=string:a=b:c" gives key
  // Name, kind string and value "a=b:c".
  PrefSetting p{text.substr(0, eq), text.substr(eq + 1, colon - eq - 1), text.substr(colon + 1)};
  if (p.kind == "int") {
    long long v;
    // v is read only once parsing has succeeded, as a failed parse leaves it unset. Reading into a
    // wider type lets 2147483648 be parsed and then refused by range.
    if (!ParseIntStrict(p.value, v) || v < INT32_MIN || v > INT32_MAX) {
      error = "--set-pref " + text + ": \"" + p.value + "\" is not a 32-bit integer";
      return std::nullopt;
    }
  } else if (p.kind == "float") {
    float f;
    if (!ParseFloatStrict(p.value, f)) {
      error = "--set-pref " + text + ": \"" + p.value + "\" is not a number";
      return std::nullopt;
    }
  } else if (p.kind != "string") {
    error = "--set-pref " + text + ": KIND must be int, float or string";
    return std::nullopt;
  }
  return p;
}

std::optional<AppOptions> ParseOptions(int argc, char** argv, std::string& message, bool& exitNow) {
  exitNow = false;
  AppOptions o;
  CLI::App cli{"Jungle Pride: lead the pride through the jungle."};
  cli.name("jungle-pride");
  std::vector<std::string> prefs;
  // Locals, copied into o only if the option was given, so that an explicit "--level 0" differs
  // from no option at all.
  int level = 0, character = 0;
  cli.add_flag("--headless", o.headless, "run without a window (fixed frame time, ends after --frames/--seconds)");
  auto* dataDirOpt = cli.add_option("--data-dir", o.dataDir, "folder of the settings store (default: $XDG_DATA_HOME/jungle-pride)");
  cli.add_option("--content-dir", o.contentDir, "folder of the game's content (scenes, templates, data)");
  cli.add_option("--font-dir", o.fontDir, "folder of DejaVuSans.ttf and DejaVuSans-Bold.ttf (default: the system's fonts)");
  cli.add_option("--fixed-dt", o.fixedDt, "fixed frame time in seconds")->check(CLI::Range(0.0001f, 0.1f));
  auto* framesOpt = cli.add_option("--frames", o.frames, "stop after N frames")->check(CLI::NonNegativeNumber);
  cli.add_option("--seconds", o.seconds, "stop after S seconds of real time")->check(CLI::NonNegativeNumber);
  (void)framesOpt;
  cli.add_option("--seed", o.seed, "seed of the random source");
  cli.add_option("--log-file", o.logFile, "also write the debug log to this file");
  cli.add_option("--start-scene", o.startScene, "build index of the first scene (0 start-up, 1 menu, 2 gameplay)")
      ->check(CLI::NonNegativeNumber);
  auto* levelOpt = cli.add_option("--level", level, "level index to play (sets CurrentLevel)")->check(CLI::NonNegativeNumber);
  auto* charOpt =
      cli.add_option("--character", character, "character index (sets SelectedCharacterIndex)")->check(CLI::NonNegativeNumber);
  // Each --set-pref takes one value and is repeated for more. A vector option would otherwise also
  // swallow the plain words that follow it.
  cli.add_option("--set-pref", prefs, "write KEY=KIND:VALUE (KIND int, float or string) to the store first")
      ->allow_extra_args(false);
  cli.add_option("--dump-state", o.dumpState, "write a JSON snapshot of the game's state here when the run ends");
  cli.add_flag("--quiet", o.quiet, "do not echo the debug log to standard output");
  // Platform, scripted input, recording and replay.
  cli.add_option("--input-script", o.inputScript, "drive the game with the commands in FILE, then end the run");
  cli.add_option("--record", o.record, "write the player's input, frame by frame, to FILE");
  cli.add_option("--replay", o.replay, "play back the input recorded in FILE (with its seed and frame time)");
  cli.add_flag("--offline", o.offline, "report no internet connection to the game");
  cli.add_option("--gpu-name", o.gpuName, "graphics device name the game sees (default: the driver's)");
  cli.add_flag("--fullscreen", o.fullscreen, "start in fullscreen (F11 toggles it)");
  cli.add_option("--screenshot", o.screenshot, "write the last frame (or the --at-frame one) to FILE (PNG)");
  cli.add_option("--at-frame", o.screenshotAtFrame, "the frame --screenshot takes")->check(CLI::PositiveNumber);
  auto* every = cli.add_option("--screenshot-every", o.screenshotEvery, "write every Nth frame as a PNG")
                    ->check(CLI::PositiveNumber);
  cli.add_option("--screenshot-dir", o.screenshotDir, "folder for --screenshot-every (frame_000060.png, ...)")
      ->needs(every);
  // Together with the needs above, this makes the pair mutual: either option without the other is
  // an error.
  every->needs("--screenshot-dir");
  auto* autoplay = cli.add_flag("--autoplay", o.autoplay,
                                "let the bot play the story through the on-screen controls; prints a table of the "
                                "levels and fails if one was not finished");
  cli.add_flag("--loop", o.loop, "with --autoplay: play the story again and again (a soak run)")->needs(autoplay);
  cli.add_option("--autoplay-limit", o.autoplayLimit, "with --autoplay: seconds a level may take before the bot gives up")
      ->check(CLI::PositiveNumber)
      ->needs(autoplay);
  // CLI11 applies an exclusion in both directions, so the order of the options on the command line
  // does not matter.
  autoplay->excludes("--input-script")->excludes("--replay");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError, so its handler has to stand first or a request for help
    // would be reported as an error.
    message = cli.help();
    exitNow = true;
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    message = e.what();
    return std::nullopt;
  }
  // An empty folder would quietly mean the player's real store.
  if (dataDirOpt->count() > 0 && o.dataDir.empty()) {
    message = "--data-dir: the folder name is empty (leave the option out to use the default store)";
    return std::nullopt;
  }
  // The option pointer tests true when the option appeared on the command line, whatever its
  // value.
  if (*levelOpt) o.level = level;
  if (*charOpt) o.character = character;
  for (const std::string& p : prefs) {
    // The first bad entry ends parsing with its reason in message and exitNow still false. Good
    // entries keep their command-line order.
    auto parsed = ParsePrefSetting(p, message);
    if (!parsed) return std::nullopt;
    o.prefs.push_back(*parsed);
  }
  return o;
}

}  // namespace jp
