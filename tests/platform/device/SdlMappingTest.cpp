// The sdl backend's tables: SDL's keys as virtual keys, window points as screen pixels, and the
// pointers as the one stylus.
#include <gtest/gtest.h>

#include "device/sdl/Letterbox.h"
#include "device/sdl/SdlKeys.h"
#include "device/sdl/Stylus.h"
#include "winuser.h"

namespace {

using platform::InputEvent;
using platform::Letterbox;
using platform::Stylus;

TEST(SdlKeys, EveryKeyTheHandheldHasAndNoOther) {
  struct Case {
    SDL_Keycode sdl;
    uint32_t virtualKey;
  };
  const Case cases[] = {
      {SDLK_RETURN, VK_RETURN}, {SDLK_KP_ENTER, VK_RETURN}, {SDLK_ESCAPE, VK_ESCAPE},
      {SDLK_BACKSPACE, VK_BACK}, {SDLK_TAB, VK_TAB},        {SDLK_SPACE, VK_SPACE},
      {SDLK_LEFT, VK_LEFT},     {SDLK_UP, VK_UP},           {SDLK_RIGHT, VK_RIGHT},
      {SDLK_DOWN, VK_DOWN},     {SDLK_a, 'A'},              {SDLK_m, 'M'},
      {SDLK_z, 'Z'},            {SDLK_0, '0'},              {SDLK_9, '9'},
      {SDLK_F1, VK_F1},         {SDLK_F12, VK_F12},         {SDLK_F13, VK_F1 + 12},
      {SDLK_F24, VK_F24},       {SDLK_KP_0, VK_NUMPAD0},    {SDLK_KP_1, VK_NUMPAD0 + 1},
      {SDLK_KP_9, VK_NUMPAD9},  {SDLK_PAGEUP, VK_PRIOR},    {SDLK_PAGEDOWN, VK_NEXT},
      {SDLK_HOME, VK_HOME},     {SDLK_END, VK_END},         {SDLK_INSERT, VK_INSERT},
      {SDLK_DELETE, VK_DELETE}, {SDLK_LSHIFT, VK_SHIFT},    {SDLK_RSHIFT, VK_SHIFT},
      {SDLK_LCTRL, VK_CONTROL}, {SDLK_RALT, VK_MENU},       {SDLK_LGUI, VK_LWIN},
      {SDLK_RGUI, VK_RWIN},     {SDLK_APPLICATION, VK_APPS}, {SDLK_CAPSLOCK, VK_CAPITAL},
      {SDLK_KP_PLUS, VK_ADD},   {SDLK_KP_DIVIDE, VK_DIVIDE},
      // dropped
      {SDLK_UNKNOWN, 0},        {SDLK_MINUS, 0},            {SDLK_AUDIOPLAY, 0},
      {SDLK_VOLUMEUP, 0},       {0xE5 /* å on a Swedish keyboard */, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::VirtualKeyForSdlKey(c.sdl), c.virtualKey) << "SDL key " << c.sdl;
}

TEST(Letterbox, ThePictureFillsWhatItCanWithItsAspectKept) {
  struct Case {
    int outputWidth, outputHeight;
    RECT picture;
  };
  const Case cases[] = {
      {480, 640, {0, 0, 480, 640}},        // the window of the screen's size
      {960, 1280, {0, 0, 960, 1280}},      // twice the size
      {1920, 1080, {555, 0, 1365, 1080}},  // a landscape display: bars left and right
      {480, 1000, {0, 180, 480, 820}},     // taller: bars above and below
      {400, 400, {50, 0, 350, 400}},       // smaller than the screen
      {1, 1, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    const RECT picture = Letterbox(480, 640, c.outputWidth, c.outputHeight).Picture();
    EXPECT_EQ(picture.left, c.picture.left) << c.outputWidth << "x" << c.outputHeight;
    EXPECT_EQ(picture.top, c.picture.top) << c.outputWidth << "x" << c.outputHeight;
    EXPECT_EQ(picture.right, c.picture.right) << c.outputWidth << "x" << c.outputHeight;
    EXPECT_EQ(picture.bottom, c.picture.bottom) << c.outputWidth << "x" << c.outputHeight;
  }
}

TEST(Letterbox, AnOutputPointShowsThisScreenPixel) {
  struct Case {
    int outputWidth, outputHeight;
    double x, y;  // output pixels
    bool clamp;
    bool inside;
    POINT pixel;
  };
  const Case cases[] = {
      {480, 640, 0.5, 0.5, false, true, {0, 0}},
      {480, 640, 479.5, 639.5, false, true, {479, 639}},
      {960, 1280, 1.5, 1.5, false, true, {0, 0}},
      {960, 1280, 2.5, 3.5, false, true, {1, 1}},
      {960, 1280, 959.5, 1279.5, false, true, {479, 639}},
      {1920, 1080, 555.5, 0.5, false, true, {0, 0}},
      {1920, 1080, 1364.5, 1079.5, false, true, {479, 639}},
      {1920, 1080, 960.0, 540.0, false, true, {240, 320}},
      {1920, 1080, 554.5, 10.5, false, false, {}},     // the left bar
      {1920, 1080, 1365.5, 10.5, false, false, {}},    // the right bar
      {1920, 1080, 554.5, 10.5, true, true, {0, 6}},   // followed to the edge
      {1920, 1080, 1900.5, 1079.5, true, true, {479, 639}},
      {480, 1000, 100.5, 100.5, false, false, {}},     // the bar above
      {480, 1000, 100.5, 180.5, false, true, {100, 0}},
      {0, 0, 0.5, 0.5, false, true, {240, 320}},  // no drawable area yet: nothing breaks
  };
  for (const Case& c : cases) {
    const Letterbox box(480, 640, c.outputWidth, c.outputHeight);
    const std::optional<POINT> pixel = box.ToScreen(c.x, c.y, c.clamp);
    SCOPED_TRACE(::testing::Message() << c.outputWidth << "x" << c.outputHeight << " at " << c.x
                                      << ", " << c.y);
    ASSERT_EQ(pixel.has_value(), c.inside);
    if (!pixel) continue;
    EXPECT_EQ(pixel->x, c.pixel.x);
    EXPECT_EQ(pixel->y, c.pixel.y);
  }
}

// A landscape output with bars left and right: the picture lies in x 555 ... 1365.
class StylusTest : public ::testing::Test {
 protected:
  const Letterbox m_box{480, 640, 1920, 1080};
  Stylus m_stylus;
};

using Kind = InputEvent::Kind;
using Pointer = Stylus::Pointer;

void ExpectEvent(const std::optional<InputEvent>& event, Kind kind, int x, int y) {
  ASSERT_TRUE(event.has_value());
  EXPECT_EQ(event->kind, kind);
  EXPECT_EQ(event->x, x);
  EXPECT_EQ(event->y, y);
}

TEST_F(StylusTest, TheMouseIsTheStylus) {
  ExpectEvent(m_stylus.Down(Pointer::Mouse, 0, m_box, 960, 540), Kind::StylusDown, 240, 320);
  ExpectEvent(m_stylus.Move(Pointer::Mouse, 0, m_box, 961.8, 540), Kind::StylusMove, 241, 320);
  ExpectEvent(m_stylus.Up(Pointer::Mouse, 0, m_box, 961.8, 540), Kind::StylusUp, 241, 320);
  EXPECT_FALSE(m_stylus.Move(Pointer::Mouse, 0, m_box, 960, 540)) << "no stylus down: no move";
  EXPECT_FALSE(m_stylus.Up(Pointer::Mouse, 0, m_box, 960, 540));
}

TEST_F(StylusTest, APressOnABarIsNoTapButAStylusThatLeavesIsFollowedToTheEdge) {
  EXPECT_FALSE(m_stylus.Down(Pointer::Mouse, 0, m_box, 100, 540));
  EXPECT_FALSE(m_stylus.Up(Pointer::Mouse, 0, m_box, 100, 540));
  ExpectEvent(m_stylus.Down(Pointer::Mouse, 0, m_box, 560, 540), Kind::StylusDown, 2, 320);
  ExpectEvent(m_stylus.Move(Pointer::Mouse, 0, m_box, 100, 540), Kind::StylusMove, 0, 320);
  ExpectEvent(m_stylus.Up(Pointer::Mouse, 0, m_box, 100, -50), Kind::StylusUp, 0, 0);
}

TEST_F(StylusTest, TheFirstFingerIsTheStylusAndTheOthersAreLeftOut) {
  ExpectEvent(m_stylus.Down(Pointer::Finger, 7, m_box, 960, 540), Kind::StylusDown, 240, 320);
  EXPECT_FALSE(m_stylus.Down(Pointer::Finger, 8, m_box, 700, 100));
  EXPECT_FALSE(m_stylus.Move(Pointer::Finger, 8, m_box, 700, 110));
  EXPECT_FALSE(m_stylus.Down(Pointer::Mouse, 0, m_box, 700, 100)) << "the mouse too, meanwhile";
  EXPECT_FALSE(m_stylus.Up(Pointer::Finger, 8, m_box, 700, 110));
  ExpectEvent(m_stylus.Move(Pointer::Finger, 7, m_box, 962, 540), Kind::StylusMove, 241, 320);
  ExpectEvent(m_stylus.Up(Pointer::Finger, 7, m_box, 962, 540), Kind::StylusUp, 241, 320);
  ExpectEvent(m_stylus.Down(Pointer::Finger, 8, m_box, 960, 540), Kind::StylusDown, 240, 320);
}

}  // namespace
