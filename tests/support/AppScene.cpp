// A headless scene of the game for the game's tests.
#include "tests/support/AppScene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "game/art/GameSounds.h"
#include "game/art/GameTextures.h"
#include "game/progress/PlayerPrefsManager.h"

#ifndef JP_TEST_SOURCE_DIR
// The fallback is relative to the working directory, so without a build-supplied path the content
// is found only when the tests run from the directory that holds "content".
#define JP_TEST_SOURCE_DIR "."
#endif

namespace jp::test {

namespace {

// The environment variable wins at run time over the compiled-in path; set but empty counts as
// unset.
std::filesystem::path SourceDir() {
  const char* dir = std::getenv("JP_SOURCE_DIR");
  return dir && *dir ? std::filesystem::path(dir) : std::filesystem::path(JP_TEST_SOURCE_DIR);
}

// The finger a tap uses; far from the mouse (0) and the joystick.
constexpr int kFinger = 7;

// One call must match on both counts, operation and argument. A call whose argument is not a
// string yields null from get_if and is passed over, and a null event sends nothing.
bool SendsCommand(const SceneEvent* event, const std::string& command, const std::vector<std::string>& dispatchers) {
  if (!event) return false;
  for (const EventCall& call : event->Calls()) {
    const std::string* text = std::get_if<std::string>(&call.argument);
    if (text && *text == command && std::find(dispatchers.begin(), dispatchers.end(), call.operation) != dispatchers.end())
      return true;
  }
  return false;
}

}  // namespace

// The player preferences are static and outlive a scene, so they are reset here and then pointed
// at this scene's store. A test that sets one of those statics must therefore do so after
// constructing the scene, or its value is lost.
AppScene::AppScene(std::vector<std::string> dispatchers) : dispatchers_(std::move(dispatchers)) {
  store = SettingsStore::OpenMemory();
  world.SetService<SettingsStore>(store.get());
  PlayerPrefsManager::ResetStatics();
  PlayerPrefsManager::UseStore(store.get());
  world.time.SetFixedDelta(kDelta);
  // A fixed seed and a fixed delta make runs repeatable.
  world.random.Seed(12345);
  PlatformServicesOptions options;
  options.silentAudio = true;
  options.audioSwitches = {PlayerPrefsManager::kSound, PlayerPrefsManager::kMusic};
  ClipLibrary clips;
  AddGameSounds(clips);
  // The clips are moved away here, so all sounds must be added before this line. The store service
  // has to be set by now too.
  platform = std::make_unique<PlatformServices>(world, std::move(clips), options);
  platform->Publish();
  AddGameTextures(textures);
  RegisterAllTypes(registry, textures);
  const std::filesystem::path contentDir = SourceDir() / "content";
  content = std::make_unique<Content>(contentDir, registry);
  std::string error;
  // ASSERT cannot be used in a constructor, so a failed build list is recorded and construction
  // carries on.
  EXPECT_TRUE(content->LoadBuildList(error)) << error;
  world.SetSceneSource(content.get());
  links = LinkSettings::Load(contentDir / "settings" / "links.json", {}, world.log);
  world.SetService<LinkSettings>(&links);
}

AppScene::~AppScene() {
  // This body runs before any member is destroyed. Left to the members, the platform would go
  // first, being declared last, and the world would shut down without it.
  world.Quit();  // while the platform services and the store are still there
  // The static pointer would otherwise outlive the store it points to. It is cleared after Quit so
  // that quit callbacks can still reach the preferences.
  PlayerPrefsManager::UseStore(nullptr);
}

::testing::AssertionResult AppScene::Load(int buildIndex) {
  // The last log line serves as the failure text, so a failing load has to log its reason last.
  if (!world.LoadSceneNow(buildIndex)) return ::testing::AssertionFailure() << world.log.Lines().back().text;
  return ::testing::AssertionSuccess();
}

void AppScene::Step(int frames) {
  for (int i = 0; i < frames; ++i) world.RunFrame(kDelta);
}

// Rounds to the nearest frame: 0.2 s gives 12 frames and 0.5 s gives 30. Truncating could lose a
// frame when the float quotient lands just under a whole number.
void AppScene::StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds / kDelta))); }

::testing::AssertionResult AppScene::PressAt(glm::vec2 point) {
  // Press and release go in separate frames, so the UI sees the finger down for a frame before it
  // lifts.
  engine.input.QueuePointer(kFinger, PointerPhase::Press, point);
  Step();
  engine.input.QueuePointer(kFinger, PointerPhase::Release, point);
  Step();
  // Success means only that the input was delivered; callers check that the point is free
  // beforehand and test the effect afterwards.
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult AppScene::Tap(const std::string& command) {
  // The test may have switched objects since the last frame, so the layout is refreshed before
  // positions are read.
  engine.ui.UpdateLayout(world);
  const std::vector<ClickTarget> targets = engine.ui.ClickTargets();
  // Searching from the back finds the top-most match. Locked targets are skipped, which is why
  // tests can expect Tap to fail for a control that is locked.
  const auto found = std::find_if(targets.rbegin(), targets.rend(), [&](const ClickTarget& t) {
    return t.interactable && SendsCommand(t.clickEvent, command, dispatchers_);
  });
  if (found == targets.rend())
    return ::testing::AssertionFailure() << "no switched-on button or toggle sends \"" << command << "\"";
  const PointerTarget* wanted = found->button ? static_cast<PointerTarget*>(found->button) : found->toggle;
  const UiHit hit = engine.ui.ElementAt(found->centre);
  // A finger would reach whatever lies on top at this point, so a covered button is a failure and
  // not a press.
  if (hit.target != wanted)
    return ::testing::AssertionFailure() << found->object->Path() << " is covered by "
                                         << (hit.element ? hit.element->Path() : std::string("nothing"));
  return PressAt(found->centre);
}

::testing::AssertionResult AppScene::TapObject(const std::string& path) {
  engine.ui.UpdateLayout(world);
  const Object* o = Find(path);
  const RectTransform* rect = o ? o->GetComponent<RectTransform>() : nullptr;
  if (!rect || !o->ActiveInHierarchy() || !rect->LaidOut())
    return ::testing::AssertionFailure() << "no switched-on UI element at " << path;
  const auto& k = rect->ScreenCorners();
  // The mean of the four corners is the centre even of a rotated rectangle: (0,0), (0,2), (4,2),
  // (4,0) give (2,1).
  const glm::vec2 centre = (k[0] + k[1] + k[2] + k[3]) * 0.25f;
  const UiHit hit = engine.ui.ElementAt(centre);
  const PointerTarget* wanted = o->GetComponent<PointerTarget>();
  // An element with its own pointer target must receive the hit as that target, whichever element
  // was struck; one without must be the struck element itself. Unlike Tap, this does not ask
  // whether the control is enabled.
  if (wanted ? hit.target != wanted : hit.element != o)
    return ::testing::AssertionFailure() << path << " is covered by "
                                         << (hit.element ? hit.element->Path() : std::string("nothing"));
  return PressAt(centre);
}

Object* AppScene::Find(const std::string& path) const { return world.FindObject(path); }

bool AppScene::IsOn(const std::string& path) const {
  const Object* o = Find(path);
  EXPECT_TRUE(o) << "no object " << path;
  return o && o->ActiveInHierarchy();
}

void AppScene::SetOn(const std::string& path, bool on) {
  Object* o = Find(path);
  // ASSERT leaves only this helper; the calling test goes on with the failure recorded.
  ASSERT_TRUE(o) << "no object " << path;
  o->SetActive(on);
}

std::string AppScene::TextAt(const std::string& path) const {
  const Object* o = Find(path);
  const Text* t = o ? o->GetComponent<Text>() : nullptr;
  EXPECT_TRUE(t) << "no text label at " << path;
  return t ? t->text : std::string();
}

std::vector<std::pair<std::string, bool>> AppScene::CanvasSwitches() const {
  std::vector<std::pair<std::string, bool>> out;
  // The walk calls itself, so it needs a named std::function. Parents come before their children,
  // and ActiveSelf gives each object's own flag even under a switched-off parent.
  const std::function<void(const Object&)> walk = [&](const Object& o) {
    out.emplace_back(o.Path(), o.ActiveSelf());
    for (std::size_t i = 0; const Object* child = o.Child(i); ++i) walk(*child);
  };
  if (const Object* canvas = Find("Canvas")) walk(*canvas);
  return out;
}

std::vector<std::string> AppScene::Sounds() const { return platform->Recorder()->Names(PlayKind::Sound); }

std::vector<PlayRecord> AppScene::SoundRecords(const std::string& name) const {
  std::vector<PlayRecord> out;
  for (const PlayRecord& r : platform->Recorder()->History())
    if (r.kind == PlayKind::Sound && r.name == name) out.push_back(r);
  return out;
}

int AppScene::LogCount(const std::string& line) const {
  const std::vector<std::string> texts = world.log.Texts();
  return static_cast<int>(std::count(texts.begin(), texts.end(), line));
}

float AppScene::Cash() const { return PlayerPrefsManager::totalCash(); }

int AppScene::ActiveScene() const {
  const Scene* scene = world.ActiveScene();
  return scene ? scene->BuildIndex() : -1;
}

}  // namespace jp::test
