// The sizes a stage can be played at. A stage's block map has a cell for
// every block of the stage and of the 10-block margin round it, its rows a
// power of two apart: (width + 20) rounded up to a power of two, times
// (height + 20) cells. The map is bounded so that no stage, from a stage file
// or a replay, takes more than 256 MB for it.
#pragma once

#include <cstdint>

// The most cells a block map may have: 1,310,720, such as a stage of
// 1,004 x 1,260 blocks, 2,028 x 620, 4,076 x 300 or 44 x 20,460. With the
// 192 bytes each cell takes, the map stays under 256 MB (240 MiB at most).
inline constexpr int64_t kStageMapCellsMax = 1'310'720;
inline constexpr int64_t kStageMapBytesMax = int64_t{256} << 20;

// The cells of the block map of a stage of the size (at most INT64_MAX); 0
// when a side is below 1.
int64_t StageMapCells(int width, int height);

// Whether a stage of the size can be played: both sides at least 1 block and
// its map within kStageMapCellsMax.
bool StageSizePlayable(int width, int height);
