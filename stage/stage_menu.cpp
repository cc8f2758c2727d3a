/*
 * Feeds the stage's menus from key state 0 and draws their cursor from the accessory surface.
 */
#include "stage/stage_menu.h"

#include "app/input/key_states.h"
#include "app/scene/cursor.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_context.h"
#include "graphics/surface_table.h"
#include "sound/se/ds_sound.h"

namespace {

constexpr int kAccessorySurface = 50;
constexpr int kCursorSrcX = 64, kCursorSrcY = 0, kCursorSize = 16;
constexpr int kVerticalMoves = 2;
constexpr int kCursorSound = 0;
constexpr uint16_t kLatchMask = 31;

}  // namespace

cMenuKeys ReadMenuKeys() {
  cMenuKeys keys;
  // Without key states the caller gets zero words, which read as no move and no button.
  if (g_KeyStates.empty()) return keys;
  cKeyState& k = g_KeyStates.At(0);
  k.ApplyRepeat();
  k.LatchPress(kLatchMask);
  // Copied only after both calls above have worked on the key state, so the menu sees repeated and
  // latched input.
  keys.wDir = k.m_wDir;
  keys.wButtons = k.m_wButtons;
  return keys;
}

uint16_t MenuButtonsNow() { return g_KeyStates.empty() ? 0 : g_KeyStates.At(0).m_wButtons; }

void PlayMenuMoveSound(uint16_t dir) { DS_PlayOnCursor(dir, kVerticalMoves, kCursorSound); }

void DrawMenuCursor() {
  const cCursorState& c = g_Cursor.Current();
  DDBlt(&BackBuffer, c.nX, c.nY, kCursorSize, kCursorSize, &g_Surfaces[kAccessorySurface], kCursorSrcX, kCursorSrcY, 1);
}
