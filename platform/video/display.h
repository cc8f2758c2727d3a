// Facts of the (simulated) display adapter the video devices report. The software
// devices have no hardware limits; these values exist so that the graphics layer's
// checks (driver level, refresh rate, texture size, video memory) can be exercised.
// Tests change them; the game uses the defaults.
#pragma once

#include <cstdint>

namespace plat {

struct DisplayInfo {
  int ddiVersion = 9;            // driver interface level
  int desktopBpp = 32;           // colour depth of the desktop (window modes)
  int refreshRate = 60;          // current refresh rate
  bool refreshSettable = true;   // a request for 60 Hz succeeds
  int maxTextureWidth = 8192, maxTextureHeight = 8192;
  bool pow2Textures = false, squareTextures = false, dynamicTextures = true;
  int64_t videoMemoryBytes = int64_t(1) << 30;  // budget of render-target textures
};

DisplayInfo& GetDisplayInfo();
// Back to the defaults above.
void ResetDisplayInfo();

}  // namespace plat
