// The platform loop on SDL's offscreen video driver: headless with and without
// GL, and as a "window" whose events the test makes up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/platform/PlatformLoop.h"
#include "engine/platform/PlatformServices.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/TestWorld.h"

namespace jp::test {
namespace {

using ::testing::ElementsAre;

// Collects what the loop emits, as text.
class LoopFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink must be in place before Open, because Open itself emits the screen size and a test
    // checks for that event.
    loop.SetEventSink([this](const InputEvent& e) { events.push_back(FormatInputEvent(e)); });
  }
  // A "window" on the offscreen driver: the windowed code paths without a display.
  bool OpenWindowed(PlatformOptions options = {}) {
    // SDL reads the variable while the loop opens. It is removed straight afterwards, as it
    // belongs to the whole process and would otherwise reach the tests that follow.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    const bool ok = loop.Open(options, error);
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_TRUE(ok) << error;
    return ok;
  }
  static SDL_Event WindowEvent(Uint8 which) {
    // Zeroes the event, so fields that a helper does not set have a known value.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
  }
  static SDL_Event Key(SDL_Keycode key, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    // Sets the key code and leaves the scan code at zero, so the tests name keys by key code
    // alone.
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }
  static SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // Motion and button events are separate members of SDL's union, with their coordinates in
    // different places, so the type decides which one to fill. The device number stays 0, an
    // ordinary mouse and not SDL's touch mouse.
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards,
  // unlike the pixel positions of the mouse.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }

  // Must stay above the loop, which is built from this world and is destroyed before it.
  TestWorld t;
  PlatformLoop loop{t.world};
  std::vector<std::string> events;
};

// Without GL the loop must leave SDL's video alone, and still report the asked-for size and a
// steady 1/60 s per frame. Pumping events and swapping buffers have to work with no window, so
// callers need no special case.
TEST_F(LoopFixture, HeadlessNeedsNoVideoAndRunsAFixedDelta) {
  PlatformOptions options;
  options.headless = true;
  options.width = 1920;
  options.height = 1080;
  std::string error;
  ASSERT_TRUE(loop.Open(options, error)) << error;
  EXPECT_FALSE(loop.HasGl());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  EXPECT_THAT(events, ElementsAre("screen 1920 1080"));
  EXPECT_FLOAT_EQ(loop.FrameDelta(), 1.0f / 60.0f);
  loop.PumpEvents();
  loop.SwapBuffers();
  EXPECT_FALSE(loop.ShouldQuit());
}

TEST_F(LoopFixture, HeadlessScreenshotsGetAnOffscreenGlesContext) {
  // Even with a desktop named in the environment, headless stays offscreen.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  int readyWidth = 0, lost = 0;
  GraphicsHooks hooks;
  // Receives the size of the new context and may refuse it by returning false. Here it just notes
  // the width, to show that the hook ran with the size from the options.
  hooks.contextReady = [&](int w, int, std::string&) {
    readyWidth = w;
    return true;
  };
  hooks.contextLost = [&] { ++lost; };
  loop.SetGraphics(hooks);
  PlatformOptions options;
  options.headless = true;
  options.headlessGl = true;
  options.width = 320;
  options.height = 200;
  std::string error;
  // The result is kept in a variable so that the environment is restored before the assertion,
  // which may leave the test early.
  const bool ok = loop.Open(options, error);
  unsetenv("SDL_VIDEODRIVER");
  ASSERT_TRUE(ok) << error;
  EXPECT_TRUE(loop.HasGl());
  EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
  EXPECT_FALSE(loop.GlRenderer().empty());
  EXPECT_EQ(readyWidth, 320);
  EXPECT_EQ(loop.WindowSize(), glm::ivec2(320, 200));
  // Closed here because the contextLost hook writes to the local counter, which no longer exists
  // when the fixture destroys the loop.
  loop.Close();
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

// The error must hold both parts: the loop's own sentence about the context and the reason the
// hook wrote. After the refusal the loop must not claim to have GL.
TEST_F(LoopFixture, ARendererThatRefusesTheContextFailsTheOpenWithItsReason) {
  GraphicsHooks hooks;
  hooks.contextReady = [](int, int, std::string& error) {
    error = "no float textures";
    return false;
  };
  loop.SetGraphics(hooks);
  PlatformOptions options;
  options.headless = true;
  options.headlessGl = true;
  std::string error;
  EXPECT_FALSE(loop.Open(options, error));
  EXPECT_THAT(error, ::testing::HasSubstr("the renderer cannot use the OpenGL ES context"));
  EXPECT_THAT(error, ::testing::HasSubstr("no float textures"));
  EXPECT_FALSE(loop.HasGl());
}

// SDL counts y from the top and the game from the bottom of a 720 pixel window, so a press at y 20
// becomes 720 - 20 = 700. Moves are passed on between the press and the release.
TEST_F(LoopFixture, MouseIsFingerZeroWithYUpAndOnlyWhileHeld) {
  ASSERT_TRUE(OpenWindowed());
  // Drops what opening the window emitted, so that the list below holds the test's own events.
  events.clear();
  loop.HandleEvent(Mouse(SDL_MOUSEMOTION, 5, 5));  // hovering is no touch
  loop.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 20));
  loop.HandleEvent(Mouse(SDL_MOUSEMOTION, 110, 30));
  loop.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 120, 40));
  loop.HandleEvent(Mouse(SDL_MOUSEMOTION, 130, 50));
  SDL_Event fromTouch = Mouse(SDL_MOUSEBUTTONDOWN, 1, 1);
  fromTouch.button.which = SDL_TOUCH_MOUSEID;  // SDL's copy of a touch: the touch itself counts
  loop.HandleEvent(fromTouch);
  EXPECT_THAT(events, ElementsAre("pointer 0 press 100 700", "pointer 0 move 110 690", "pointer 0 release 120 680"));
}

// SDL's finger ids can be any number, so the loop hands out the lowest free one, starting at 1 as
// the mouse has 0. Finger 9001 gets 1 and gives it back when it lifts; finger 7 then takes 1 while
// 42 still holds 2. Positions are scaled and flipped: (0.5, 0.25) becomes 0.5 * 1280 = 640 and (1
// - 0.25) * 720 = 540.
TEST_F(LoopFixture, FingersGetSmallReusableNumbersFromOne) {
  ASSERT_TRUE(OpenWindowed());
  events.clear();
  loop.HandleEvent(Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f));
  loop.HandleEvent(Finger(SDL_FINGERDOWN, 42, 0.0f, 1.0f));
  loop.HandleEvent(Finger(SDL_FINGERMOTION, 9001, 0.25f, 0.5f));
  loop.HandleEvent(Finger(SDL_FINGERUP, 9001, 0.25f, 0.5f));
  loop.HandleEvent(Finger(SDL_FINGERMOTION, 9001, 0.1f, 0.1f));  // already up: ignored
  loop.HandleEvent(Finger(SDL_FINGERDOWN, 7, 1.0f, 0.0f));
  EXPECT_THAT(events, ElementsAre("pointer 1 press 640 540", "pointer 2 press 0 0", "pointer 1 move 320 360",
                                  "pointer 1 release 320 360", "pointer 1 press 1280 720"));
}

// The system's back key arrives as Escape. F11 switches to fullscreen on its press and is not
// passed on, and its release must not switch back. Print Screen yields no event at all.
TEST_F(LoopFixture, KeysByNameWithoutRepeatsAndF11IsTheWindows) {
  ASSERT_TRUE(OpenWindowed());
  events.clear();
  loop.HandleEvent(Key(SDLK_a, true));
  loop.HandleEvent(Key(SDLK_a, true, /*repeat=*/true));
  loop.HandleEvent(Key(SDLK_LSHIFT, true));
  loop.HandleEvent(Key(SDLK_AC_BACK, true));
  loop.HandleEvent(Key(SDLK_F11, true));
  loop.HandleEvent(Key(SDLK_F11, false));
  loop.HandleEvent(Key(SDLK_PRINTSCREEN, true));
  loop.HandleEvent(Key(SDLK_a, false));
  EXPECT_THAT(events, ElementsAre("key A down", "key LeftShift down", "key Escape down", "key A up"));
  EXPECT_TRUE(loop.Fullscreen());
}

TEST_F(LoopFixture, BackgroundLetsGoOfEverythingSleepsAndClampsTheFrameOnReturn) {
  ASSERT_TRUE(OpenWindowed());
  // Starts the loop's frame timing, so the FrameDelta call after the pause measures from here.
  loop.FrameDelta();  // the first frame
  loop.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
  loop.HandleEvent(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  events.clear();
  SDL_Event lost = WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  // Goes through SDL's queue and not straight to HandleEvent, because PumpEvents is what has to
  // fall asleep on it.
  SDL_PushEvent(&lost);
  // The player comes back 300 ms later, from another thread as the OS would.
  std::thread back([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    SDL_Event gained = WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    SDL_PushEvent(&gained);
  });
  const auto start = std::chrono::steady_clock::now();
  loop.PumpEvents();  // sleeps until the focus is back
  const double slept = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Joined before the checks; destroying a thread that is still joinable would end the program.
  back.join();
  // Below the full 300 ms, because the other thread may begin its sleep before the start time is
  // taken.
  EXPECT_GE(slept, 0.25);
  EXPECT_FALSE(loop.InBackground());
  // The release comes first, so the game has let go of its input before it hears that it is in the
  // background.
  EXPECT_THAT(events, ElementsAre("release-all", "focus back", "focus front"));
  // Without the clamp this frame would last about 0.3 s, and the game would leap ahead by that
  // much.
  EXPECT_LE(loop.FrameDelta(), 1.0f / 60.0f + 1e-6f);
  // The mouse and the finger were forgotten: their late releases are not passed on.
  events.clear();
  loop.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 10, 10));
  loop.HandleEvent(Finger(SDL_FINGERUP, 5, 0.5f, 0.5f));
  EXPECT_TRUE(events.empty());
}

// Focus alone does not bring a minimised window back, so the focus event in between emits nothing.
// Restoring it ends the background, and each change is reported once.
TEST_F(LoopFixture, MinimisedCountsAsBackgroundUntilRestored) {
  ASSERT_TRUE(OpenWindowed());
  events.clear();
  loop.HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  loop.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));  // still minimised
  EXPECT_TRUE(loop.InBackground());
  loop.HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED));
  EXPECT_FALSE(loop.InBackground());
  EXPECT_THAT(events, ElementsAre("release-all", "focus back", "focus front"));
}

TEST_F(LoopFixture, FramesArePacedToTheTargetRate) {
  GraphicsHooks hooks;
  // 25 frames a second make 0.04 s per frame, so five frames take at least 0.2 s. The check allows
  // 5 ms less for timer rounding and sets no upper limit, as a busy machine may be slower.
  hooks.targetFrameRate = [] { return 25; };
  loop.SetGraphics(hooks);
  ASSERT_TRUE(OpenWindowed());
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i) {
    loop.PumpEvents();
    loop.FrameDelta();
    loop.SwapBuffers();
  }
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(took, 5 * 0.04 - 0.005);
}

// The event goes through SDL's queue, so this also covers PumpEvents passing it on to the code
// that sets the quit flag.
TEST_F(LoopFixture, QuitEventEndsTheLoop) {
  ASSERT_TRUE(OpenWindowed());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  loop.PumpEvents();
  EXPECT_TRUE(loop.ShouldQuit());
}

TEST_F(LoopFixture, GamepadsHotPlugAndLetGoWhenUnplugged) {
  // The offscreen window never has focus, and SDL drops pad events of unfocused apps.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  ASSERT_TRUE(OpenWindowed());
  // A virtual pad that SDL treats as a game controller.
  SDL_VirtualJoystickDesc desc{};
  // SDL checks this field to learn which layout of the struct it was given, and refuses the pad if
  // it does not match.
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  // As many axes and buttons as SDL's controller enums have, so that those enum values can be used
  // below as indexes.
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "test pad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  // Update turns the virtual pad's state into queued events, which are then fed to the loop by
  // hand until the queue is empty.
  auto pump = [&] {
    SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) loop.HandleEvent(e);
  };
  // Lets the loop learn of the new pad before any button is pressed; the events of plugging it in
  // are cleared below.
  pump();
  SDL_Joystick* stick = SDL_JoystickOpen(index);  // the handle to press its buttons with
  ASSERT_NE(stick, nullptr);
  events.clear();
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
  // SDL's stick axis is negative when pushed up. The loop turns it round and scales it, so -32768
  // arrives as 1.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  pump();
  EXPECT_THAT(events, ::testing::UnorderedElementsAre("button A down", "axis LeftY 1"));
  events.clear();
  SDL_JoystickClose(stick);
  // The pad goes away with A held and the stick pushed. The loop must make up the release and the
  // zero itself, or the game would go on walking.
  SDL_JoystickDetachVirtual(index);
  pump();
  EXPECT_THAT(events, ::testing::Contains("button A up"));
  EXPECT_THAT(events, ::testing::Contains("axis LeftY 0"));
  EXPECT_THAT(events, ::testing::Not(::testing::Contains(::testing::HasSubstr("down"))));
  // Hints belong to the process and not to the loop, so this one is cleared for the tests that
  // follow.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, nullptr);
}

TEST(PlatformServicesTest, HeadlessServicesRecordAndObeyTheCommandLine) {
  TestWorld t;
  // Lives outside the inner block, so the store outlasts the services that work in the same world.
  auto store = SettingsStore::OpenMemory();
  t.world.SetService<SettingsStore>(store.get());
  PlatformServicesOptions options;
  options.silentAudio = true;
  options.offline = true;
  options.systemInfo.graphicsDeviceName = "Mali-G52";
  {
    // The block ends the services' life before the world's, which lets the last two checks see
    // what they leave behind.
    ClipLibrary clips;
    clips.Add(Score{"Button", {{0, Instrument::WoodBlock, 880, 1}}, 0.1});
    // The library is moved into the services, so clips must not be used after this line.
    PlatformServices services(t.world, std::move(clips), options);
    // Puts the services into the world; the lookups through GetService below depend on it.
    services.Publish();
    // Silent audio comes with a recorder of what was played. The check is fatal because the
    // pointer is used right after.
    ASSERT_NE(services.Recorder(), nullptr);
    t.world.GetService<AudioPlayer>()->PlaySound("Button");
    EXPECT_THAT(services.Recorder()->Names(PlayKind::Sound), ElementsAre("Button"));
    EXPECT_FALSE(t.world.GetService<Reachability>()->IsReachable());
    EXPECT_EQ(t.world.GetService<SystemInfo>()->graphicsDeviceName, "Mali-G52");
    // The options gave just the device name, so memory and processor count have to be filled in by
    // the services.
    EXPECT_GT(t.world.GetService<SystemInfo>()->memoryMB, 0);
    EXPECT_GT(t.world.GetService<SystemInfo>()->processorCount, 0);
    t.world.GetService<Vibration>()->Vibrate(45);
    EXPECT_EQ(services.vibration.History().size(), 1u);
  }
  // Destroying the services must also take them out of the world, or GetService would hand out a
  // dangling pointer.
  EXPECT_EQ(t.world.GetService<AudioPlayer>(), nullptr);
  EXPECT_EQ(t.world.GetService<Vibration>(), nullptr);
}

}  // namespace
}  // namespace jp::test
