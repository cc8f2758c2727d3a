#include "stage/stage_map_size.h"

#include <limits>

#include "objects/world/stage_world.h"

int64_t StageMapCells(int width, int height) {
  if (width < 1 || height < 1) return 0;
  const int64_t columns = int64_t{width} + 2 * kStageMarginBlocks;
  const int64_t rows = int64_t{height} + 2 * kStageMarginBlocks;
  int64_t pitch = 1;
  while (pitch < columns) pitch <<= 1;
  const int64_t most = std::numeric_limits<int64_t>::max();
  return pitch > most / rows ? most : pitch * rows;
}

bool StageSizePlayable(int width, int height) {
  const int64_t cells = StageMapCells(width, height);
  return cells > 0 && cells <= kStageMapCellsMax;
}
