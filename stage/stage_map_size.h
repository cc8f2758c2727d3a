// The shape of a stage's block map and the sizes a stage can be played at. A
// block map has a cell for every block of the stage and of the 10-block
// margin round it, its rows a power of two apart: (width + 20) rounded up to
// a power of two, times (height + 20) cells. The number of cells is bounded,
// which bounds what the map holds, whatever size a stage file or a replay
// gives; the rest of the program (pictures, sounds, the characters) is not
// counted in it.
#pragma once

#include <cstdint>

// The most cells a block map may have: 1,310,720, such as a stage of
// 1,004 x 1,260 blocks, 2,028 x 620, 4,076 x 300 or 44 x 20,460. The map
// then holds 214 MiB on a 64-bit build: 160 bytes a cell and the 11
// inheritance flags its block keeps on the heap.
inline constexpr int64_t kStageMapCellsMax = 1'310'720;
// The most the map may hold: its cells and their blocks' flags. What a heap
// adds to each block it hands out is the heap's own and is not counted.
inline constexpr int64_t kStageMapBytesMax = int64_t{256} << 20;

// The block map of a stage of a size: its rows `pitch` (2 to the `shift`)
// cells apart, `rows` rows, `cells` cells in all (at most INT64_MAX). All 0
// when a side is below 1.
struct StageMapShape {
  int64_t pitch = 0;
  int shift = 0;
  int64_t rows = 0;
  int64_t cells = 0;
};
StageMapShape StageMapShapeOf(int width, int height);

// Whether a stage of the size can be played: both sides at least 1 block and
// its map within kStageMapCellsMax.
bool StageSizePlayable(int width, int height);
