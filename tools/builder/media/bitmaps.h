// The demo's bitmaps, drawn by code: every file of the game's surface table that
// the game loads, the palette bitmap, and the stage backgrounds.
//
// Sheet layouts (cells in pixels):
// - Block.bmp: 32x32 blocks, 15 per row: block graphic n at column n mod 15,
//   row n / 15 (DemoBlockImage).
// - Character1.bmp .. Character8.bmp: 32x32 cells, 15 columns: a character's
//   graphic number is its column (DemoCharaColumn) and its animation frames go
//   down the rows from its base row 0 (DemoCharaFrame).
// - Shot.bmp: 16x16 cells; shot graphic n in row n mod 30, its two animation
//   frames in columns (n / 30) x 2 and the one after (DemoShotImage; row 0 is
//   left empty, as shot graphics are numbered from 1).
// - Item.bmp: 32x32 cells, Item_Mini.bmp: 16x16 cells, 8 per row (DemoItemImage).
// - Mark.bmp: 32x32 marks, 15 per column, mark m at ((m / 15) x 32, (m % 15) x 32).
// - Accessory.bmp: the 32x32 title and challenge cursor at (0,0), the 16x16
//   menu cursor at (64,0), the scroll bar's thumb (64,16) and track (80,16),
//   the small cursor at (0,64) and the edited entry's at (0,80), HUD icons in
//   row 32, the map's lives icon at (0,48), the ranking marker at (16,48), the
//   map hero's two frames per facing in rows 64 and 96 (the right-facing one
//   at (0,96), carrying the flag, is also the challenge list's cleared mark),
//   gauge frames 50x16 at (0,128) and (64,128), fills in rows 144 and 160.
// - Word.bmp: banners "STAGE" (0,0) 128x32, "START" (160,0) 80x32, "REPLAY"
//   (0,32), "CLEAR!" (0,64), "GAME OVER" (0,96) 144x32, digits 32x32 from
//   (0,128) and from (0,160).
// - Symbol.bmp: the letter pictures a..z, 16x16 each in one row.
// - GameMode.bmp: one 32-pixel strip per title-menu entry kind.
// - WorldMapChip.bmp: 32x32 chips, 5 per row (DemoMapChip); WorldEvent.bmp:
//   icon rows of 32, column 0 open and column 32 cleared, the numbered stage
//   icons from row 0 and the story's end sign in row kEventStoryEnd;
//   WorldBack.bmp: the sea under the map (at the map's origin), seen through
//   its empty cells.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace builder {

// Project-relative bitmap names of the stage backgrounds.
inline constexpr const char* kDemoBackgrounds[] = {"bmp\\back\\Sky.bmp", "bmp\\back\\Hills.bmp",
                                                   "bmp\\back\\Cave.bmp"};

enum DemoBlockImage { kImgNone, kImgGround, kImgDirt, kImgBrick, kImgStone, kImgQuestion, kImgUsed, kImgSpring,
                      kImgSpikes, kImgCloud, kImgLadder, kImgWater, kImgGoal, kImgWood, kImgIce, kImgGrassTuft };
inline constexpr int kBlockSheetColumns = 15;
// The icon row of WorldEvent.bmp with the story's end sign.
inline constexpr int kEventStoryEnd = 3;
enum DemoCharaColumn { kColHero, kColWalker, kColJumper, kColShooter, kColSign, kColGoal, kCharaColumns };
inline constexpr int kCharaSheetColumns = 15;
enum DemoCharaFrame { kFrameStand, kFrameWalkA, kFrameWalkB, kFrameJump, kFrameFall, kFrameHurt, kFrameDead };
enum DemoShotImage { kShotHero = 1, kShotEnemy, kShotSpark };
enum DemoItemImage { kItemCoin, kItemGem, kItemHeart, kItemStar };
// kChipSea is an empty cell: the world map's background picture (the sea of
// WorldBack.bmp) shows through it.
enum DemoMapChip { kChipGrass, kChipPath, kChipWater, kChipMountain, kChipTree, kChipBridge, kChipSand, kChipSea };

struct NamedFile {
  std::string name;   // project-relative, '\\' separators
  std::string bytes;  // the whole file
};

// Every bitmap of the demo, the palette bitmap first.
std::vector<NamedFile> DemoBitmaps();

}  // namespace builder
