/*
 * Keeps one 640 x 480 surface as the picture of a list scene, so that rows are rendered when
 * something changes and merely copied on other frames. AddListScreenSurface must come first; the
 * cursor and accessory cells go straight to the back buffer, after DrawListScreen has covered it.
 */
#include "frontend/list_screen.h"

#include "app/program/program_objects.h"
#include "app/scene/cursor.h"
#include "app/scene/palette_anim.h"
#include "foundation/fatal.h"
#include "foundation/text.h"
#include "frontend/scene_surfaces.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_restore.h"
#include "graphics/dd_surface.h"
#include "graphics/surface_table.h"
#include "project/global_records.h"

namespace {

constexpr int kAccessorySurface = 50;
constexpr int kBarX = 620, kBarY = 160, kRowHeight = 16;

}  // namespace

bool AddListScreenSurface() {
  // Emptying the table first makes the new surface entry 0, the one ListScreenSurface returns.
  ReleaseSceneSurfaces();
  if (!DDAddSurface(g_SceneSurfaces, g_SceneDescs, 640, 480, 1, 0, 0, 0)) {
    FatalQuit();
    return false;
  }
  return true;
}

DDSURFACEDATA* ListScreenSurface() { return g_SceneSurfaces.empty() ? nullptr : &g_SceneSurfaces.At(0); }

void DrawListFrame(DDSURFACEDATA* screen, const char* caption) {
  g_Fonts[2].DrawTextBox(screen, 1, 1, 638, 478);
  g_Fonts[2].DrawText(screen, 320 - StrCountChars(caption) * 32 / 2, 32, caption);
}

void DrawListScrollBar(DDSURFACEDATA* screen, int scroll, int shownRows, int count) {
  // The thumb divides by the count: an empty list has no bar.
  if (count <= 0 || shownRows <= 0) return;
  DDSURFACEDATA* pieces = &g_Surfaces[kAccessorySurface];
  const int track = shownRows * kRowHeight;
  // With 10 of 40 rows shown and scroll 20, the track is 160 high, the thumb starts at 160 + 80 =
  // 240 and is 40 high; at scroll 30 it ends with the track.
  const int thumbY = kBarY + scroll * track / count;
  const int thumbHeight = shownRows * track / count;
  DDBltCore(screen, kBarX, kBarY, 16, track, pieces, 80, 16, 16, 16, 1);
  DDBltCore(screen, kBarX, thumbY, 16, thumbHeight, pieces, 64, 16, 16, 16, 1);
}

void DrawListScreen(const std::function<void()>& render) {
  DDSURFACEDATA* screen = ListScreenSurface();
  if (screen) {
    if (DDIsContentsLost(screen)) {
      render();
      DDClearContentsLost(screen);
    }
    DDBlt(&BackBuffer, 0, 0, 640, 480, screen, 0, 0, 0);
  }
  AnimatePalette();
}

void DrawAccessory(int x, int y, int srcX, int srcY) {
  DDBlt(&BackBuffer, x, y, 16, 16, &g_Surfaces[kAccessorySurface], srcX, srcY, 1);
}

void DrawListCursor() {
  const cCursorState& c = g_Cursor.Current();
  DrawAccessory(c.nX, c.nY, 0, 64);
}
