// A headless stand for the front-end scenes: the graphics layer on the null
// presenter in a temporary project folder, the surface table, a main window
// object that logs the sounds and music the scenes ask for, close requests
// counted, and frames stepped with the keys scripted for each frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/scene/scene.h"
#include "platform/core/handles.h"
#include "support/temp_dir.h"

namespace testing_support {

class SceneHarness : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // bmp\<name> of w x h, 24 bits, each pixel the colour (0xRRGGBB) given for it.
  void WriteBitmap(const std::string& name, int w, int h, const std::function<uint32_t(int, int)>& colour);
  // The title's bitmaps: Title.bmp one colour, GameMode.bmp of the width with
  // one colour per 32-pixel strip, Accessory.bmp one colour per 16 x 16 cell,
  // Window.bmp one colour.
  void WriteTitleBitmaps(int gameModeWidth = 160);

  // One frame: the words held this frame, then the frame of the current kind
  // (its scene made when missing). Scene switches are logged.
  void Step(uint16_t dir = 0, uint16_t buttons = 0);
  // Steps without keys until the current scene is in the state (false after max frames).
  bool StepUntilState(int state, int maxFrames = 60);
  cScene* Current();
  // ARGB of a back-buffer pixel.
  uint32_t BackPixel(int x, int y);

  TempDir m_dir;
  plat::HWND m_hWnd = nullptr;

 public:
  static std::vector<int> s_sounds;                  // system sounds asked for
  static std::vector<int> s_music;                   // music slots asked for
  static int s_closes;                               // close requests
  static std::vector<std::pair<int, int>> s_switches;  // (from, to) scene kinds
};

// 0xRRGGBB as the back buffer shows it (alpha 255).
inline uint32_t Argb(uint32_t rgb) { return 0xFF000000u | rgb; }

}  // namespace testing_support
