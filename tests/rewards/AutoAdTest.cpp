// The break countdown: its clock, the alarm in the last ten seconds, the break
// and its restart, a break put off while a panel is open, and the countdown
// frozen without internet.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/device/Reachability.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rewards/AutoAdController.h"
#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

TEST(BreakClock, ShowsMinutesAndSecondsWithHalvesToEven) {
  struct Case {
    float seconds;
    const char* text;
  } cases[] = {{120, "2:00"}, {119.98f, "2:00"}, {61, "1:01"}, {59.5f, "1:00"}, {58.5f, "0:58"}, {9.2f, "0:09"}, {0, "0:00"}};
  for (const Case& c : cases) EXPECT_EQ(AutoAdController::Clock(c.seconds), c.text) << c.seconds;
}

// Builds the countdown's panel, labels, alarm and break card by hand around one controller with a
// 30 s period. The countdown itself waits for each test to call Reset.
class AutoAdTest : public ::testing::Test {
 protected:
  AutoAdTest() {
    t.world.SetService<Tweens>(&tweens);
    t.world.AddSystem(&tweens);
    t.world.SetService<Reachability>(&reachability);
    Object& panel = t.world.CreateObject("AutoAdPanel");
    panel.SetActive(false);
    clock = &t.world.CreateObject("TimerText", &panel).AddComponent<Text>();
    percent = &t.world.CreateObject("FillPercentageText", &panel).AddComponent<Text>();
    // Starts hidden so that a test can see Reset switch it on when IsShowPercentage is set.
    percent->GetObject().SetActive(false);
    bar = &t.world.CreateObject("AdFiller", &panel).AddComponent<Image>();
    bar->type = ImageType::Filled;
    alarm = &t.world.CreateObject("AlarmBG", &panel).AddComponent<Image>();
    for (const char* id : {"Fade", "ScaleUp"}) {
      TweenAnimation& a = alarm->GetObject().AddComponent<TweenAnimation>();
      a.kind = std::string(id) == "Fade" ? TweenAnimation::Kind::Fade : TweenAnimation::Kind::Scale;
      a.endValue = glm::vec4(0.2f);
      a.duration = 0.5f;
      // Loops without end: the alarm must still be playing long after one 0.5 s pass.
      a.loops = -1;
      a.id = id;
      a.autoplay = false;
    }
    dialog = &t.world.CreateObject("PausedPanel");
    dialog->SetActive(false);
    Object& o = t.world.CreateObject("AutoAd");
    // Kept inactive while the fields are filled in, so the controller's first run finds its period
    // and references set.
    o.SetActive(false);
    ad = &o.AddComponent<AutoAdController>();
    ad->AdSpawnTime = 30;
    ad->IsShowPercentage = true;
    ad->AutoAdPanel = &panel;
    ad->TimerText = clock;
    ad->FillPercentageText = percent;
    ad->AdFiller = bar;
    ad->AlarmBG = alarm;
    // Despite the name, an active panel in this list holds the break back.
    ad->IgnorePanels = {Ref<Object>(dialog)};
    card = &t.world.CreateObject("BreakCard");
    card->SetActive(false);
    line = &t.world.CreateObject("BreakText", card).AddComponent<Text>();
    ad->BreakCard = card;
    ad->BreakText = line;
    ad->BreakTexts = {"tip one", "tip two", "a line of the story"};
    o.SetActive(true);
    t.Step();  // first run: the period is 30 s
  }
  // The world is declared first and so outlives the tweens; they have to leave its systems here,
  // before they are destroyed.
  ~AutoAdTest() override {
    t.world.Quit();
    t.world.RemoveSystem(&tweens);
  }
  // Fade and ScaleUp are two components of one type on the same object, so the search walks all
  // components; one playing tween is enough.
  bool AlarmPlaying() const {
    for (std::size_t i = 0; i < alarm->GetObject().ComponentCount(); ++i)
      if (auto* a = dynamic_cast<TweenAnimation*>(alarm->GetObject().ComponentAt(i)); a && a->GetTween().IsPlaying())
        return true;
    return false;
  }
  // Counts over the whole log, so the result is the total since the test began, not since the last
  // call.
  int Breaks() const {
    int n = 0;
    for (const std::string& line : t.LogTexts()) n += line == "Show Interstitial AD";
    return n;
  }

  TestWorld t;
  Tweens tweens{t.world};
  // The probe below reads this on each call; empty counts as not reachable.
  std::optional<NetworkReachability> online = NetworkReachability::ReachableViaLocalAreaNetwork;
  Reachability reachability{[this] { return online.value_or(NetworkReachability::NotReachable); }};
  Text* clock = nullptr;
  Text* percent = nullptr;
  Image* bar = nullptr;
  Image* alarm = nullptr;
  Object* dialog = nullptr;
  Object* card = nullptr;
  Text* line = nullptr;
  AutoAdController* ad = nullptr;
};

TEST_F(AutoAdTest, CountsDownWithTheAlarmAtTheEndThenBreaksAndStartsAgain) {
  EXPECT_FALSE(ad->AutoAdPanel->ActiveSelf());  // nothing until the scene starts it
  ad->Reset();
  EXPECT_TRUE(ad->AutoAdPanel->ActiveSelf());
  EXPECT_TRUE(percent->GetObject().ActiveSelf());
  EXPECT_EQ(clock->text, "100 %");
  t.StepSeconds(10);
  EXPECT_EQ(clock->text, "0:20");
  EXPECT_EQ(percent->text, "67 %");
  EXPECT_NEAR(bar->fillAmount, 2.0f / 3, 0.01f);
  EXPECT_FALSE(AlarmPlaying());
  // 20.1 s have passed and 9.9 s are left, just inside the alarm's last ten seconds.
  t.StepSeconds(10.1f);
  EXPECT_TRUE(AlarmPlaying());
  EXPECT_EQ(Breaks(), 0);
  t.StepSeconds(10);
  EXPECT_EQ(Breaks(), 1);
  EXPECT_FALSE(AlarmPlaying());
  // The tweens move the alarm's colour and scale, so the break has to put both back for the next
  // round.
  EXPECT_EQ(alarm->color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(alarm->GetObject().LocalScale(), glm::vec3(1));
  ad->Continue();  // the break's card
  t.StepSeconds(1);
  EXPECT_EQ(clock->text, "0:29");
}

TEST_F(AutoAdTest, AnOpenPanelPutsTheBreakOffByTwentySecondsAtATime) {
  ad->Reset();
  dialog->SetActive(true);
  // The countdown reaches zero at 30 s with the panel open and is set to 20 instead of breaking;
  // the extra 0.2 s leaves about 19.8.
  t.StepSeconds(30.2f);
  EXPECT_EQ(Breaks(), 0);
  EXPECT_NEAR(ad->AdSpawnTime, 20, 0.3f);
  EXPECT_TRUE(AlarmPlaying());  // it stays started
  // Zero comes again at about 50 s, the panel is still open, and another 20 s are added. The break
  // follows at about 70 s, once the panel is closed.
  t.StepSeconds(20);
  EXPECT_EQ(Breaks(), 0);
  dialog->SetActive(false);
  t.StepSeconds(20);
  EXPECT_EQ(Breaks(), 1);
}

TEST_F(AutoAdTest, TheBreakIsACardThatHoldsTheGameUntilContinue) {
  ad->Reset();
  t.StepSeconds(30.2f);
  ASSERT_EQ(Breaks(), 1);
  EXPECT_TRUE(card->ActiveSelf());
  EXPECT_THAT(ad->BreakTexts, ::testing::Contains(line->text));
  EXPECT_EQ(t.world.time.TimeScale(), 0);
  // The countdown has already restarted at about 30 s, but the card holds the time scale at 0.
  const float left = ad->AdSpawnTime;
  t.StepSeconds(40);  // the player reads: nothing counts, no second break
  EXPECT_EQ(ad->AdSpawnTime, left);
  EXPECT_EQ(Breaks(), 1);

  ad->Continue();
  EXPECT_FALSE(card->ActiveSelf());
  EXPECT_EQ(t.world.time.TimeScale(), 1);
  t.StepSeconds(5);
  EXPECT_NEAR(ad->AdSpawnTime, left - 5, 0.1f);
  // Copied before the second break, which writes its own text into the same label.
  const std::string first = line->text;
  t.StepSeconds(25.2f);
  EXPECT_EQ(Breaks(), 2);
  EXPECT_NE(line->text, first) << "the same line twice in a row";
  ad->Continue();
  ad->Continue();  // a second press does not touch the game's speed
  EXPECT_EQ(t.world.time.TimeScale(), 1);
}

TEST_F(AutoAdTest, TheCardAndOtherPanelsPutTheNextBreakOff) {
  ad->Reset();
  t.StepSeconds(30.2f);
  ASSERT_TRUE(card->ActiveSelf());
  // Something sets the game going behind the card: the card still counts as a panel.
  t.world.time.SetTimeScale(1);
  // The restarted countdown runs out at about 60 s behind the open card and is put off by 20 s;
  // the dialog does the same at about 80 s, so the second break comes at about 100 s.
  t.StepSeconds(30.2f);
  EXPECT_EQ(Breaks(), 1);
  EXPECT_NEAR(ad->AdSpawnTime, 20, 0.3f);
  ad->Continue();
  dialog->SetActive(true);
  t.StepSeconds(20.2f);
  EXPECT_EQ(Breaks(), 1);
  EXPECT_FALSE(card->ActiveSelf());
  dialog->SetActive(false);
  t.StepSeconds(20.2f);
  EXPECT_EQ(Breaks(), 2);
}

TEST_F(AutoAdTest, WithoutInternetOrWhilePausedTheCountdownStandsStill) {
  ad->Reset();
  t.StepSeconds(5);
  const std::string shown = clock->text;
  online.reset();
  // Force overrides the probe until it is given nullopt, which hands the answer back to the probe.
  reachability.Force(NetworkReachability::NotReachable);
  t.StepSeconds(10);
  EXPECT_EQ(clock->text, shown);
  reachability.Force(std::nullopt);
  online = NetworkReachability::ReachableViaCarrierDataNetwork;
  t.world.time.SetTimeScale(0);
  t.StepSeconds(10);
  // 30 less the first 5 s: neither the ten seconds offline nor the ten paused were counted.
  EXPECT_NEAR(ad->AdSpawnTime, 25, 0.1f);
}

TEST_F(AutoAdTest, APeriodOfNothingWarnsInsteadOfCounting) {
  Object& o = t.world.CreateObject("Broken");
  AutoAdController& broken = o.AddComponent<AutoAdController>();
  // Set before the first step, because the controller takes its period on its first run. The
  // fixture's own controller is never reset here, so it cannot add a break.
  broken.AdSpawnTime = 0;
  t.Step();
  broken.Initialize();
  t.StepSeconds(1);
  EXPECT_THAT(t.LogTexts(), ::testing::Contains("AutoAdController on Broken: AdSpawnTime must be above 0"));
  EXPECT_EQ(Breaks(), 0);
}

}  // namespace
}  // namespace jp::test
