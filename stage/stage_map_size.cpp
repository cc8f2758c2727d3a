/*
 * Turns a stage's size into the layout of its block map and judges the size by the resulting cell
 * count alone.
 */
#include "stage/stage_map_size.h"

#include <limits>

#include "database/block_def.h"
#include "objects/world/stage_world.h"
#include "stage/stage.h"

static_assert(kStageMapCellsMax * (int64_t{sizeof(cMapCell)} + kBlockInheritGroups) <= kStageMapBytesMax,
              "the block map's bound keeps what it holds within its bytes");

StageMapShape StageMapShapeOf(int width, int height) {
  StageMapShape map;
  if (width < 1 || height < 1) return map;
  const int64_t columns = int64_t{width} + 2 * kStageMarginBlocks;
  map.rows = int64_t{height} + 2 * kStageMarginBlocks;
  map.pitch = 1;
  // A stage 1,005 blocks wide has 1,025 columns, so its pitch becomes 2,048 and its shift 11.
  while (map.pitch < columns) {
    map.pitch <<= 1;
    ++map.shift;
  }
  const int64_t most = std::numeric_limits<int64_t>::max();
  // Dividing first avoids overflow; a product out of range becomes INT64_MAX, which fails the cap.
  map.cells = map.pitch > most / map.rows ? most : map.pitch * map.rows;
  return map;
}

bool StageSizePlayable(int width, int height) {
  const int64_t cells = StageMapShapeOf(width, height).cells;
  return cells > 0 && cells <= kStageMapCellsMax;
}
