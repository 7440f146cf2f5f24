// The text size setting: applied to the UI and marked on the panel, stored in
// the settings file so that the next start of the game uses it, and a bad
// value never reaching the labels.
#include <gtest/gtest.h>

#include "engine/ui/UiSystem.h"
#include "game/progress/PlayerPrefsManager.h"
#include "game/progress/TextSizeSetting.h"
#include "tests/store/StoreTestSupport.h"
#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

// One run of the game: a world with the UI service and a settings panel's three marks.
struct GameRun {
  GameRun() {
    t.world.SetService<UiSystem>(&ui);
    Object& o = t.world.CreateObject("TextSize");
    o.SetActive(false);
    setting = &o.AddComponent<TextSizeSetting>();
    for (const char* name : {"Small", "Normal", "Large"}) {
      marks.push_back(&t.world.CreateObject(name));
      setting->Marks.emplace_back(marks.back());
    }
    o.SetActive(true);
    t.Step();
  }
  std::vector<bool> Marked() const {
    std::vector<bool> on;
    for (Object* m : marks) on.push_back(m->ActiveSelf());
    return on;
  }
  TestWorld t;
  UiSystem ui;
  TextSizeSetting* setting = nullptr;
  std::vector<Object*> marks;
};

class TextSizeTest : public StoreDirTest {
 protected:
  void SetUp() override {
    StoreDirTest::SetUp();
    store = Open();
    PlayerPrefsManager::UseStore(store.get());
  }
  void TearDown() override {
    PlayerPrefsManager::UseStore(nullptr);
    store.reset();
    StoreDirTest::TearDown();
  }
  void Restart() {
    PlayerPrefsManager::UseStore(nullptr);
    store = Open();
    PlayerPrefsManager::UseStore(store.get());
  }
  std::unique_ptr<SettingsStore> store;
};

TEST_F(TextSizeTest, APickedSizeScalesTheUiAtOnceAndIsStillInForceAfterARestart) {
  {
    GameRun first;
    EXPECT_EQ(first.ui.TextScale(), 1);  // a fresh store: the size the game was drawn for
    EXPECT_EQ(first.Marked(), (std::vector<bool>{false, true, false}));
    first.setting->SetTextSize(TextSizeSetting::kLarge);
    EXPECT_EQ(first.ui.TextScale(), TextSizeSetting::Scale(TextSizeSetting::kLarge));
    EXPECT_GT(first.ui.TextScale(), 1);
    EXPECT_EQ(first.Marked(), (std::vector<bool>{false, false, true}));
    first.setting->SetTextSize(7);  // no such size: nothing changes
    EXPECT_EQ(first.ui.TextScale(), TextSizeSetting::Scale(TextSizeSetting::kLarge));
  }
  Restart();
  GameRun second;
  EXPECT_EQ(second.ui.TextScale(), TextSizeSetting::Scale(TextSizeSetting::kLarge));
  EXPECT_EQ(second.Marked(), (std::vector<bool>{false, false, true}));
  second.setting->SetTextSize(TextSizeSetting::kSmall);
  EXPECT_LT(second.ui.TextScale(), 1);
}

TEST_F(TextSizeTest, AStoredValueOutOfRangeReadsAsNormal) {
  store->SetInt(PlayerPrefsManager::kTextSize, 9);
  GameRun run;
  EXPECT_EQ(run.ui.TextScale(), 1);
  EXPECT_EQ(run.Marked(), (std::vector<bool>{false, true, false}));
}

}  // namespace
}  // namespace jp::test
