// What the stage's menu states share: player 0's words read through key
// repeat and the press latch, the buttons they test, the sounds they play and
// the cursor picture.
#pragma once

#include <cstdint>

// The stage's state numbers the menus leave to.
inline constexpr int kStageReadyState = 1;
inline constexpr int kStagePauseState = 3;
inline constexpr int kStageEndState = 7;

inline constexpr uint16_t kMenuDecide = 1;
inline constexpr uint16_t kMenuCancel = 2;
inline constexpr int kMenuSoundDecide = 1;
inline constexpr int kMenuSoundCancel = 2;
inline constexpr int kMenuRowHeight = 16;

struct cMenuKeys {
  uint16_t wDir = 0;
  uint16_t wButtons = 0;
};

// Key repeat and the press latch on player 0, then its words.
cMenuKeys ReadMenuKeys();
// Player 0's button word as it is (no latch).
uint16_t MenuButtonsNow();
// The cursor sound for a vertical move in the direction word.
void PlayMenuMoveSound(uint16_t dir);
// The 16 x 16 cursor at the menu cursor's position.
void DrawMenuCursor();
