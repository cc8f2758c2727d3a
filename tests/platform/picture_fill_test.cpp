// The game's picture in a window that another program resizes (as a window
// manager squeezes or tiles it), on an X server of the test's own without a
// window manager: after each size the next frame fills the client area as far
// as 4:3 allows, black only around it, and nothing of a frame shown at an
// earlier size stays. Read from the server's screen, where the player sees it,
// and from the renderer as a window run reads it back.
#include <gtest/gtest.h>

#include <SDL.h>
#include <X11/Xlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/video/sdl_presenter.h"
#include "platform/window/window_readback.h"
#include "support/own_x_server.h"
#include "support/x_error_trap.h"
#include "support/x_input.h"

using namespace plat;

namespace {

constexpr int kFrameW = 640, kFrameH = 480;
constexpr int kMark = 4;             // the frame's corner marks, kMark x kMark pixels
constexpr uint32_t kWaitMs = 20000;  // a resize or a frame on a loaded machine, at most
const char8_t* const kTitle = u8"picture fill";

// Two sets of colours, none black: the frames shown one after the other
// take turns, so a pixel of the other set is what an earlier frame left.
struct Colours {
  uint32_t quadrant[4];  // top-left, top-right, bottom-left, bottom-right
  uint32_t mark[4];      // the corner marks, in the same order
};
constexpr Colours kSets[2] = {
    {{0xC02020, 0x20C020, 0x2020C0, 0xC0C020}, {0xFF8000, 0x00FFFF, 0xFF00FF, 0xFFFFFF}},
    {{0x602060, 0x206060, 0x606020, 0x808080}, {0x80FF80, 0x8080FF, 0xFF8080, 0x404040}},
};

int QuadrantOf(int x, int y, int w, int h) { return (y * 2 >= h ? 2 : 0) + (x * 2 >= w ? 1 : 0); }

Frame TestFrame(const Colours& c) {
  Frame f;
  f.width = kFrameW;
  f.height = kFrameH;
  f.pixels.resize(size_t(kFrameW) * kFrameH);
  for (int y = 0; y < kFrameH; ++y)
    for (int x = 0; x < kFrameW; ++x) {
      const bool mark = (x < kMark || x >= kFrameW - kMark) && (y < kMark || y >= kFrameH - kMark);
      const int q = QuadrantOf(x, y, kFrameW, kFrameH);
      f.pixels[size_t(y) * kFrameW + x] = mark ? c.mark[q] : c.quadrant[q];
    }
  return f;
}

bool InSet(uint32_t px, const Colours& c) {
  for (int i = 0; i < 4; ++i)
    if (px == c.quadrant[i] || px == c.mark[i]) return true;
  return false;
}

std::string Hex(uint32_t px) {
  char s[8];
  std::snprintf(s, sizeof s, "%06X", unsigned(px));
  return s;
}

// A client area and where the picture belongs in it (worked out by hand).
struct Step {
  int width, height;
  int x, y, pw, ph;
};

// What is wrong with the client's pixels (width x height) showing a frame of
// colours c in the place s names; empty when nothing is.
std::string Wrong(const std::vector<uint32_t>& px, const Step& s, const Colours& c, const Colours& other) {
  if (px.size() != size_t(s.width) * size_t(s.height)) return "the window could not be read";
  auto at = [&](int x, int y) { return px[size_t(y) * size_t(s.width) + size_t(x)]; };
  auto where = [&](int x, int y) {
    return "(" + std::to_string(x) + "," + std::to_string(y) + ") is " + Hex(at(x, y));
  };
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      const uint32_t p = at(x, y);
      const bool inside = x >= s.x && x < s.x + s.pw && y >= s.y && y < s.y + s.ph;
      if (!inside && p != 0) return "beside the picture " + where(x, y) + ", not black";
      if (inside && p == 0) return "black where the picture belongs: " + where(x, y);
      if (InSet(p, other)) return "an earlier frame's pixel: " + where(x, y);
      if (inside && !InSet(p, c)) return "a pixel of no frame: " + where(x, y);
    }
  // The picture's corners show the frame's corner marks, the middle of each
  // quarter its colour: the whole frame is there, not cut, not moved.
  const int right = s.x + s.pw - 1, bottom = s.y + s.ph - 1;
  const int corners[4][2] = {{s.x, s.y}, {right, s.y}, {s.x, bottom}, {right, bottom}};
  for (int q = 0; q < 4; ++q) {
    const auto [x, y] = corners[q];
    if (at(x, y) != c.mark[q]) return "corner " + where(x, y) + ", not the mark " + Hex(c.mark[q]);
    const int mx = s.x + (q % 2 ? 3 : 1) * s.pw / 4, my = s.y + (q / 2 ? 3 : 1) * s.ph / 4;
    if (at(mx, my) != c.quadrant[q]) return where(mx, my) + ", not the quarter's colour " + Hex(c.quadrant[q]);
  }
  return "";
}

class PictureFill : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Server().Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
    ::setenv("DISPLAY", Server().Display().c_str(), 1);
    user_ = std::make_unique<testing_support::XInput>(Server().Display());
    ASSERT_TRUE(user_->Ok()) << "no connection to " << Server().Display();
    window_ = CreateVideoWindow(kTitle, 1280, 960, false);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    presenter_ = std::make_unique<SdlPresenter>(window_);
    ASSERT_TRUE(presenter_->Ok());
  }
  void TearDown() override {
    presenter_.reset();
    DestroyVideoWindow(window_);
  }
  // One server for the process: SDL keeps its connection to it from one test to the next.
  static testing_support::OwnXServer& Server() {
    static testing_support::OwnXServer server(1600, 1200);
    return server;
  }
  // SDL's events pumped until done, for at most kWaitMs.
  template <class Done>
  static bool PumpUntil(Done&& done) {
    for (const uint32_t start = SDL_GetTicks(); SDL_GetTicks() - start < kWaitMs; SDL_Delay(5)) {
      SDL_PumpEvents();
      if (done()) return true;
    }
    return false;
  }
  // The window resized by another client, as a window manager does it;
  // false when the program never heard of the new size.
  bool ResizeFromOutside(int width, int height) {
    {
      testing_support::TrappedXErrors trap(user_->Connection());
      XResizeWindow(user_->Connection(), Window(shown_.id), unsigned(width), unsigned(height));
      XSync(user_->Connection(), False);
      if (trap.Count() != 0) return false;
    }
    return PumpUntil([&] {
      int w = 0, h = 0;
      SDL_GetWindowSize(window_, &w, &h);
      return w == width && h == height;
    });
  }
  // The frame of colour set `set` presented; the client's pixels read from
  // the screen once it shows a pixel of that set (empty if it never does).
  std::vector<uint32_t> ShowAndGrab(int set) {
    presenter_->Present(TestFrame(kSets[set]), true);  // this thread shows it at once
    std::vector<uint32_t> px;
    PumpUntil([&] {
      if (!user_->Refresh(&shown_)) return false;
      px = user_->Grab(shown_);
      for (uint32_t p : px)
        if (InSet(p, kSets[set])) return true;
      return false;
    });
    return px;
  }
  std::unique_ptr<testing_support::XInput> user_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<SdlPresenter> presenter_;
  testing_support::XInput::Shown shown_{};
};

// The 200% window squeezed (1276x960), tiled beside another window (626x470,
// smaller than the frame), given back its own size and then more height than
// 4:3 takes; the frames take turns between the two colour sets.
TEST_F(PictureFill, TheFrameFillsTheClientAtEverySizeItIsGiven) {
  ASSERT_TRUE(PumpUntil([&] { return user_->FindShown(reinterpret_cast<const char*>(kTitle), &shown_); }))
      << "the window was not shown";
  const Step steps[] = {
      {1280, 960, 0, 0, 1280, 960},  //
      {1276, 960, 0, 1, 1276, 957},  //
      {626, 470, 0, 0, 626, 470},    //
      {1280, 960, 0, 0, 1280, 960},  //
      {1278, 958, 0, 0, 1277, 958},  //
      {1272, 1000, 0, 23, 1272, 954},
  };
  int set = 0;
  for (const Step& s : steps) {
    const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
    ASSERT_TRUE(ResizeFromOutside(s.width, s.height)) << "the program never saw the size " << size;
    const std::vector<uint32_t> px = ShowAndGrab(set);
    ASSERT_TRUE(user_->Refresh(&shown_));
    ASSERT_EQ(shown_.width, s.width);
    ASSERT_EQ(shown_.height, s.height);
    EXPECT_EQ(Wrong(px, s, kSets[set], kSets[1 - set]), "") << "at " << size;
    // A window run's read-back undoes the scaling SDL did: where the picture
    // is no smaller than the frame, every frame pixel comes back.
    Frame drawn, unscaled;
    ASSERT_TRUE(presenter_->ReadBack(&drawn));
    ASSERT_TRUE(UnscaleWindowPixels(drawn.pixels.data(), drawn.width, drawn.height, kFrameW, kFrameH, &unscaled));
    if (s.pw >= kFrameW) {
      EXPECT_TRUE(unscaled.pixels == TestFrame(kSets[set]).pixels) << "read back at " << size;
    }
    set = 1 - set;
  }
  EXPECT_EQ(user_->Errors(), 0);
}

}  // namespace
