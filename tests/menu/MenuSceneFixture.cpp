// The headless menu scene of the menu tests.
#include "tests/menu/MenuSceneFixture.h"

#include <stdexcept>

#include "game/menu/MainMenueManager.h"
#include "game/menu/UIManagerMainMenue.h"
#include "game/progress/PlayerPrefsManager.h"

namespace jp::test {

// Brings the menu to a known page and reads it back for the tests. Start must come first, since
// the other helpers look up the live controller. A failed ASSERT leaves just the helper it stands
// in, so Menu and Ui throw instead of handing out a null reference.
void MenuScene::Start() {
  ASSERT_TRUE(Load(1));
  ASSERT_TRUE(MainMenueManager::Instance);
  Step();
}

void MenuScene::Send(const std::string& command) { Menu().ButtonsClicked(command); }

void MenuScene::OpenCarousel() {
  // Without this flag "Play" would load the first level.
  store->SetInt(PlayerPrefsManager::kTutorialCompleted, 1);
  if (IsOn(kSettings)) {
    ASSERT_TRUE(Tap("BackFromSettings"));
  }
  ASSERT_TRUE(Tap("Play"));
  // Covers the two-second bar.
  StepSeconds(2.1f);
  ASSERT_TRUE(IsOn(kCarousel));
}

// The label can keep old text while hidden, hence the switch test.
std::string MenuScene::Toast() const { return IsOn(kToast) ? TextAt(kToast + "/Message") : std::string(); }

std::string MenuScene::SelectLabel() const { return TextAt(kCarousel + "/SelectButton/Label"); }

bool MenuScene::Bought(int id) const { return store->GetString(PlayerPrefsManager::CharacterBoughtKey(id), "") == "true"; }

MainMenueManager& MenuScene::Menu() const {
  MainMenueManager* menu = MainMenueManager::Instance.Get();
  if (!menu) throw std::runtime_error("no MainMenueManager: the menu scene is not loaded");
  return *menu;
}

UIManagerMainMenue& MenuScene::Ui() const {
  UIManagerMainMenue* ui = Menu().uIManagerMainMenue.Get();
  if (!ui) throw std::runtime_error("the MainMenueManager has no uIManagerMainMenue");
  return *ui;
}

}  // namespace jp::test
