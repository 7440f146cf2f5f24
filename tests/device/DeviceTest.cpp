// Device services: links, vibration, reachability, clocks and focus.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>

#include "engine/device/AppFocus.h"
#include "engine/device/Clock.h"
#include "engine/device/Reachability.h"
#include "engine/device/UrlOpener.h"
#include "engine/device/Vibration.h"
#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// One flag states two expectations for a link: what Open returns, and whether UrlRefusal gives an
// empty reason.
struct UrlCase {
  const char* url;
  bool opens;
};

// Schemes compare without case, as URL schemes do, so "MARKET://" and "HTTP://" open.
const UrlCase kUrlCases[] = {
    {"https://play.example.com/store/apps/details?id=com.example.pride", true},
    {"http://example.com", true},
    {"HTTP://EXAMPLE.COM/PRIVACY", true},
    {"Https://example.com/privacy#top", true},
    {"market://details?id=com.example.pride", true},
    {"MARKET://dev?id=123", true},
    {"javascript:alert(1)", false},
    {"JavaScript://example.com/%0Aalert(1)", false},
    {"file:///etc/passwd", false},
    {"intent://scan/#Intent;scheme=zxing;end", false},
    {"tel:+123456", false},
    {"ftp://example.com", false},
    {"httpx://example.com", false},
    {"", false},
    {"example.com/privacy", false},
    {"/home/player/.bashrc", false},
    {"https:example.com", false},
    {"https://", false},
    {"https:///path", false},
    {"https://exa mple.com", false},
    {" https://example.com", false},
    {"https://example.com/\n--help", false},
    {"market:details?id=x", false},
};

// All rows share one opener and one log, so results pile up from row to row and each row measures
// only what it added.
TEST(UrlOpenerTest, OpensOnlyWebAndStoreLinks) {
  TestWorld t;
  UrlOpener opener(t.world.log);
  std::vector<std::string> expected;
  for (const UrlCase& c : kUrlCases) {
    SCOPED_TRACE(c.url);
    // Taken before the calls below, so the later counts also show that neither Open nor UrlRefusal
    // writes an extra line.
    const std::size_t warnings = t.world.log.Lines().size();
    EXPECT_EQ(opener.Open(c.url), c.opens);
    EXPECT_EQ(UrlRefusal(c.url).empty(), c.opens);
    if (c.opens) {
      expected.push_back(c.url);
      EXPECT_EQ(t.world.log.Lines().size(), warnings);
    } else {
      // An assertion that stops the test, because the next two checks call back(), which needs at
      // least one line in the log.
      ASSERT_EQ(t.world.log.Lines().size(), warnings + 1);
      EXPECT_EQ(t.world.log.Lines().back().level, LogLevel::Warning);
      EXPECT_THAT(t.world.log.Lines().back().text, HasSubstr("link: not opening"));
    }
  }
  EXPECT_EQ(opener.Opened(), expected);
}

TEST(UrlOpenerTest, RefusalNamesTheLinkWithoutItsControlCharacters) {
  TestWorld t;
  UrlOpener opener(t.world.log);
  // The hex escape ends at "[", which is no hex digit, so it is the single character 0x1b, logged
  // as one "?". This link breaks the scheme rule as well, yet the reason given is the control
  // character.
  opener.Open("javascript:alert(1)\x1b[2J");
  EXPECT_EQ(t.LogTexts().back(),
            "link: not opening \"javascript:alert(1)?[2J\": the link holds a space or a control character");
  // Without spaces or control characters, the link gets the scheme reason instead.
  opener.Open("file:///etc/passwd");
  EXPECT_EQ(t.LogTexts().back(), "link: not opening \"file:///etc/passwd\": only http, https and market links are opened");
}

// Refuses every link but keeps it, so a test can see both what reached the backend and how the
// opener reports the failure.
class FailingBackend : public LinkBackend {
 public:
  bool OpenUrl(const std::string& url, std::string& error) override {
    asked.push_back(url);
    error = "no browser";
    return false;
  }
  std::vector<std::string> asked;
};

TEST(UrlOpenerTest, BackendGetsTheLinkAsItIsAndItsFailureIsLogged) {
  TestWorld t;
  UrlOpener opener(t.world.log);
  FailingBackend backend;
  // The opener gets only an address; the test owns the backend, which has to live through the Open
  // call.
  opener.SetBackend(&backend);
  EXPECT_FALSE(opener.Open("https://example.com/a?b=c&d=e"));
  EXPECT_THAT(backend.asked, ElementsAre("https://example.com/a?b=c&d=e"));
  EXPECT_THAT(t.LogTexts(), ElementsAre("link: could not open \"https://example.com/a?b=c&d=e\": no browser"));
  // A link that passes the scheme check but fails in the backend is not listed as opened.
  EXPECT_TRUE(opener.Opened().empty());
}

class CountingMotor : public VibrationMotor {
 public:
  bool Rumble(int ms) override {
    buzzes.push_back(ms);
    return true;
  }
  std::vector<int> buzzes;
};

// Five requests leave three entries: 45, 45 and the capped 60000. The 0 and -5 are dropped.
TEST(VibrationTest, HeadlessRequestsAreRecordedWithTheirTime) {
  TestWorld t;
  Vibration vibration(t.world.time, t.world.log);
  vibration.Vibrate(45);
  t.Step(30);
  vibration.Vibrate(45);
  vibration.Vibrate(0);
  vibration.Vibrate(-5);
  // Too long a request is shortened to the maximum, not refused, and adds no warning.
  vibration.Vibrate(60000);
  ASSERT_EQ(vibration.History().size(), 3u);
  EXPECT_EQ(vibration.History()[0].milliseconds, 45);
  EXPECT_DOUBLE_EQ(vibration.History()[0].realTime, 0.0);
  EXPECT_NEAR(vibration.History()[1].realTime, 30 * TestWorld::kDelta, 1e-6);
  EXPECT_EQ(vibration.History()[2].milliseconds, Vibration::kMaxMilliseconds);
  // Two bad requests, one warning: a scene that asks every frame does not flood the log.
  EXPECT_THAT(t.LogTexts(), ElementsAre("vibration: asked to vibrate for 0 ms; only a positive duration vibrates"));
}

// With a motor set, the request goes to it and the history stays empty.
TEST(VibrationTest, AMotorBuzzesInsteadOfRecording) {
  TestWorld t;
  Vibration vibration(t.world.time, t.world.log);
  CountingMotor motor;
  vibration.SetMotor(&motor);
  vibration.Vibrate(45);
  EXPECT_THAT(motor.buzzes, ElementsAre(45));
  EXPECT_TRUE(vibration.History().empty());
}

TEST(ReachabilityTest, ProbesAtMostEveryRefreshAndForcingWins) {
  int probes = 0;
  NetworkReachability state = NetworkReachability::ReachableViaLocalAreaNetwork;
  double now = 100;
  // Both lambdas capture by reference, so the test can change the network state and the time after
  // construction, and count the probes.
  Reachability reach([&] { ++probes; return state; }, [&] { return now; });
  EXPECT_TRUE(reach.IsReachable());
  state = NetworkReachability::NotReachable;
  now += Reachability::kRefreshSeconds * 0.9;
  EXPECT_TRUE(reach.IsReachable());  // cached
  EXPECT_EQ(probes, 1);
  // The first answer is now 0.9 + 0.2 = 1.1 refresh intervals old, so it has expired and a second
  // probe runs.
  now += Reachability::kRefreshSeconds * 0.2;
  EXPECT_FALSE(reach.IsReachable());
  EXPECT_EQ(probes, 2);
  state = NetworkReachability::ReachableViaCarrierDataNetwork;
  reach.Force(NetworkReachability::NotReachable);  // --offline
  now += 10;
  EXPECT_FALSE(reach.IsReachable());
  EXPECT_EQ(probes, 2);
  // Lifts the forced answer. The carrier state was set before forcing and no probe has seen it
  // yet, so Current can return it only by probing anew.
  reach.Force(std::nullopt);
  EXPECT_EQ(reach.Current(), NetworkReachability::ReachableViaCarrierDataNetwork);
}

// Worked through: 1704067200 s is 17040672000000000 ticks; added to the Unix epoch's
// 621355968000000000 it gives 638396640000000000.
TEST(ClockTest, TicksCountFromYearOneInHundredNanoseconds) {
  // 2024-01-01 00:00:00 UTC.
  EXPECT_EQ(Clock::FromUnixSeconds(1704067200), 638396640000000000);
  EXPECT_DOUBLE_EQ(Clock::ToUnixSeconds(Clock::kUnixEpochTicks), 0.0);
  const Clock clock;
  // The tolerance covers the whole-second resolution of std::time and the moment between the two
  // readings.
  EXPECT_NEAR(Clock::ToUnixSeconds(clock.UtcNowTicks()), static_cast<double>(std::time(nullptr)), 2.0);
  // A real zone is within a day of UTC, in whole minutes.
  EXPECT_LT(std::abs(clock.LocalOffsetTicks()), 24 * 60 * Clock::kTicksPerMinute);
  EXPECT_EQ(clock.LocalOffsetTicks() % Clock::kTicksPerMinute, 0);
}

TEST(ClockTest, FrozenClockMovesOnlyByHandBothWays) {
  Clock clock;
  const std::int64_t start = Clock::FromUnixSeconds(1704067200);
  // The second argument is the local offset from UTC in ticks, here two hours, so the result does
  // not depend on the machine's zone.
  clock.Freeze(start, 2 * 60 * Clock::kTicksPerMinute);
  EXPECT_EQ(clock.UtcNowTicks(), start);
  EXPECT_EQ(clock.LocalNowTicks(), start + 2 * 60 * Clock::kTicksPerMinute);
  // Advance takes seconds: 180 * 60 = 10800 s, which is 180 minutes of ticks.
  clock.Advance(180 * 60);
  EXPECT_EQ(clock.UtcNowTicks(), start + 180 * Clock::kTicksPerMinute);
  clock.Advance(-0.5);  // a clock set back
  EXPECT_EQ(clock.UtcNowTicks(), start + 180 * Clock::kTicksPerMinute - Clock::kTicksPerSecond / 2);
  clock.Unfreeze();
  clock.Advance(1e9);  // ignored while running
  // Had the running clock taken the 1e9 seconds, it would be over 31 years ahead here.
  EXPECT_NEAR(Clock::ToUnixSeconds(clock.UtcNowTicks()), static_cast<double>(std::time(nullptr)), 2.0);
}

TEST(AppFocusTest, ListenersHearChangesOnlyAndMayUnsubscribeWhileNotified) {
  AppFocus focus;
  std::vector<std::string> heard;
  // Declared before the first listener, which captures it by reference and reads the id only when
  // notified, after the second Subscribe has filled it in.
  int second = 0;
  focus.Subscribe([&](bool on) {
    heard.push_back(std::string("a:") + (on ? "front" : "back"));
    // Runs at both changes, so the second time it removes an id that is already gone, which must
    // do no harm.
    focus.Unsubscribe(second);  // removing a later listener mid-notification
  });
  second = focus.Subscribe([&](bool) { heard.push_back("b"); });
  focus.Subscribe([&](bool on) {
    heard.push_back(std::string("c:") + (on ? "front" : "back"));
    // A listener added during a notification is not called in that round; it first hears the next
    // change. Only going to the back adds one, so "late" appears once.
    if (!on) focus.Subscribe([&](bool) { heard.push_back("late"); });
  });
  focus.SetForeground(true);  // no change: nobody hears
  focus.SetForeground(false);
  focus.SetForeground(false);
  focus.SetForeground(true);
  // Two changes are heard, as the repeated false is none. "b" is missing because the first
  // listener removes it before its turn.
  EXPECT_THAT(heard, ElementsAre("a:back", "c:back", "a:front", "c:front", "late"));
  EXPECT_TRUE(focus.InForeground());
}

}  // namespace
}  // namespace jp::test
