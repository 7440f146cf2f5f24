// The main menu's controller.
#include "game/menu/MainMenueManager.h"

#include <algorithm>
#include <string_view>

#include "engine/animal/AnimalController.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/World.h"
#include "engine/device/Vibration.h"
#include "engine/input/Input.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/menu/UIManagerMainMenue.h"
#include "game/play/GameManager.h"
#include "game/play/PromptToast.h"
#include "game/play/SharedCommands.h"
#include "game/play/Switch.h"
#include "game/progress/NumberText.h"
#include "game/progress/PlayerPrefsManager.h"
#include "game/startup/LoadingController.h"

namespace jp {

// Set by OnCreate, so the latest menu created is the one found here. It is a Ref, so test it
// before use.
Ref<MainMenueManager> MainMenueManager::Instance;

namespace {

constexpr int kGameplayScene = 2;
constexpr float kLevelLoadWait = 3;   // real seconds of "0%" before the gameplay scene loads
constexpr float kPlayBarSeconds = 2;  // the bar between the main page and the carousel
constexpr float kModelGrowSeconds = 0.4f;
constexpr float kModelYaw = 30;  // degrees: every animal turns this way as it appears
// The marked face grows to this scale in AssignAllAnimalFaces and CurrentCharacter; the other
// faces rest at 1.0.
constexpr float kFaceScale = 1.2f;
constexpr int kRewardCoins = 100;
constexpr int kClickVibrationMs = 45;

// The menu toast drops to 150 and always stays 2 s; it keeps its old text until the new one shows.
PromptStyle MenuPromptStyle() {
  PromptStyle style;
  style.shownHeight = 150;
  style.blankAtStart = false;
  style.fixedStay = true;
  style.stayTime = 2;
  return style;
}

}  // namespace

// Instance is set before Initialize, so it already names this menu while the pages are being
// filled.
void MainMenueManager::OnCreate() {
  Instance = this;
  Initialize();
}

// --- start-up ---

const Character* MainMenueManager::DisplayedCharacter() const {
  // The index must lie inside the list and the entry must be filled: with 4 characters 0 to 3 can
  // pass, while -1 and 4 give null. Callers must test for null, since an empty list also ends
  // here.
  if (CharacterIndex < 0 || CharacterIndex >= static_cast<int>(AllCharactersInfo.size()) ||
      !AllCharactersInfo[CharacterIndex]) {
    GetLog().WarningOnce("menu-character", "object " + GetObject().Path() + ", field AllCharactersInfo: no character " +
                                               std::to_string(CharacterIndex));
    return nullptr;
  }
  return AllCharactersInfo[CharacterIndex].get();
}

// Fills the three feature bars and the name. A bar that is not assigned is skipped without a word,
// while the name label goes through Require.
void MainMenueManager::ShowCharacterInfo(const Character& character) {
  UIManagerMainMenue* ui = Require(uIManagerMainMenue, *this, "uIManagerMainMenue");
  if (!ui) return;
  const std::pair<const Ref<Slider>*, float> features[] = {
      {&ui->Feature1, character.Feature1}, {&ui->Feature2, character.Feature2}, {&ui->Feature3, character.Feature3}};
  for (const auto& [slider, value] : features)
    if (Slider* s = slider->Get()) s->SetValue(value);
  if (Text* name = Require(ui->CharacterNameText, *ui, "CharacterNameText")) name->SetText(character.CharacterName);
}

// Puts the animal on the stage and lets it grow in. It does not remove the one standing there, so
// MoveCarouselTo destroys the old model before it gets here through RefreshCarousel.
void MainMenueManager::SpawnDisplayedModel(const Character& character) {
  if (!character.CharacterPrefab) {
    GetLog().WarningOnce("menu-prefab:" + character.CharacterName,
                         "character " + character.CharacterName + " has no CharacterPrefab to show");
    return;
  }
  World& world = GetWorld();
  Object* model = world.Instantiate(*character.CharacterPrefab);
  if (!model) return;
  // ActiveCharacter may stay empty for a prefab without an AnimalController. displayedModel_ holds
  // the object itself, so the model can still be removed at the next move of the carousel.
  ActiveCharacter = model->GetComponent<AnimalController>();
  if (!ActiveCharacter) GetLog().Warning("the menu model " + model->name + " carries no AnimalController");
  displayedModel_ = model;
  // The model starts at no size, so that the tween below can grow it to 1.
  model->SetLocalScale(glm::vec3(0));
  if (Tweens* tweens = world.GetService<Tweens>()) {
    // The callback holds a Ref and not the bare pointer, because a quick step of the carousel can
    // destroy the model before the tween calls back.
    Ref<Object> grown(model);
    tweens->Scale(*model, 1.0f, kModelGrowSeconds).OnStart([grown] {
      if (Object* m = grown.Get()) m->SetEulerAngles({0, kModelYaw, 0});
    });
  } else {
    // With no tween service nothing would ever grow the model from 0, so it gets its full size at
    // once.
    model->SetLocalScale(glm::vec3(1));
  }
}

// Switches the price and Buy button against the Next button: exactly one side is on, so the way on
// is offered only for an animal already owned. Initialize passes false for `withPriceBG` and
// leaves the price background as the scene has it; the carousel and a purchase pass true.
void MainMenueManager::ShowBoughtState(bool bought, bool withPriceBG) {
  UIManagerMainMenue* ui = Require(uIManagerMainMenue, *this, "uIManagerMainMenue");
  if (!ui) return;
  if (Text* price = Require(ui->CharacterPriceText, *ui, "CharacterPriceText")) price->GetObject().SetActive(!bought);
  if (withPriceBG) SetActive(ui->CharacterPriceBG, !bought, *ui, "CharacterPriceBG");
  SetActive(ui->NextCharacterSelectionButton, bought, *ui, "NextCharacterSelectionButton");
  SetActive(ui->BuyCharacterButton, !bought, *ui, "BuyCharacterButton");
}

// The text is both shown and compared: only the exact word "SELECTED" turns the mark on, and any
// other text turns it off. The button's children are found by position, 1 for the holder of the
// label and 2 for the mark, so reordering them in the scene breaks this.
void MainMenueManager::SetSelectLabel(const char* text) {
  UIManagerMainMenue* ui = Require(uIManagerMainMenue, *this, "uIManagerMainMenue");
  Object* button = ui ? Require(ui->SelectButton, *ui, "SelectButton") : nullptr;
  Object* holder = button ? button->Child(1) : nullptr;
  Text* label = holder ? holder->GetComponent<Text>() : nullptr;
  // A missing button has already been through Require, so only a label missing inside an existing
  // button is reported here.
  if (!label) {
    if (button) MissingReference(*ui, "SelectButton (its second child's text label)");
    return;
  }
  label->SetText(text);
  // The chosen animal's mark (third child) tells the two states apart by shape too.
  if (Object* chosen = button->Child(2)) chosen->SetActive(std::string_view(text) == "SELECTED");
}

// Follows the store while the menu is switched on, so that cash changed elsewhere shows up too.
// The callback captures the bare `this`, which is why OnSwitchOff has to unsubscribe with the
// token kept here.
void MainMenueManager::OnSwitchOn() {
  cashStore_ = PlayerPrefsManager::Store();
  if (cashStore_)
    cashToken_ = cashStore_->Subscribe([this](std::string_view key) {
      // The store reports changes by key; all but the total cash are ignored.
      if (key == PlayerPrefsManager::kTotalCash) ShowCash();
    });
}

void MainMenueManager::OnSwitchOff() {
  // Only the store it listens to, and only while that is still the game's store.
  if (cashStore_ && cashStore_ == PlayerPrefsManager::Store()) cashStore_->Unsubscribe(cashToken_);
  // Clearing both makes a second switch-off harmless and leaves no pointer to a store that may be
  // replaced.
  cashStore_ = nullptr;
  cashToken_ = 0;
}

// Turns the device's back action into the command of the page in front. The order of the tests is
// the order of closing: the panels that open over a page come before the pages, so with the
// not-enough-cash panel open over the carousel the first press closes the panel and the next
// leaves the carousel. Going through ButtonsClicked gives a press the same feedback and effect as
// the button on screen.
void MainMenueManager::OnFrame() {
  const Input* input = GetWorld().GetService<Input>();
  UIManagerMainMenue* ui = uIManagerMainMenue.Get();
  if (!input || !ui || !input->GetActionDown("Back")) return;
  const auto isOn = [](const Ref<Object>& o) { return o && o->ActiveInHierarchy(); };
  // A back button the tutorial has locked keeps its page.
  const auto unlocked = [](const Ref<Object>& back) {
    // A page with no back button, or one whose object has no Button, counts as unlocked, so a gap
    // in the scene does not trap the player on the page.
    const Object* o = back.Get();
    const Button* button = o ? o->GetComponent<Button>() : nullptr;
    return !button || button->Enabled();
  };
  const MenuTutorial* tutorial = tutorialMainMenu.Get();
  if (isOn(ui->LoadingPanel)) return;  // a level or the carousel is on its way
  if (isOn(ui->SettingsPanel)) ButtonsClicked("BackFromSettings");
  else if (isOn(ui->NotEnoughPanel)) ButtonsClicked("BackFromNotEnoughPanel");
  else if (isOn(ui->RateUsPanel)) ButtonsClicked("CloseRateUsPanel");
  else if (isOn(ui->LevelManagerPanel) && (!tutorial || unlocked(tutorial->LevelPageBack())))
    ButtonsClicked("BackFromLevelManager");
  else if (isOn(ui->CharacterSelectionPanel) && (!tutorial || unlocked(tutorial->CharacterPageBack())))
    ButtonsClicked("BackFromCharacterSelection");
}

// Reads the stored total anew each time and keeps no copy, so it may be called after any change,
// including a purchase that was not stored.
void MainMenueManager::ShowCash() {
  UIManagerMainMenue* ui = Require(uIManagerMainMenue, *this, "uIManagerMainMenue");
  if (!ui) return;
  if (Text* cash = Require(ui->TotalCashText, *ui, "TotalCashText")) cash->SetText(NumberText(PlayerPrefsManager::totalCash()));
}

// Fills the whole menu once. The order matters: CharacterIndex must be settled before the
// character's texts, model and bought state are shown, and before AssignAllAnimalFaces marks a
// face by it. AssignLevels and AssignAllAnimalFaces append to their lists, so a second run would
// enter each button and face twice.
void MainMenueManager::Initialize() {
  World& world = GetWorld();
  world.time.SetTimeScale(1);
  if (Vibration* vib = world.GetService<Vibration>()) vib->Init();
  UIManagerMainMenue* ui = Require(uIManagerMainMenue, *this, "uIManagerMainMenue");
  // Without characters there is nothing to show on the stage; the rest of the menu still works.
  if (!AllCharactersInfo.empty() && AllCharactersInfo[0]) {
    // The first animal is marked as bought at every start, so a new player always owns one to play
    // with.
    PlayerPrefsManager::BuyCharacter(true, AllCharactersInfo[0]->ID);
    const int last = static_cast<int>(AllCharactersInfo.size()) - 1;
    // The saved index may not fit the present list: with 4 characters a saved 7 shows number 3,
    // and a negative one shows number 0.
    CharacterIndex = std::clamp(PlayerPrefsManager::SelectedCharacterIndex, 0, last);
    if (CharacterIndex == 0 && ui) SetActive(ui->PreviousCharacterButton, false, *ui, "PreviousCharacterButton");
    SetSelectLabel("SELECTED");
    if (const Character* character = DisplayedCharacter()) {
      ShowCharacterInfo(*character);
      // The price is written even for an owned animal; ShowBoughtState below then hides the label.
      if (ui)
        if (Text* price = Require(ui->CharacterPriceText, *ui, "CharacterPriceText"))
          price->SetText(std::to_string(character->CharacterPrice));
      SpawnDisplayedModel(*character);
      ShowBoughtState(PlayerPrefsManager::CharacterBoughtStatus(character->ID), false);
    }
  } else {
    MissingReference(*this, "AllCharactersInfo");
  }
  ShowCash();
  AssignLevels();
  if (AudioPlayer* audio = world.GetService<AudioPlayer>()) audio->PlayMusic("Music");
  // The settings open by themselves just once: a key never stored reads as 1, and the 0 written
  // here keeps the panel closed at later starts.
  if (SettingsStore* store = PlayerPrefsManager::Store();
      store && store->GetInt(PlayerPrefsManager::kIsShowSettingsPanel, 1) == 1) {
    if (ui) SetActive(ui->SettingsPanel, true, *ui, "SettingsPanel");
    store->SetInt(PlayerPrefsManager::kIsShowSettingsPanel, 0);
  }
  AssignAllAnimalFaces();
  if (!gameSettings) {
    MissingReference(*this, "gameSettings");
  } else if (!gameSettings->IsShowCharacterSelectionBottomFaces && ui) {
    SetActive(ui->CharacterSelectionBottomFaces, false, *ui, "CharacterSelectionBottomFaces");
  }
}

// --- commands ---

void MainMenueManager::Show(const Ref<Object>& target, bool on, std::string_view field) {
  // The UI reference is used here without a test. ButtonsClicked tests it before it runs a
  // command, and other callers must do the same.
  SetActive(target, on, *uIManagerMainMenue, field);
}

const CommandTable<MainMenueManager>& MainMenueManager::Commands() {
  using M = MainMenueManager;
  // Built at the first call and then shared by all menus. The entries therefore capture nothing
  // and get the menu to act on as their argument.
  static const CommandTable<MainMenueManager> table{
      SharedCommands<MainMenueManager, &MainMenueManager::uIManagerMainMenue>(),
      {
          {"Play", [](M& m) { m.Play(*m.uIManagerMainMenue); }},
          {"BackFromCharacterSelection",
           [](M& m) {
             m.Show(m.uIManagerMainMenue->MainMenuePanel, true, "MainMenuePanel");
             m.Show(m.uIManagerMainMenue->CharacterSelectionPanel, false, "CharacterSelectionPanel");
           }},
          {"Settings", [](M& m) { m.Show(m.uIManagerMainMenue->SettingsPanel, true, "SettingsPanel"); }},
          {"BackFromSettings", [](M& m) { m.Show(m.uIManagerMainMenue->SettingsPanel, false, "SettingsPanel"); }},
          {"NextOfCharacterSelection", [](M& m) { m.LeaveCharacterSelection(*m.uIManagerMainMenue); }},
          {"BackFromLevelManager",
           [](M& m) {
             m.Show(m.uIManagerMainMenue->LevelManagerPanel, false, "LevelManagerPanel");
             m.Show(m.uIManagerMainMenue->CharacterSelectionPanel, true, "CharacterSelectionPanel");
           }},
          {"NextCharacter", [](M& m) { m.StepCarousel(1); }},
          {"PreviousCharacter", [](M& m) { m.StepCarousel(-1); }},
          {"BuyCharacter", [](M& m) { m.BuyDisplayedCharacter(); }},
          {"SelectCharacter", [](M& m) { m.SelectDisplayedCharacter(); }},
          {"RewardCoins",
           [](M& m) {
             m.Show(m.uIManagerMainMenue->NotEnoughPanel, false, "NotEnoughPanel");
             m.GiveRewards("RewardCoins");
           }},
          {"BackFromNotEnoughPanel", [](M& m) { m.Show(m.uIManagerMainMenue->NotEnoughPanel, false, "NotEnoughPanel"); }},
      }};
  return table;
}

// The entry point for buttons and for OnFrame. The feedback comes first, so a click is felt even
// when the UI reference is missing or the text names no command. The single test here covers all
// commands in the table.
void MainMenueManager::ButtonsClicked(const std::string& argu) {
  GameManager::ClickFeedback(GetWorld());
  if (!Require(uIManagerMainMenue, *this, "uIManagerMainMenue")) return;
  // Any other text gets the click feedback only.
  if (const auto* command = Commands().Find(argu)) command->run(*this);
}

// Takes one of two ways. Until the tutorial is done it skips the carousel and the level page and
// loads level 0; after that it shows the loading bar for 2 s and then opens the carousel.
void MainMenueManager::Play(UIManagerMainMenue& ui) {
  MenuTutorial* tutorial = Require(tutorialMainMenu, *this, "tutorialMainMenu");
  if (!tutorial) return;
  if (!tutorial->IsGameTutorialCompleted()) {
    // A new player goes straight into the first level with the first animal.
    PlayerPrefsManager::SelectedCharacterIndex = 0;
    LevelClicked(0);
    return;
  }
  // The loading page goes on before the main page goes off, so the screen is not left empty
  // between them. If it cannot be shown, the main page stays.
  if (!SetActive(ui.LoadingPanel, true, ui, "LoadingPanel")) return;
  SetActive(ui.MainMenuePanel, false, ui, "MainMenuePanel");
  LoadingController* loading = Require(loadingController, *this, "loadingController");
  if (!loading) return;
  // The bar runs on after this call returns, so its callback holds a Ref and gives up if the menu
  // or its UI has gone by then.
  Ref<MainMenueManager> self(this);
  StartRoutine(loading->FakeLoad(kPlayBarSeconds, [self](bool success) {
    MainMenueManager* menu = self.Get();
    UIManagerMainMenue* u = menu ? menu->uIManagerMainMenue.Get() : nullptr;
    if (!success || !u) return;
    menu->GetLog().Info("Show Ad");
    SetActive(u->CharacterSelectionPanel, true, *u, "CharacterSelectionPanel");
    SetActive(u->LoadingPanel, false, *u, "LoadingPanel");
  }));
}

void MainMenueManager::PlaySound(const std::string& name) { GameManager::PlayNamedSound(GetWorld(), name); }

void MainMenueManager::PlayVibration() {
  if (!PlayerPrefsManager::vibration()) return;
  if (Vibration* vib = GetWorld().GetService<Vibration>()) vib->Vibrate(kClickVibrationMs);
}

// Only "RewardCoins" is known, and it adds 100; any other text is ignored without a message.
void MainMenueManager::GiveRewards(const std::string& reward) {
  if (reward != "RewardCoins") return;
  AddCash(kRewardCoins);
  Prompt("COINS REWARDED", 0.5f);
}

// `value` may be negative: a purchase for 300 passes -300 and turns 800 into 500. Nothing here
// stops the total from falling below 0, so a caller that spends must compare first, as
// BuyDisplayedCharacter does. The direct ShowCash keeps the label right even when there was no
// store to subscribe to.
void MainMenueManager::AddCash(int value) {
  PlayerPrefsManager::SettotalCash(PlayerPrefsManager::totalCash() + static_cast<float>(value));
  ShowCash();
}

// Hands the toggle and its matching setter to StoreToggleState. SetSound and SetVibration differ
// only in that pair.
void MainMenueManager::SetMusic() {
  if (UIManagerMainMenue* ui = Require(uIManagerMainMenue, *this, "uIManagerMainMenue"))
    StoreToggleState(*ui, ui->music, "music", &PlayerPrefsManager::Setmusic);
}

void MainMenueManager::SetSound() {
  if (UIManagerMainMenue* ui = Require(uIManagerMainMenue, *this, "uIManagerMainMenue"))
    StoreToggleState(*ui, ui->sound, "sound", &PlayerPrefsManager::Setsound);
}

void MainMenueManager::SetVibration() {
  if (UIManagerMainMenue* ui = Require(uIManagerMainMenue, *this, "uIManagerMainMenue"))
    StoreToggleState(*ui, ui->vibration, "vibration", &PlayerPrefsManager::Setvibration);
}

void MainMenueManager::OpenLink(const std::string& url) { GameManager::OpenDeviceLink(GetWorld(), url); }

Routine MainMenueManager::ShowPrompt(std::string_view message, bool IsShowORHidePermanent, bool IsShowThenHide,
                                     float delay) {
  UIManagerMainMenue* ui = Require(uIManagerMainMenue, *this, "uIManagerMainMenue");
  Ref<Object> toast = ui ? ui->PromptMessage : Ref<Object>();
  // A string_view owns no text and the routine runs on after the caller has returned, so the
  // message goes through promptTexts_ first.
  return ShowPromptToast(GetWorld(), toast, promptTexts_.Keep(message), PromptModeOf(IsShowORHidePermanent, IsShowThenHide),
                         delay, 2, MenuPromptStyle());
}

// The flags false and true ask for a toast that shows and then hides by itself.
void MainMenueManager::Prompt(const char* message, float delay) { StartRoutine(ShowPrompt(message, false, true, delay)); }

// --- the character carousel ---

void MainMenueManager::StepCarousel(int step) { MoveCarouselTo(CharacterIndex + step, step); }

void MainMenueManager::ShowCharacter(int index) {
  // The range is tested before MoveCarouselTo, which destroys the model on the stage first; a
  // wrong index thus leaves the present animal standing.
  if (index < 0 || index >= static_cast<int>(AllCharactersInfo.size())) {
    GetLog().WarningOnce("menu-face-index", "object " + GetObject().Path() + ": ShowCharacter(" + std::to_string(index) +
                                                ") names no character");
    return;
  }
  MoveCarouselTo(index, 0);
}

// Moves the stage to `index`. A `step` of 0 is a jump, 1 or -1 a press on an arrow, and the steps
// rely on the limits below, since StepCarousel passes its index on unchecked. With 4 animals a
// step from 2 to 3 reaches the last, hides the Next arrow and shows Previous; a step from 0 to -1
// is put back to 0, hides Previous and shows Next.
void MainMenueManager::MoveCarouselTo(int index, int step) {
  // Removed through displayedModel_ and not ActiveCharacter, which is empty for a model without an
  // AnimalController.
  if (Object* model = displayedModel_.Get()) GetWorld().Destroy(model);
  ActiveCharacter.Reset();
  UIManagerMainMenue* ui = Require(uIManagerMainMenue, *this, "uIManagerMainMenue");
  // An empty list would give -1; the floor of 0 keeps the bounds in order, as std::clamp requires.
  const int last = std::max(static_cast<int>(AllCharactersInfo.size()) - 1, 0);
  CharacterIndex = index;
  if (step == 0) {
    // A jump by face: each arrow shows where there is somewhere to go.
    CharacterIndex = std::clamp(CharacterIndex, 0, last);
    if (ui) {
      SetActive(ui->PreviousCharacterButton, CharacterIndex > 0, *ui, "PreviousCharacterButton");
      SetActive(ui->NextCharacterButton, CharacterIndex < last, *ui, "NextCharacterButton");
    }
    RefreshCarousel();
    return;
  }
  if (step > 0 && CharacterIndex >= last) {
    CharacterIndex = last;
    if (ui) SetActive(ui->NextCharacterButton, false, *ui, "NextCharacterButton");
  } else if (step < 0 && CharacterIndex <= 0) {
    CharacterIndex = 0;
    if (ui) SetActive(ui->PreviousCharacterButton, false, *ui, "PreviousCharacterButton");
  }
  // A step one way opens the way back, so the opposite arrow is switched on even if an end of the
  // list had hidden it.
  if (ui) {
    if (step > 0) SetActive(ui->PreviousCharacterButton, true, *ui, "PreviousCharacterButton");
    else SetActive(ui->NextCharacterButton, true, *ui, "NextCharacterButton");
  }
  RefreshCarousel();
}

// Redraws all that depends on CharacterIndex, which must already be inside the list. With no
// character there it returns early, and the stage stays empty because the old model is already
// gone.
void MainMenueManager::RefreshCarousel() {
  const Character* character = DisplayedCharacter();
  if (!character) return;
  ShowCharacterInfo(*character);
  SetSelectLabel(CharacterIndex == PlayerPrefsManager::SelectedCharacterIndex ? "SELECTED" : "SELECT");
  SpawnDisplayedModel(*character);
  const bool bought = PlayerPrefsManager::CharacterBoughtStatus(character->ID);
  GetLog().Info(bought ? "character Unlocked" : "character Locked");
  if (!bought)
    if (UIManagerMainMenue* ui = uIManagerMainMenue.Get())
      if (Text* price = ui->CharacterPriceText.Get()) price->SetText(std::to_string(character->CharacterPrice));
  ShowBoughtState(bought, true);
  CurrentCharacter(CharacterIndex);
}

// Buys the animal on the stage. The comparison is strict, so with a price of 500 a total of 500 is
// enough, while 499 opens the not-enough-cash panel and changes nothing. Buying does not select:
// SelectedCharacterIndex stays as it was until SelectDisplayedCharacter runs.
void MainMenueManager::BuyDisplayedCharacter() {
  const Character* character = DisplayedCharacter();
  UIManagerMainMenue* ui = Require(uIManagerMainMenue, *this, "uIManagerMainMenue");
  if (!character || !ui) return;
  // An animal is paid for once; its Buy button is hidden, but a scene event could still ask.
  if (PlayerPrefsManager::CharacterBoughtStatus(character->ID)) return;
  if (PlayerPrefsManager::totalCash() < static_cast<float>(character->CharacterPrice)) {
    SetActive(ui->NotEnoughPanel, true, *ui, "NotEnoughPanel");
    Prompt("CASH NOT ENOUGH", 0);
    return;
  }
  // The price and the bought flag are stored together or not at all: a crash
  // between them must neither take the cash without the animal nor give it free.
  SettingsStore* store = PlayerPrefsManager::Store();
  if (store) {
    // Both writes must stay between Begin and Commit; one moved outside would be stored apart from
    // the other.
    SettingsStore::Transaction purchase = store->Begin();
    AddCash(-character->CharacterPrice);
    PlayerPrefsManager::BuyCharacter(true, character->ID);
    if (!purchase.Commit()) {
      GetLog().Warning("the purchase of " + character->CharacterName + " could not be stored; nothing was spent");
      // AddCash has already drawn the lower total, so the label is read and drawn again once the
      // commit has failed.
      ShowCash();
      return;
    }
  } else {
    // Without a store there is no transaction to open, so the same two steps run plainly.
    AddCash(-character->CharacterPrice);
    PlayerPrefsManager::BuyCharacter(true, character->ID);
  }
  ShowBoughtState(true, true);
  Prompt("CHARACTER UNLOCKED", 0.5f);
}

// Only an owned animal becomes the selected one. What is kept is its position in
// AllCharactersInfo, which RefreshCarousel compares with CharacterIndex to choose the button's
// text.
void MainMenueManager::SelectDisplayedCharacter() {
  const Character* character = DisplayedCharacter();
  if (!character) return;
  if (PlayerPrefsManager::CharacterBoughtStatus(character->ID)) {
    GetLog().Info("character Selected");
    PlayerPrefsManager::SelectedCharacterIndex = CharacterIndex;
    SetSelectLabel("SELECTED");
    Prompt("CHARACTER SELECTED", 0);
  } else {
    GetLog().Info("character Locked");
    SetSelectLabel("SELECT");
    Prompt("CHARACTER LOCKED", 0);
  }
}

void MainMenueManager::LeaveCharacterSelection(UIManagerMainMenue& ui) {
  // IDs equal positions, so this lets the player on exactly when the displayed animal is the selected one.
  if (PlayerPrefsManager::CharacterID != PlayerPrefsManager::SelectedCharacterIndex) {
    Prompt("FIRST SELECT CHARACTER", 0);
    return;
  }
  SetActive(ui.LevelManagerPanel, true, ui, "LevelManagerPanel");
  SetActive(ui.CharacterSelectionPanel, false, ui, "CharacterSelectionPanel");
}

void MainMenueManager::AssignAllAnimalFaces() {
  Object* parent = Require(CharactersFacesParent, *this, "CharactersFacesParent");
  if (!parent) return;
  // Face i belongs to character i, and the loop ends at the first child that is null. A face is
  // listed even when it has no character, so positions in AllCharacterFaces still match the
  // children.
  for (std::size_t i = 0; Object* face = parent->Child(i); ++i) {
    AllCharacterFaces.emplace_back(face);
    if (i >= AllCharactersInfo.size() || !AllCharactersInfo[i]) {
      GetLog().WarningOnce("menu-faces", "object " + parent->Path() + ": more face icons than characters");
      continue;
    }
    if (Image* image = face->GetComponent<Image>()) image->SetSprite(AllCharactersInfo[i]->CharacterFace);
  }
  // The displayed (selected) animal's face is the marked one from the start.
  Tweens* tweens = GetWorld().GetService<Tweens>();
  // There may be fewer faces than characters: with 4 faces and CharacterIndex 5, the first face is
  // marked.
  const int marked = CharacterIndex < static_cast<int>(AllCharacterFaces.size()) ? CharacterIndex : 0;
  if (Object* face = AllCharacterFaces.empty() ? nullptr : AllCharacterFaces[marked].Get(); face && tweens)
    tweens->Scale(*face, kFaceScale, 0.2f);
}

// Shrinks all faces and then grows the chosen one. That face gets both tweens, but its growth
// takes 0.2 s against 0.1 s for the shrink, so it ends at the larger scale.
void MainMenueManager::CurrentCharacter(int index) {
  Tweens* tweens = GetWorld().GetService<Tweens>();
  if (!tweens) return;
  // A highlight still growing from an earlier move would outlast the shrink and leave two faces large.
  for (const Ref<Object>& face : AllCharacterFaces)
    if (Object* f = face.Get()) {
      tweens->KillTweensOf(*f);
      tweens->Scale(*f, 1.0f, 0.1f);
    }
  if (index >= 0 && index < static_cast<int>(AllCharacterFaces.size()))
    if (Object* chosen = AllCharacterFaces[index].Get()) tweens->Scale(*chosen, kFaceScale, 0.2f);
}

// --- the level grid ---

void MainMenueManager::AssignLevels() {
  Object* parent = Require(LevelsParent, *this, "LevelsParent");
  if (!parent) return;
  Ref<MainMenueManager> self(this);
  // Child i is the button of level i, counted from 0, while its caption counts from 1. With 2
  // levels completed, levels 0, 1 and 2 lose their lock, captioned "Level 1" to "Level 3".
  for (std::size_t i = 0; Object* levelButton = parent->Child(i); ++i) {
    AllLevelButtons.emplace_back(levelButton);
    const int level = static_cast<int>(AllLevelButtons.size()) - 1;
    if (Button* button = levelButton->GetComponent<Button>()) {
      // `level` is captured by value, so each button keeps its own number after the loop has moved
      // on.
      button->onClick.AddListener([self, level](const Argument&) {
        if (MainMenueManager* menu = self.Get()) menu->LevelClicked(level);
      });
    } else {
      GetLog().WarningOnce("menu-level-button:" + levelButton->Path(), "object " + levelButton->Path() +
                                                                         ": a level button without a Button");
    }
    if (Object* caption = levelButton->Child(0))
      if (Text* text = caption->GetComponent<Text>()) text->SetText("Level " + std::to_string(level + 1));
    // This only hides the lock picture, once at start-up. LevelClicked makes its own test, so a
    // button whose lock is missing still cannot open a locked level.
    if (PlayerPrefsManager::TotalCompletedLevels() >= level)
      if (Object* lock = levelButton->Child(1)) lock->SetActive(false);
  }
}

// Reached from the grid and, for a new player, from Play. It counts the buttons in
// AllLevelButtons, so AssignLevels must have run first; before that even level 0 is refused.
void MainMenueManager::LevelClicked(int levelNo) {
  // The grid has one button per level record: a level without one does not exist.
  if (levelNo < 0 || levelNo >= static_cast<int>(AllLevelButtons.size())) {
    GetLog().Warning("object " + GetObject().Path() + ": there is no level " + std::to_string(levelNo) +
                     " (the level page has " + std::to_string(AllLevelButtons.size()) + ")");
    return;
  }
  // The number of completed levels is also the index of the next one to play: with 2 completed,
  // level 2 opens and level 3 is refused.
  if (PlayerPrefsManager::TotalCompletedLevels() < levelNo) {
    GetLog().Info("Level Locked");
    Prompt("LOCKED: FINISH THE LEVEL BEFORE", 0);
    return;
  }
  GetLog().Info("Level Clicked");
  // Set before loading begins, so the choice is in place by the time the gameplay scene starts.
  PlayerPrefsManager::CurrentLevel = levelNo;
  UIManagerMainMenue* ui = Require(uIManagerMainMenue, *this, "uIManagerMainMenue");
  if (!ui || !SetActive(ui->LoadingPanel, true, *ui, "LoadingPanel")) return;
  if (LoadingController* loading = Require(loadingController, *this, "loadingController"))
    StartRoutine(loading->LoadYourAsyncScene(kGameplayScene, kLevelLoadWait));
}

}  // namespace jp
