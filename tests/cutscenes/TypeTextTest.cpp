// The typewriter: what the label shows step by step, how long it takes, and how
// it behaves while paused and when its object is switched off and on again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/cutscenes/TypeText.h"
#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

using ::testing::ElementsAreArray;

class TypeTextTest : public ::testing::Test {
 protected:
  TypeTextTest() {
    Object& o = t.world.CreateObject("Story");
    label = &o.AddComponent<Text>();
    label->richText = true;
    typewriter = &o.AddComponent<TypeText>();
    typewriter->IsInitializeOnEnable = false;
    typewriter->delayTime = 0.1f;
    t.Step();
  }
  // Types `text` and returns every label text it showed, in order, with the
  // frame each first appeared on (counted from the start of the typing).
  std::vector<std::pair<std::string, int>> Type(const std::string& text, int frames = 120) {
    label->SetText(text);
    std::vector<std::pair<std::string, int>> shown;
    const auto start = t.world.time.FrameCount();
    typewriter->Initialize();
    for (int i = 0; i <= frames; ++i) {
      if (shown.empty() || shown.back().first != label->text)
        shown.emplace_back(label->text, static_cast<int>(t.world.time.FrameCount() - start));
      t.Step();
    }
    return shown;
  }
  static std::vector<std::string> Texts(const std::vector<std::pair<std::string, int>>& shown) {
    std::vector<std::string> texts;
    for (const auto& s : shown) texts.push_back(s.first);
    return texts;
  }

  TestWorld t;
  Text* label = nullptr;
  TypeText* typewriter = nullptr;
};

TEST_F(TypeTextTest, ShowsOneVisibleCharacterAStepAndKeepsEachTagPairWhole) {
  struct Case {
    const char* text;
    std::vector<std::string> steps;
  } cases[] = {
      {"Up <b>now</b>!",
       {"U", "Up", "Up ", "Up <b>n</b>", "Up <b>n</b><b>o</b>", "Up <b>n</b><b>o</b><b>w</b>",
        "Up <b>n</b><b>o</b><b>w</b>!"}},
      {"a b", {"a", "a ", "a b"}},
      // An opening tag that nothing closes: every later character carries it alone.
      {"<i>ab", {"<i>a", "<i>a<i>b"}},
      {"<color=#FFAA00>hi</color> ok",
       {"<color=#FFAA00>h</color>", "<color=#FFAA00>h</color><color=#FFAA00>i</color>",
        "<color=#FFAA00>h</color><color=#FFAA00>i</color> ", "<color=#FFAA00>h</color><color=#FFAA00>i</color> o",
        "<color=#FFAA00>h</color><color=#FFAA00>i</color> ok"}},
      // A "<" that no ">" follows is shown as it is rather than read past the end.
      {"a<b", {"a", "a<", "a<b"}},
      // A character of several bytes is typed as one.
      {"\xC3\xA9t\xC3\xA9", {"\xC3\xA9", "\xC3\xA9t", "\xC3\xA9t\xC3\xA9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto shown = Type(c.text);
    // The first character shows in the frame the typing starts, so "" never lasts a frame.
    ASSERT_FALSE(shown.empty());
    EXPECT_THAT(Texts(shown), ElementsAreArray(c.steps));
  }
}

TEST_F(TypeTextTest, EmptyTextAndTagsAloneTakeNoTime) {
  for (const char* text : {"", "<b></b>"}) {
    SCOPED_TRACE(text);
    auto shown = Type(text, 3);
    EXPECT_THAT(Texts(shown), ElementsAreArray({std::string("")}));
  }
  // Nothing left waiting from those: the next line starts clean.
  EXPECT_THAT(Texts(Type("ok")), ElementsAreArray({"o", "ok"}));
}

TEST_F(TypeTextTest, EachFurtherCharacterFollowsTheDelay) {
  auto shown = Type("abcd");
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].second, 0);
  // 0.1 s at 60 frames a second: six frames apart (a wait ends on the first frame past it).
  for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_NEAR(shown[i].second - shown[i - 1].second, 6, 1) << i;
}

TEST_F(TypeTextTest, RealTimeTypingGoesOnWhilePausedAndGameTimeTypingWaits) {
  t.world.time.SetTimeScale(0);
  EXPECT_THAT(Texts(Type("abc", 60)), ElementsAreArray({"a", "ab", "abc"}));
  typewriter->ignoreTimeScale = false;
  EXPECT_THAT(Texts(Type("abc", 60)), ElementsAreArray({"a"}));
  t.world.time.SetTimeScale(1);
  t.StepSeconds(0.5f);
  EXPECT_EQ(label->text, "abc");
}

TEST_F(TypeTextTest, SwitchingOffKeepsWhatWasTypedAndSwitchingOnRetypesIt) {
  typewriter->IsInitializeOnEnable = true;
  Type("abcdef", 14);  // a, b, c shown
  EXPECT_EQ(label->text, "abc");
  typewriter->GetObject().SetActive(false);
  t.StepSeconds(1);
  EXPECT_EQ(label->text, "abc");
  typewriter->GetObject().SetActive(true);
  EXPECT_EQ(label->text, "a");  // retyped from its start at once
  t.StepSeconds(1);
  EXPECT_EQ(label->text, "abc");
}

TEST_F(TypeTextTest, ASwitchedOffLabelIsClearedAndTypesNothing) {
  label->SetText("story");
  typewriter->GetObject().SetActive(false);
  typewriter->Initialize();
  EXPECT_EQ(label->text, "");
  typewriter->GetObject().SetActive(true);  // IsInitializeOnEnable is off here
  t.StepSeconds(1);
  EXPECT_EQ(label->text, "");
}

}  // namespace
}  // namespace jp::test
