// A picture shown above the stage: an image of the picture list at a screen
// or stage position, beside a character, fixed on the screen or moving with
// the scroll, enlarged or not, for a number of frames or until removed.
#pragma once

#include <cstdint>

struct DDSURFACEDATA;

// Position kinds of pictures.
enum ePicturePos : int32_t {
  PICPOS_CENTRE = 0,      // the screen's centre
  PICPOS_CHARA = 1,       // the character's centre
  PICPOS_HERO = 2,        // hero 1's centre
  PICPOS_SCREEN = 3,      // a screen position (top-left)
  PICPOS_SCREEN_CTR = 4,  // a screen position (centre)
  PICPOS_STAGE = 5,       // a stage position (top-left)
  PICPOS_STAGE_CTR = 6,   // a stage position (centre)
};

// Display modes of pictures and pop-ups.
inline constexpr int32_t kDispTimed = 2;

class cPicture {
 public:
  // The image's own size is scaled by scale % (rounded half away from zero).
  cPicture(int index, int posKind, int unit, int x, int y, int offX, int offY, int imageW, int imageH, int fixed,
           int setting, int scale, int dispMode, int frames, int count, int charaId, int setting1, int setting2);

  // Draws the picture's surface onto the target; 1 when a timed picture has
  // run out (nothing is drawn then), else 0. While held (the stage drawn
  // without advancing) a timed picture counts only with its count flag.
  int Draw(DDSURFACEDATA* target, DDSURFACEDATA* surface, int hold);
  // Remembers the centre of the character the picture follows (stage pixels)
  // and, for the kinds that follow a character, fixes the picture's stage
  // position there once.
  void CharaCentre(double x, double y);

  int32_t m_nIndex;
  int32_t m_nPosKind;
  int32_t m_nUnit;  // 0 blocks, 1 pixels
  int32_t m_nX, m_nY;
  int32_t m_nOffX, m_nOffY;
  int32_t m_nW, m_nH;  // shown size
  int32_t m_bEnlarged;
  int32_t m_nSetting;
  int32_t m_nDispMode;
  int32_t m_nCharaId;
  int32_t m_nFrames;
  int32_t m_bCount;
  int32_t m_bFixed;
  int32_t m_bPlaced = 0;
  int32_t m_nMemX = 0, m_nMemY = 0;
  int32_t m_nSetting1, m_nSetting2;
  double m_dCentreX = 0, m_dCentreY = 0;
  // The image's own size (the source of a stretched copy).
  int32_t m_nImageW, m_nImageH;
  // A position fixed once from the character's centre (stage pixels).
  int32_t m_bAnchored = 0;
  int32_t m_nAnchorX = 0, m_nAnchorY = 0;

  // The screen position of the picture's top-left for this drawing.
  void Place(int* x, int* y);
};
