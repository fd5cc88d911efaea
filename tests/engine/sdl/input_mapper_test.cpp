// SDL events to the input snapshot: mouse and fingers in drawable pixels with the origin at the
// bottom-left, touches with phases and deltas, keys, typed text.
#include "engine/sdl/input_mapper.h"

#include <gtest/gtest.h>

namespace {

using eng::TouchPhase;
using eng::Vec2;

// Builds raw SDL events by hand and feeds them to one mapper, which writes what they mean into an
// input snapshot. The mapper keeps what is held between events, while beginFrame() on the snapshot
// ends a frame: it clears one-frame flags such as primaryDown and drops touches that have ended.
// The order of handle() and beginFrame() calls therefore decides which frame an event belongs to.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y) {
  // Zeroing leaves button.which at 0, which differs from SDL_TOUCH_MOUSEID, so the press counts as
  // coming from a real mouse.
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}
// Position and relative motion are set separately, so callers keep them in step: a move from x 10
// to x 20 passes dx 10.
SDL_Event mouseMove(int x, int y, int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}
// SDL gives finger positions as fractions of the window from its top-left corner, so x 0.25 lands
// on pixel 50 of 200.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event key(SDL_Keycode k, Uint16 mod = 0, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = k;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

// A 100 x 50 window drawn at twice its size (a high-density screen): 200 x 100 pixels.
struct Mapper : ::testing::Test {
  // Window units double and y flips: a mouse at (10, 5) becomes (20, 100 - 10) = (20, 90).
  void SetUp() override { m.setSizes(100, 50, 200, 100); }
  eng::sdl::InputMapper m;
  eng::Input in;
};

TEST_F(Mapper, LeftMouseIsThePrimaryPointerAndTouchZero) {
  m.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 5), in);
  EXPECT_TRUE(in.primaryDown && in.primaryHeld);
  EXPECT_EQ(in.pointer, (Vec2{20, 90}));
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).fingerId, 0);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
  in.beginFrame();
  m.handle(mouseMove(20, 10, 10, 5), in);
  m.handle(mouseMove(30, 10, 10, 0), in);
  EXPECT_FALSE(in.primaryDown);
  EXPECT_EQ(in.pointer, (Vec2{60, 80}));
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
  // Both moves fall in one frame, so their deltas add up: (20, 90) to (60, 80) is (40, -10).
  EXPECT_EQ(in.touch(0).deltaPosition, (Vec2{40, -10}));
  in.beginFrame();
  m.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 10), in);
  EXPECT_TRUE(in.primaryUp);
  EXPECT_FALSE(in.primaryHeld);
  // The ended touch stays listed for the frame of its release, so game code can see the phase; the
  // next beginFrame() removes it.
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
  in.beginFrame();
  EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(Mapper, TwoFingersAreTwoTouchesAndTheFirstIsPrimary) {
  m.handle(finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f), in);
  m.handle(finger(SDL_FINGERDOWN, 91, 0.75f, 0.5f), in);
  ASSERT_EQ(in.touchCount(), 2);
  // SDL's ids 77 and 91 are replaced by small ones, handed out from 0.
  EXPECT_EQ(in.touch(0).fingerId, 0);
  EXPECT_EQ(in.touch(1).fingerId, 1);
  EXPECT_EQ(in.touch(1).position, (Vec2{150, 50}));
  EXPECT_TRUE(in.primaryDown);
  EXPECT_EQ(in.pointer, (Vec2{50, 50}));
  in.beginFrame();
  // Spread: the second finger moves right and up.
  m.handle(finger(SDL_FINGERMOTION, 91, 0.85f, 0.4f), in);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(in.touch(1).phase, TouchPhase::Moved);
  EXPECT_NEAR(in.touch(1).deltaPosition.x, 20, 1e-3);
  EXPECT_NEAR(in.touch(1).deltaPosition.y, 10, 1e-3);
  EXPECT_EQ(in.pointer, (Vec2{50, 50}));  // the second finger does not move the pointer
  in.beginFrame();
  // The first finger lifts: the primary button goes up; a new finger takes the free id 0.
  m.handle(finger(SDL_FINGERUP, 77, 0.25f, 0.5f), in);
  EXPECT_TRUE(in.primaryUp);
  in.beginFrame();
  m.handle(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), in);
  ASSERT_EQ(in.touchCount(), 2);
  // The finger still down has moved to index 0, so the new one sits at index 1 with id 0. An index
  // is not an id, and the primary press goes with id 0.
  EXPECT_EQ(in.touch(1).fingerId, 0);
  EXPECT_TRUE(in.primaryDown);
}

TEST_F(Mapper, FingerCopiesOfTheMouseAreIgnored) {
  SDL_Event e = mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 5);
  // SDL can also report a finger as a mouse; taking both would count one press twice.
  e.button.which = SDL_TOUCH_MOUSEID;
  m.handle(e, in);
  EXPECT_FALSE(in.primaryDown);
  EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(Mapper, RightDragWheelKeysAndText) {
  m.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10), in);
  m.handle(mouseMove(15, 8, 5, -2), in);
  EXPECT_TRUE(in.secondaryHeld);
  EXPECT_FALSE(in.primaryHeld);
  // The relative motion (5, -2) is doubled and its y negated, because SDL's y grows downwards.
  EXPECT_EQ(in.secondaryDelta, (Vec2{10, 4}));
  SDL_Event w{};
  w.type = SDL_MOUSEWHEEL;
  w.wheel.preciseY = 1.5f;
  m.handle(w, in);
  w.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  m.handle(w, in);
  // The flipped direction negates the second 1.5, so the two events cancel out.
  EXPECT_FLOAT_EQ(in.wheel, 0);
  m.handle(key(SDLK_ESCAPE), in);
  m.handle(key(SDLK_ESCAPE, 0, 1), in);  // held: not again
  m.handle(key(SDLK_BACKSPACE), in);
  m.handle(key(SDLK_BACKSPACE, 0, 1), in);  // held: repeats
  m.handle(key(SDLK_KP_ENTER), in);
  m.handle(key(SDLK_a), in);
  // The A key adds no entry, and the keypad's Enter counts as Enter.
  EXPECT_EQ(in.keysDown, (std::vector<eng::Key>{eng::Key::Escape, eng::Key::Backspace,
                                                eng::Key::Backspace, eng::Key::Enter}));
  // The keys of keyboard play: Shift+Tab goes back, digits of both rows, no repeated Space.
  in.keysDown.clear();
  m.handle(key(SDLK_TAB, KMOD_LSHIFT), in);
  m.handle(key(SDLK_TAB), in);
  m.handle(key(SDLK_SPACE), in);
  m.handle(key(SDLK_SPACE, 0, 1), in);
  m.handle(key(SDLK_1), in);
  m.handle(key(SDLK_KP_9), in);
  m.handle(key(SDLK_0), in);
  m.handle(key(SDLK_t), in);
  m.handle(key(SDLK_p), in);
  EXPECT_EQ(in.keysDown,
            (std::vector<eng::Key>{eng::Key::BackTab, eng::Key::Tab, eng::Key::Space,
                                   eng::Key::Digit1, eng::Key::Digit9, eng::Key::T, eng::Key::P}));
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  std::snprintf(t.text.text, sizeof t.text.text, "%s", "Ход");
  m.handle(t, in);
  m.handle(t, in);
  // Text from several events in one frame is appended, not replaced.
  EXPECT_EQ(in.text, "ХодХод");
}

TEST_F(Mapper, LosingFocusEndsHeldInput) {
  m.handle(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 5), in);
  m.handle(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), in);
  // Starts a new frame, so the releases below are not mixed with the presses.
  in.beginFrame();
  m.releaseAll(in);
  EXPECT_TRUE(in.primaryUp);
  EXPECT_FALSE(in.primaryHeld);
  // Covers the mouse's touch as well as the finger's; Canceled tells them apart from a normal
  // lift, which gives Ended.
  for (const auto& t : in.touches) EXPECT_EQ(t.phase, TouchPhase::Canceled);
  in.beginFrame();
  EXPECT_EQ(in.touchCount(), 0);
  // A button released after that is not a second release.
  m.handle(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 5), in);
  EXPECT_FALSE(in.primaryUp);
}

}  // namespace
