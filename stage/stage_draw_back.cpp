// The stage's background layers and the block map on the back buffer.
#include <algorithm>
#include <cmath>

#include "graphics/dd_blit.h"
#include "graphics/dd_sprite.h"
#include "graphics/surface_table.h"
#include "objects/chara/block_tile.h"
#include "objects/world/obj_math.h"
#include "platform/video/pixel_work.h"
#include "project/stage_data.h"
#include "project/stage_globals.h"
#include "stage/stage.h"
#include "stage/stage_graphics.h"

namespace {

constexpr int kPauseState = 3;
constexpr int kEmptyColour = 16;
constexpr int kMaxTiles = 1000;
constexpr int kMarginPixels = kStageMarginBlocks * 32;
constexpr int kBlockRows = 16;
constexpr int kBlockColumns = 21;
constexpr int kBlockImage = 2;

// The image of background entry i; null when it is not loaded (a zero-sized
// image counts as not loaded).
DDSURFACEDATA* BackgroundImage(int i) {
  if (i < 0 || i >= kBackgroundSurfaces) return nullptr;
  DDSURFACEDATA* s = &g_Surfaces[kFirstBackgroundSurface + i];
  return s->nWidth > 0 && s->nHeight > 0 ? s : nullptr;
}

// Brings an offset into [0, size).
double WrapOffset(double v, int size) {
  v = std::fmod(v, static_cast<double>(size));
  return v < 0 ? v + size : v;
}

int Modulo(int v, int size) {
  const int m = v % size;
  return m < 0 ? m + size : m;
}

// Tiles the image from the screen's top-left corner, the first tile of each
// row and column cut at the source position.
void TileBackground(DDSURFACEDATA* target, DDSURFACEDATA* image, int srcX, int srcY, int transparent) {
  const int w = image->nWidth, h = image->nHeight;
  srcX = Modulo(srcX, w);
  srcY = Modulo(srcY, h);
  int y = 0, sy = srcY;
  for (int row = 0; y < kViewHeight && row < kMaxTiles; ++row) {
    const int th = h - sy;
    int x = 0, sx = srcX;
    for (int tile = 0; x <= kViewWidth - 1 && tile < kMaxTiles; ++tile) {
      const int tw = w - sx;
      DDBlt(target, x, y, tw, th, image, sx, sy, transparent);
      x += tw;
      sx = 0;
    }
    y += th;
    sy = 0;
  }
}

}  // namespace

void cStage::ScrollBackgrounds() {
  if (m_nState == kPauseState) return;
  cVector<cStageSubRec>& layers = g_PlayStage.m_vBackLayers;
  for (int i = 0; i < layers.Count(); ++i) {
    cStageSubRec& e = layers[i];
    DDSURFACEDATA* image = BackgroundImage(i);
    if (e.m_bAutoX) {
      e.m_dAutoX -= e.m_dAutoSpeedX;
      if (image) e.m_dAutoX = WrapOffset(e.m_dAutoX, image->nWidth);
    }
    if (e.m_bAutoY) {
      e.m_dAutoY -= e.m_dAutoSpeedY;
      if (image) e.m_dAutoY = WrapOffset(e.m_dAutoY, image->nHeight);
    }
  }
}

void cStage::DrawBackgrounds(int front) {
  const cVector<cStageSubRec>& layers = g_PlayStage.m_vBackLayers;
  bool anyShown = false;
  for (const cStageSubRec& e : layers) anyShown = anyShown || e.m_bShow;
  if (!front && !anyShown) {
    DDFillSurface(&BackBuffer, kEmptyColour);
    return;
  }
  bool drawn = false, imageDrawn = false;
  for (int i = 0; i < layers.Count(); ++i) {
    const cStageSubRec& e = layers[i];
    if (!e.m_bShow || e.m_nFront != front) continue;
    if (e.m_bFill) {
      DDFillSurface(&BackBuffer, static_cast<uint32_t>(e.m_nFillColour));
      drawn = true;
      continue;
    }
    DDSURFACEDATA* image = BackgroundImage(i);
    if (!image) continue;
    const double viewX = objmath::TruncToInt(m_ScrollX.m_dPos + 0.5) - kMarginPixels;
    const double viewY = objmath::TruncToInt(m_ScrollY.m_dPos) - kMarginPixels;
    const int srcX = objmath::TruncToInt(viewX * e.m_dRateX + (e.m_bAutoX ? e.m_dAutoX : 0));
    const int srcY = objmath::TruncToInt(viewY * e.m_dRateY + (e.m_bAutoY ? e.m_dAutoY : 0));
    // The first image of the back layer covers the screen; every later one
    // and the front layer's keep their transparent colour.
    TileBackground(&BackBuffer, image, srcX, srcY, front || imageDrawn ? 1 : 0);
    drawn = imageDrawn = true;
  }
  if (!front && !drawn) DDFillSurface(&BackBuffer, kEmptyColour);
}

void cStage::DrawBlocks(int front) {
  const int posX = static_cast<int>(m_ScrollX.m_dPos), posY = static_cast<int>(m_ScrollY.m_dPos);
  const int col0 = posX / 32, row0 = posY / 32, offX = posX % 32, offY = posY % 32;
  // The screen's cells that lie on the map (as BlockAt finds them), walked row
  // by row from the top left.
  const int shift = m_ScrollX.m_nShift;
  const int columnEnd = std::min({col0 + kBlockColumns, m_ScrollX.m_nMapExtent, 1 << shift});
  const int rowEnd = std::min(row0 + kBlockRows, m_ScrollY.m_nMapExtent);
  const int cells = g_BlockMap.Count();
  // A tile only puts pixels on the back buffer: without pixel work the walk
  // still asks each cell's conditions (their once-latch may set), and draws nothing.
  const bool drawTiles = !plat::PixelWorkSkipped();
  DDSpriteBegin(1);
  DDSpriteAddLayer(&g_Surfaces[kBlockImage]);
  for (int row = std::max(row0, 0); row < rowEnd; ++row) {
    for (int column = std::max(col0, 0); column < columnEnd; ++column) {
      const int index = column + (row << shift);
      if (index >= cells) break;
      cMapCell& cell = g_BlockMap[index];
      const cBlockDef& b = cell.m_Block;
      if (b.m_sGraphic == 0 || b.m_cLayer != front) continue;
      if (!CheckBlockConds(cell) || b.m_cHidden || !drawTiles) continue;
      DrawBlockTile(b, &BackBuffer, (column - col0) * 32 - offX, (row - row0) * 32 - offY);
    }
  }
  DDSpriteEnd();
}
