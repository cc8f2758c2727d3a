/*
 * Draws the demo's pictures in code, from letter patterns and integer arithmetic, so that the same
 * pixels come out each time. DemoBitmaps is the way in: it has the sheet and picture functions
 * each fill a canvas, then encodes the canvases with the one palette they share. Colours are
 * palette indices, got mostly from Shade and Grey. In the sheets a cell's place carries its
 * meaning: constants such as kColHero or kItemCoin give the column or row, so renumbering one
 * moves its picture. Later drawing covers earlier, so the order of calls within a picture matters.
 */
#include "tools/builder/media/bitmaps.h"

#include <functional>

#include "tools/builder/media/canvas.h"
#include "tools/builder/media/palette.h"

namespace builder {

namespace {

using pal::Grey;
using pal::Shade;
using Rows = std::vector<std::string>;

const uint8_t kInk = pal::kBlack;

// ---- 16x16 sprites, drawn at twice their size into 32x32 cells ----

const Rows kHeroBody = {
    ".....KKKKK......", "....KRRRRRK.....", "...KRRRRRRRKK...", "...KKKSSSKKK....", "...KSSKSSKSK....",
    "...KSSSSSSSK....", "....KSSSSSK.....", "...KKRRRRRKK....", "..KSKRRRRRKSK...", "..KSKRRRRRKSK...",
    "...KKBBBBBKK....", "....KBBBBBK.....",
};
// Each set has four rows, which complete the twelve of kHeroBody to the sixteen of a full cell.
// DrawHero picks a set by its index here, so the order counts.
const Rows kHeroLegs[] = {
    {"....KBBKBBK.....", "....KBBKBBK.....", "...KKKK.KKKK....", "...KKKK.KKKK...."},  // stand
    {"...KBBK.KBBK....", "..KBBK...KBBK...", "..KKKK...KKKK...", "................"},  // walk A
    {"....KBBKBK......", "....KBBBK.......", "....KKKKK.......", "....KKKK........"},  // walk B
    {"...KBBK.KBBK....", "..KBK.....KBK...", ".KKK.......KKK..", "................"},  // jump
};
const std::string kHeroKey = "K16 R35 S" + std::to_string(Shade(kOrange, 12)) + " B" +
                             std::to_string(Shade(kBlue, 6)) + " W31";

// Fourteen rows drawn double take 28 pixels, which leaves the bottom four of the cell for the feet
// that DrawBouncing adds at y + 28 or y + 30.
const Rows kWalker = {
    "................", "................", "................", "......KKKK......", "....KKGGGGKK....",
    "...KGGGGGGGGK...", "..KGGWWGGWWGGK..", "..KGGWKGGWKGGK..", ".KGGGGGGGGGGGGK.", ".KGGGGGGGGGGGGK.",
    ".KGGKGGGGGGKGGK.", ".KGGGKKKKKKGGGK.", "..KGGGGGGGGGGK..", "...KKKKKKKKKK...",
};
const Rows kJumper = {
    "................", "................", "...KKK....KKK...", "..KWWKK..KKWWK..", "..KWKYK..KYKWK..",
    "..KKYYYKKYYYKK..", ".KYYYYYYYYYYYYK.", ".KYYKKKKKKKKYYK.", ".KYYYYYYYYYYYYK.", "..KYYYYYYYYYYK..",
    "..KYYLLLLLLYYK..", "..KYLLLLLLLLYK..", "...KKYYKKYYKK...",
};
const Rows kShooter = {
    "................", "................", "................", ".....KKKKKK.....", "....KMMMMMMK....",
    "...KMMWKMMMMK...", "KKKKMMKKMMMMK...", "KDDDDDDDMMMMK...", "KDDDDDDDMMMMK...", "KKKKMMMMMMMMK...",
    "...KMMMMMMMMK...", "..KKKKKKKKKKKK..", "..KMMMMMMMMMMK..", "..KMMKMMMMKMMK..", "..KKKKKKKKKKKK..",
};
const Rows kSign = {
    "................", "................", "..KKKKKKKKKKKK..", "..KNNNNNNNNNNK..", "..KNWWWNNWWNNK..",
    "..KNNNNNNNNNNK..", "..KNWWNNWWWNNK..", "..KNNNNNNNNNNK..", "..KKKKKKKKKKKK..", ".......KK.......",
    ".......KK.......", ".......KK.......", ".......KK.......", "......KKKK......",
};
const Rows kFlag = {
    "...KK...........", "...KKRRRRRR.....", "...KKRRRRRRRR...", "...KKRRRWRRRRR..", "...KKRRWWWRRRR..",
    "...KKRRRWRRRR...", "...KKRRRRRR.....", "...KK...........", "...KK...........", "...KK...........",
    "...KK...........", "...KK...........", "...KK...........", "..KKKK..........", ".KKKKKK.........",
};

// Joins letters and palette indices into the key text that Sprite takes: {'K', 16}, {'W', 31}
// becomes "K16 W31 ". The dot of the patterns is given no colour in these keys.
std::string Key(std::initializer_list<std::pair<char, int>> pairs) {
  std::string key;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"  // GCC 12, optimised: a false overlap inside std::string
  for (auto [c, v] : pairs) key += std::string(1, c) + std::to_string(v) + " ";
#pragma GCC diagnostic pop
  return key;
}

void DrawHero(Canvas& c, int x, int y, int frame) {
  Rows rows = kHeroBody;
  // Jumping and falling share the last set of legs. Hurt and dead fall through to the standing
  // set, so those two frames differ from standing by their colours alone.
  int legs = frame == kFrameWalkA ? 1 : frame == kFrameWalkB ? 2 : (frame == kFrameJump || frame == kFrameFall) ? 3 : 0;
  for (const std::string& r : kHeroLegs[legs]) rows.push_back(r);
  if (frame == kFrameJump) {  // arms up
    // These are rows 8 and 7 of kHeroBody changed over, which lifts the hands by one row, or two
    // pixels on the sheet. The falling frame keeps the body as it is.
    rows[7] = "..KSKRRRRRKSK...";
    rows[8] = "...KKRRRRRKK....";
  }
  std::string key = kHeroKey;
  if (frame == kFrameHurt) key = "K16 R" + std::to_string(Shade(kRed, 12)) + " S31 B" + std::to_string(Shade(kBlue, 10));
  if (frame == kFrameDead) key = "K16 R" + std::to_string(Grey(8)) + " S" + std::to_string(Grey(12)) + " B" + std::to_string(Grey(6));
  c.Sprite(x, y, rows, key, 2);
}

// Animates an enemy from a single pattern by moving it: 2 pixels down for walk B, 4 up for the
// jump. A pattern therefore needs two empty rows at its top, or the jump would reach into the cell
// above, and at most fifteen rows in all, as 2 + 30 pixels just fill the 32 of the cell.
void DrawBouncing(Canvas& c, int x, int y, const Rows& rows, const std::string& key, int frame) {
  int dy = frame == kFrameWalkB ? 2 : frame == kFrameJump ? -4 : 0;
  std::string k = key;
  // One grey key serves every pattern passed here, so it must name each letter that any of them
  // uses. A new letter in a pattern needs an entry here as well as in the caller's key.
  if (frame == kFrameDead) k = Key({{'K', kInk}, {'G', Grey(9)}, {'Y', Grey(9)}, {'L', Grey(12)}, {'W', Grey(14)},
                                    {'M', Grey(9)}, {'D', Grey(5)}, {'N', Grey(9)}, {'R', Grey(9)}});
  c.Sprite(x, y + dy, rows, k, 2);
  // The feet are placed from y and not y + dy, so they stay on the ground while the body bobs.
  // Frames other than standing and the two walking ones get no feet.
  if (frame == kFrameWalkA || frame == kFrameStand) c.Rect(x + 6, y + 28, 6, 2, kInk), c.Rect(x + 20, y + 28, 6, 2, kInk);
  if (frame == kFrameWalkB) c.Rect(x + 4, y + 30, 6, 2, kInk), c.Rect(x + 22, y + 30, 6, 2, kInk);
}

Canvas CharacterSheet(bool alternate) {
  Canvas c(kCharaSheetColumns * 32, 32 * 8);
  for (int f = 0; f < 8; ++f) {
    const int y = f * 32;
    // The sheet has eight rows of frames; a row past kFrameDead repeats the standing frame, so
    // that it is not left blank.
    const int frame = f <= kFrameDead ? f : kFrameStand;
    DrawHero(c, kColHero * 32, y, frame);
    // The alternate sheet differs only in its walker, which is blue instead of green.
    const int g = alternate ? Shade(kBlue, 7) : Shade(kGreen, 8);
    DrawBouncing(c, kColWalker * 32, y, kWalker, Key({{'K', kInk}, {'G', g}, {'W', 31}}), frame);
    DrawBouncing(c, kColJumper * 32, y, kJumper,
                 Key({{'K', kInk}, {'Y', Shade(kLime, 8)}, {'L', Shade(kYellow, 12)}, {'W', 31}}), frame);
    DrawBouncing(c, kColShooter * 32, y, kShooter,
                 Key({{'K', kInk}, {'M', Grey(9)}, {'D', Grey(4)}, {'W', Shade(kRed, 9)}}), frame);
    if (frame == kFrameWalkB) c.Disc(kColShooter * 32 + 2, y + 15, 3, Shade(kOrange, 10));  // muzzle flash
    c.Sprite(kColSign * 32, y, kSign, Key({{'K', kInk}, {'N', Shade(kBrown, 9)}, {'W', Shade(kBrown, 13)}}), 2);
    // The sign and the flag have no poses. They change with the parity of the row instead: the
    // sign gains a bright dot, and the flag drops one pixel and brightens by one shade.
    if (f % 2) c.Set(kColSign * 32 + 16, y + 2, Shade(kYellow, 12));
    c.Sprite(kColGoal * 32, y + (f % 2), kFlag, Key({{'K', Grey(5)}, {'R', Shade(kRed, 8 + f % 2)}, {'W', 31}}), 2);
  }
  return c;
}

// ---- blocks ----

void DrawBlock(Canvas& c, int x, int y, int image) {
  switch (image) {
    case kImgGround:
      c.Rect(x, y, 32, 32, Shade(kBrown, 6));
      // The multiplications scatter the specks without random numbers, so the picture stays the
      // same on each run. The remainders keep them inside the cell: x is at most 28 with a width
      // of 3, and y at most 12 + 17 with a height of 2. Starting at 12 also clears the grass and
      // its fringe, which end at row 9.
      for (int i = 0; i < 8; ++i) c.Rect(x + (i * 13) % 29, y + 12 + (i * 7) % 18, 3, 2, Shade(kBrown, 4));
      c.Rect(x, y, 32, 8, Shade(kGreen, 8));
      for (int i = 0; i < 32; i += 4) c.Rect(x + i, y + 8, 2, 2, Shade(kGreen, 6));
      break;
    case kImgDirt:
      c.Rect(x, y, 32, 32, Shade(kBrown, 6));
      for (int i = 0; i < 10; ++i) c.Rect(x + (i * 11) % 29, y + (i * 17) % 29, 3, 2, Shade(kBrown, 4));
      break;
    case kImgBrick:
      c.Rect(x, y, 32, 32, Shade(kRed, 5));
      // Four courses of seven pixels of brick and one of mortar. Odd courses start their joints
      // half a brick later: course 0 has them at 0 and 16, course 1 at 8 and 24.
      for (int r = 0; r < 4; ++r) {
        c.Rect(x, y + r * 8 + 7, 32, 1, Grey(3));
        for (int i = (r % 2) * 8; i < 32; i += 16) c.Rect(x + i, y + r * 8, 1, 7, Grey(3));
      }
      break;
    case kImgStone:
      c.Rect(x, y, 32, 32, Grey(8));
      c.Frame(x, y, 32, 32, Grey(4), 2);
      c.Rect(x + 2, y + 2, 28, 2, Grey(12));
      break;
    case kImgQuestion:
    case kImgUsed:
      // The used block shares the plate and frame of the question block and loses only the mark
      // and the yellow, so the two line up when one replaces the other.
      c.Rect(x, y, 32, 32, image == kImgQuestion ? Shade(kYellow, 8) : Shade(kBrown, 7));
      c.Frame(x, y, 32, 32, kInk);
      if (image == kImgQuestion) c.ShadowText(x + 11, y + 9, "?", 31, Shade(kBrown, 5), 2);
      break;
    case kImgSpring:
      for (int i = 0; i < 4; ++i) c.Rect(x + 6, y + 10 + i * 5, 20, 2, Grey(11));
      c.Rect(x + 2, y + 4, 28, 5, Shade(kRed, 7));
      c.Rect(x + 2, y + 27, 28, 5, Grey(6));
      break;
    case kImgSpikes:
      // Each spike widens by two pixels every four rows: 1 wide at the tip, then 3, 5 and 7. At
      // the widest it covers pixels 1 to 7 of its 8, so neighbours do not touch. The base strip is
      // drawn afterwards over the last two rows.
      for (int s = 0; s < 4; ++s)
        for (int j = 0; j < 16; ++j) c.Rect(x + s * 8 + 4 - j / 4, y + 16 + j, 1 + (j / 4) * 2, 1, Grey(12 - j / 4));
      c.Rect(x, y + 30, 32, 2, Grey(4));
      break;
    case kImgCloud:
      c.Disc(x + 9, y + 12, 8, 31), c.Disc(x + 22, y + 10, 9, 31), c.Rect(x + 2, y + 12, 28, 8, 31);
      c.Rect(x + 2, y + 18, 28, 2, Grey(12));
      break;
    case kImgLadder:
      c.Rect(x + 6, y, 3, 32, Shade(kBrown, 9)), c.Rect(x + 23, y, 3, 32, Shade(kBrown, 9));
      for (int i = 2; i < 32; i += 8) c.Rect(x + 9, y + i, 14, 3, Shade(kBrown, 11));
      break;
    case kImgWater:
      c.Rect(x, y, 32, 32, Shade(kSky, 6));
      for (int i = 0; i < 32; i += 8) c.Rect(x + i, y + 2 + (i / 8) % 2, 5, 1, Shade(kSky, 12));
      break;
    case kImgGoal:
      c.Rect(x, y, 32, 32, Shade(kYellow, 9));
      c.Frame(x, y, 32, 32, Shade(kOrange, 5), 2);
      c.Text(x + 4, y + 12, "GOAL", Shade(kRed, 6));
      break;
    case kImgWood:
      c.Rect(x, y, 32, 12, Shade(kBrown, 9));
      c.Rect(x, y + 11, 32, 1, Shade(kBrown, 4));
      break;
    case kImgIce:
      c.Rect(x, y, 32, 32, Shade(kCyan, 12));
      c.Frame(x, y, 32, 32, Shade(kCyan, 8));
      c.Rect(x + 5, y + 5, 8, 2, 31);
      break;
    case kImgGrassTuft:
      // Odd blades start 4 pixels higher and are 4 longer, so that both kinds end at the cell's
      // bottom edge: 24 + 8 and 20 + 12 are each 32.
      for (int i = 0; i < 5; ++i) c.Rect(x + 4 + i * 6, y + 24 - (i % 2) * 4, 2, 8 + (i % 2) * 4, Shade(kGreen, 9));
      break;
    default:
      // An image number without a case draws nothing and leaves its cell as the canvas was made.
      break;
  }
}

// ---- items and shots ----

void DrawItem(Canvas& c, int x, int y, int item, int size) {
  // Centre and radius scale with the cell, so one drawing serves both item sheets and the HUD
  // icons: size 32 gives m = 16 and r = 12, size 16 gives 8 and 6.
  const int m = size / 2, r = size / 2 - size / 8;
  switch (item) {
    case kItemCoin:
      c.Disc(x + m, y + m, r, Shade(kOrange, 5));
      c.Disc(x + m, y + m, r - 1, Shade(kYellow, 9));
      c.Rect(x + m - 1, y + m - r / 2, 2, r, Shade(kOrange, 6));
      break;
    case kItemGem:
      for (int j = 0; j < r * 2; ++j) {
        // Half the width of this row of the diamond. With r = 12 it climbs from 0 to 12 at the
        // middle row and falls to 1 at the last, so the rows are 1 to 25 pixels wide; the lower
        // half is darker.
        int w = j < r ? j : 2 * r - j;
        c.Rect(x + m - w, y + m - r + j, w * 2 + 1, 1, Shade(kCyan, j < r ? 11 : 7));
      }
      break;
    case kItemHeart:
      c.Disc(x + m - r / 2, y + m - r / 3, r / 2 + 1, Shade(kPink, 7));
      c.Disc(x + m + r / 2, y + m - r / 3, r / 2 + 1, Shade(kPink, 7));
      // The point of the heart, laid over the two discs: with r = 12 the rows shrink from 25
      // pixels to 3.
      for (int j = 0; j < r; ++j) c.Rect(x + m - r + j, y + m + j - r / 3, 2 * (r - j) + 1, 1, Shade(kPink, 7));
      // The letters do not scale with the cell as the heart does, so the small heart goes without
      // them.
      if (size >= 32) c.Text(x + m - 8, y + m - 5, "1UP", 31);
      break;
    case kItemStar:
      c.Disc(x + m, y + m, r / 2, Shade(kYellow, 10));
      for (int k = 0; k < r; ++k) {
        c.Set(x + m, y + m - k, Shade(kYellow, 10)), c.Set(x + m - k, y + m, Shade(kYellow, 10));
        c.Set(x + m + k, y + m, Shade(kYellow, 10)), c.Set(x + m, y + m + k, Shade(kYellow, 10));
      }
      break;
    default:
      break;
  }
}

Canvas ItemSheet(int size) {
  Canvas c(size * 8, size * 2);
  // The item number is the column, so the four items must stay consecutive and below 8 to land on
  // the sheet. The second row of cells stays empty.
  for (int i = kItemCoin; i <= kItemStar; ++i) DrawItem(c, i * size, 0, i, size);
  return c;
}

// One shot graphic's two animation frames at (x, y) and (x + 16, y).
void DrawShot(Canvas& c, int x, int y, int shot) {
  // Moving x along with the frame puts the second picture in the next cell. The frame number also
  // makes the change: the hero's shot and the spark shrink by a pixel, the enemy's brightens.
  for (int frame = 0; frame < 2; ++frame, x += 16) {
    switch (shot) {
      case kShotHero:
        c.Disc(x + 8, y + 8, 6 - frame, Shade(kOrange, 7)), c.Disc(x + 9, y + 8, 3, Shade(kYellow, 12));
        break;
      case kShotEnemy:
        c.Disc(x + 8, y + 8, 5, Shade(kViolet, 6 + frame)), c.Disc(x + 8, y + 8, 2, Shade(kPink, 12));
        break;
      case kShotSpark:
        for (int k = 0; k < 6 - frame; ++k)
          c.Set(x + 8 + k, y + 8 - k, 31), c.Set(x + 8 - k, y + 8 + k, 31), c.Set(x + 8 + k, y + 8 + k, 31),
              c.Set(x + 8 - k, y + 8 - k, 31);
        break;
      default:
        break;
    }
  }
}

Canvas ShotSheet() {
  // Each shot number has a row of its own, 16 pixels high; only the first two of its eight cells
  // are drawn.
  Canvas c(16 * 8, 16 * 30);
  for (int shot = kShotHero; shot <= kShotSpark; ++shot) DrawShot(c, 0, shot * 16, shot);
  return c;
}

// ---- interface pictures ----

Canvas WordSheet() {
  Canvas c(320, 192);
  // Centres a word in a strip w wide and 32 high. The scale drops from 3 until the word leaves 4
  // pixels spare, but not below 1, where a longer word would overrun. At scale 3 the letters count
  // as 21 high, so they start (32 - 21) / 2 = 5 down.
  auto banner = [&](int x, int y, int w, const std::string& text, uint8_t colour) {
    int scale = 3;
    while (scale > 1 && Canvas::TextWidth(text, scale) > w - 4) --scale;
    c.ShadowText(x + (w - Canvas::TextWidth(text, scale)) / 2, y + (32 - 7 * scale) / 2, text, colour, kInk, scale);
  };
  banner(0, 0, 128, "STAGE", Shade(kYellow, 10));
  banner(160, 0, 80, "START", Shade(kLime, 10));
  banner(0, 32, 128, "REPLAY", Shade(kSky, 10));
  banner(0, 64, 128, "CLEAR!", Shade(kOrange, 10));
  banner(0, 96, 144, "GAME OVER", Shade(kRed, 9));
  // Ten cells of 32 fill the sheet's width, so a digit's cell starts at 32 times its value: 7 is
  // drawn at 7 * 32 + 4 = 228. The upper row is yellow, the lower one white.
  for (int d = 0; d < 10; ++d) {
    c.ShadowText(d * 32 + 4, 128 + 4, std::to_string(d), Shade(kYellow, 10), kInk, 3);
    c.ShadowText(d * 32 + 4, 160 + 4, std::to_string(d), 31, kInk, 3);
  }
  return c;
}

Canvas AccessorySheet() {
  Canvas c(128, 176);
  // Title cursor: a right-pointing arrow.
  for (int j = 0; j < 20; ++j) c.Rect(8, 6 + j, (j < 10 ? j : 19 - j) + 1, 1, Shade(kYellow, 9));
  // Menu cursor and small cursor.
  for (int j = 0; j < 12; ++j) c.Rect(64 + 3, 2 + j, (j < 6 ? j : 11 - j) + 1, 1, 31);
  // The 12-row arrows widen from 1 to 6 pixels and narrow again. Rows 5 and 6 are both 6 wide (11
  // - 6 + 1), which keeps the tip symmetrical.
  for (int j = 0; j < 12; ++j) c.Rect(3, 64 + 2 + j, (j < 6 ? j : 11 - j) + 1, 1, Shade(kYellow, 10));
  // The entry's cursor while its value is edited: the small cursor dimmed.
  for (int j = 0; j < 12; ++j) c.Rect(3, 80 + 2 + j, (j < 6 ? j : 11 - j) + 1, 1, Grey(9));
  // Scroll-bar pieces, stretched to the list's height: the thumb and the track.
  c.Rect(64 + 4, 16, 8, 16, Grey(13));
  c.Rect(80 + 7, 16, 2, 16, Grey(6));
  // HUD icons at row 32: total score, stage score, HP, SP, lives.
  DrawItem(c, 0, 32, kItemStar, 16);
  DrawItem(c, 16, 32, kItemCoin, 16);
  DrawItem(c, 32, 32, kItemHeart, 16);
  c.Disc(48 + 8, 32 + 8, 6, Shade(kBlue, 9));
  // Drawn double, this is 16 by 12 pixels. The HUD icon sits at the top of its cell; the map's
  // icon is moved down by 2, which centres it in 16.
  const std::vector<std::string> face = {"..KKKK..", ".KRRRRK.", "KSSSSSSK", "KSKSSKSK", ".KSSSSK.", "..KKKK.."};
  c.Sprite(64, 32, face, "K16 R35 S" + std::to_string(Shade(kOrange, 12)), 2);
  // The world map's lives icon.
  c.Sprite(0, 48 + 2, face, "K16 R35 S" + std::to_string(Shade(kOrange, 12)), 2);
  // Map marker.
  c.Disc(16 + 8, 48 + 8, 6, Shade(kRed, 7)), c.Disc(16 + 8, 48 + 8, 2, 31);
  // The world map's walking hero, two frames per facing: down (0,64) (32,64), up
  // (64,64) (96,64), left (64,96) (96,96), right (0,96) (32,96). The figure
  // keeps to the right half of each cell, clear of the small cursors at (0,64)
  // and (0,80).
  const std::vector<std::string> legs[2] = {{"..BBBB..", "..BB.BB.", ".KK...KK"}, {"..BBBB..", ".BB..BB.", ".KK..KK."}};
  // The order is down, up, left, right. The cells table below is read with the same index, so the
  // two must be changed together.
  const std::vector<std::string> heads[4] = {
      {"..RRRR..", ".RRRRRR.", ".SSSSSS.", ".SKSSKS.", "..SSSS..", ".RRRRRR.", "SRRRRRRS", "SRRRRRRS"},
      {"..RRRR..", ".RRRRRR.", ".RRRRRR.", ".RRRRRR.", "..SSSS..", ".RRRRRR.", "SRRRRRRS", "SRRRRRRS"},
      {"..RRRR..", "RRRRRR..", ".SSSSS..", ".KSSSS..", "..SSSS..", "..RRRR..", "..RRRS..", "..RRRS.."},
      {"..RRRR..", "..RRRRRR", "..SSSSS.", "..SSSSK.", "..SSSS..", "..RRRR..", "..SRRR..", "..SRRR.."}};
  const int cells[4][2] = {{0, 64}, {64, 64}, {64, 96}, {0, 96}};
  const std::string key = "K16 R35 B" + std::to_string(Shade(kBlue, 8)) + " S" + std::to_string(Shade(kOrange, 12));
  for (int facing = 0; facing < 4; ++facing)
    for (int frame = 0; frame < 2; ++frame) {
      // Eight rows of head and body and three of legs make 22 pixels, so the offset of 5 leaves 5
      // free below as well. The width of 16 fits exactly in the right half of the cell.
      std::vector<std::string> rows = heads[facing];
      rows.insert(rows.end(), legs[frame].begin(), legs[frame].end());
      c.Sprite(cells[facing][0] + frame * 32 + 16, cells[facing][1] + 5, rows, key, 2);
    }
  // The cell at (0,96) is also the challenge list's cleared mark: facing
  // right, the hero carries the goal's red flag behind him, in both frames so
  // that it does not blink on the map.
  for (int frame = 0; frame < 2; ++frame) {
    const int x = frame * 32, y = 96;
    c.Rect(x + 12, y + 2, 2, 26, Grey(6));
    c.Rect(x + 11, y + 27, 4, 2, Grey(4));
    // The subtracted amount goes 5 to 1 and back to 5, and is added to the left edge too. The
    // right edge thus stays at x + 12, against the pole, while the free edge comes to a blunt
    // point.
    for (int j = 0; j < 10; ++j) c.Rect(x + 2 + (j < 5 ? 5 - j : j - 4), y + 3 + j, 10 - (j < 5 ? 5 - j : j - 4), 1, Shade(kRed, 8));
    c.Rect(x + 7, y + 6, 3, 3, 31);
  }
  // Gauge frames and fills.
  for (int x : {0, 64}) {
    // The hollow inside the one-pixel frame is 48 by 14, the size of the fills drawn below, so a
    // full gauge covers it exactly.
    c.Frame(x, 128, 50, 16, 31);
    c.Rect(x + 1, 129, 48, 14, Grey(2));
  }
  c.Rect(0, 144, 48, 14, Shade(kGreen, 8)), c.Rect(64, 144, 48, 14, Shade(kBlue, 9));
  c.Rect(0, 160, 48, 14, Shade(kRed, 8)), c.Rect(64, 160, 48, 14, Shade(kOrange, 8));
  return c;
}

Canvas SymbolSheet() {
  Canvas c(26 * 16, 16);
  for (int i = 0; i < 26; ++i) {
    // The remainder starts the hues again when they run out, which keeps the cast within the hues
    // there are.
    c.Rect(i * 16 + 1, 1, 14, 14, Shade(static_cast<Hue>(i % kHueCount), 5));
    c.Text(i * 16 + 3, 2, std::string(1, static_cast<char>('A' + i)), 31, 2);
  }
  return c;
}

Canvas MarkSheet() {
  Canvas c(64, 480);
  for (int m = 0; m < 30; ++m) {
    // Fifteen marks to a column, two columns: mark 17 lies at x = 32, y = 2 * 32 = 64.
    const int x = (m / 15) * 32, y = (m % 15) * 32;
    c.Disc(x + 16, y + 16, 13, Shade(static_cast<Hue>(m % kHueCount), 6));
    std::string t = std::to_string(m);
    c.Text(x + 16 - Canvas::TextWidth(t) / 2, y + 13, t, 31);
  }
  return c;
}

Canvas GameModeSheet() {
  // One 32-pixel strip per title-menu entry kind, in kind order.
  const char* kModes[] = {"NEW GAME", "CONTINUE", "CHALLENGE", "FREE PLAY", "REPLAY", "OPTIONS", "EXIT"};
  // The 7 here and in the loop is the number of names in kModes; an entry added there needs both
  // raised.
  Canvas c(192, 32 * 7);
  for (int i = 0; i < 7; ++i) c.ShadowText(8, i * 32 + 9, kModes[i], 31, Shade(kBlue, 3), 2);
  return c;
}

Canvas TitlePicture() {
  Canvas c(640, 480);
  c.Gradient(0, 0, 640, 360, kSky, 4, 13);
  // The hills are whole discs centred at 380 or 400. The ground is drawn after them to hide their
  // lower parts.
  for (int i = 0; i < 5; ++i) c.Disc(80 + i * 130, 380 + (i % 2) * 20, 110, Shade(kGreen, 5 + i % 2));
  c.Rect(0, 400, 640, 80, Shade(kBrown, 6));
  c.Rect(0, 400, 640, 10, Shade(kGreen, 8));
  c.Disc(540, 80, 36, Shade(kYellow, 12));
  c.ShadowText(320 - Canvas::TextWidth("DEMO QUEST", 8) / 2, 80, "DEMO QUEST", Shade(kYellow, 10), kInk, 8);
  c.ShadowText(320 - Canvas::TextWidth("A SMALL ADVENTURE", 2) / 2, 160, "A SMALL ADVENTURE", 31, kInk, 2);
  // The hero is 32 pixels high, so starting at 368 puts the feet on the ground line at 400.
  DrawHero(c, 100, 368, kFrameStand);
  c.Sprite(500, 368, kWalker, Key({{'K', kInk}, {'G', Shade(kGreen, 8)}, {'W', 31}}), 2);
  return c;
}

Canvas LoadingPicture() {
  Canvas c(640, 480, kInk);
  c.ShadowText(320 - Canvas::TextWidth("NOW LOADING", 4) / 2, 220, "NOW LOADING", 31, Grey(5), 4);
  return c;
}

Canvas WindowPicture() {
  Canvas c(640, 480);
  c.Gradient(0, 0, 640, 480, kBlue, 2, 5);
  for (int y = 0; y < 480; y += 4) c.Rect(0, y, 640, 1, Shade(kBlue, 1));
  return c;
}

Canvas StatusBar() {
  Canvas c(640, 20);
  c.Gradient(0, 0, 640, 20, -1, 5, 2);
  c.Rect(0, 19, 640, 1, Grey(9));
  return c;
}

Canvas DebugFont() {
  Canvas c(256, 16);
  c.Text(0, 0, "0123456789ABCDEFGHIJKLMNOPQRSTUV", 31);
  c.Text(0, 8, "WXYZ!?-+.:/", 31);
  return c;
}

void DrawChip(Canvas& c, int x, int y, int chip) {
  switch (chip) {
    case kChipGrass:
      c.Rect(x, y, 32, 32, Shade(kGreen, 8));
      for (int i = 0; i < 4; ++i) c.Rect(x + 4 + i * 7, y + 6 + (i * 9) % 20, 2, 3, Shade(kGreen, 6));
      break;
    case kChipPath:
      // The path keeps a 4-pixel border of grass on all sides, so paths in neighbouring cells look
      // like separate slabs.
      c.Rect(x, y, 32, 32, Shade(kGreen, 8)), c.Rect(x + 4, y + 4, 24, 24, Shade(kBrown, 11));
      break;
    case kChipWater:
      c.Rect(x, y, 32, 32, Shade(kBlue, 7));
      c.Rect(x + 4, y + 8, 8, 1, Shade(kSky, 12)), c.Rect(x + 18, y + 20, 8, 1, Shade(kSky, 12));
      break;
    case kChipMountain:
      c.Rect(x, y, 32, 32, Shade(kGreen, 8));
      // Row j is j + 1 pixels wide and centred on x + 16, from a single pixel at the peak to 26 at
      // the foot. The first eight rows are lighter, as a snowy cap.
      for (int j = 0; j < 26; ++j) c.Rect(x + 16 - j / 2, y + 4 + j, j + 1, 1, Grey(j < 8 ? 15 : 8));
      break;
    case kChipTree:
      c.Rect(x, y, 32, 32, Shade(kGreen, 8)), c.Rect(x + 14, y + 20, 4, 10, Shade(kBrown, 5));
      c.Disc(x + 16, y + 13, 10, Shade(kGreen, 4));
      break;
    case kChipBridge:
      c.Rect(x, y, 32, 32, Shade(kBlue, 7)), c.Rect(x, y + 6, 32, 20, Shade(kBrown, 9));
      for (int i = 0; i < 32; i += 6) c.Rect(x + i, y + 6, 1, 20, Shade(kBrown, 5));
      break;
    case kChipSand:
      c.Rect(x, y, 32, 32, Shade(kYellow, 12));
      break;
    default:
      break;
  }
}

Canvas MapChipSheet() {
  Canvas c(160, 64);
  // Five chips to a row: chip 6 is at (32, 32). The two rows have room for numbers up to 9.
  for (int i = kChipGrass; i <= kChipSand; ++i) DrawChip(c, (i % 5) * 32, (i / 5) * 32, i);
  return c;
}

// A stage's icon: a numbered disc, red while open and gold once cleared. The
// story's end sign is a gold banner saying END, the same in both columns.
Canvas WorldEventSheet() {
  Canvas c(64, 128);
  for (int row = 0; row < 4; ++row)
    for (int cleared = 0; cleared < 2; ++cleared) {
      const int x = cleared * 32, y = row * 32;
      if (row == kEventStoryEnd) {
        c.Rect(x + 2, y + 8, 28, 16, kInk);
        c.Rect(x + 3, y + 9, 26, 14, Shade(kYellow, 10));
        c.Text(x + 7, y + 13, "END", kInk);
        // Skips the numbered disc, so the number row + 1 is not shown for the sign's row.
        continue;
      }
      c.Disc(x + 16, y + 16, 12, kInk);
      c.Disc(x + 16, y + 16, 10, cleared ? Shade(kYellow, 9) : Shade(kRed, 7));
      c.Text(x + 14, y + 13, std::to_string(row + 1), 31);
    }
  return c;
}

// The sea under the world map: the water chip's colour with waves that
// drift from cell to cell, and a lighter shore band round the island.
Canvas WorldBack() {
  Canvas c(640, 480, Shade(kBlue, 7));
  // The shore band is one 32-pixel cell thick and lies one cell in from the edge, as 32 + 576 + 32
  // = 640 and 32 + 416 + 32 = 480. The waves come later and cross it too.
  c.Frame(32, 32, 576, 416, Shade(kSky, 8), 32);
  // Each line of waves starts 0, 11 or 22 pixels in, in turn. With the step of 40 this does not
  // match the 32-pixel cells, so no grid shows.
  for (int y = 0; y < 480; y += 16)
    for (int x = (y / 16) % 3 * 11; x < 640; x += 40) c.Rect(x, y + 6, 8, 1, Shade(kSky, 12));
  return c;
}

Canvas Background(int kind) {
  Canvas c(640, 480);
  switch (kind) {
    case 0:  // sky with clouds
      c.Gradient(0, 0, 640, 480, kSky, 13, 9);
      for (int i = 0; i < 5; ++i) {
        // The remainder gives the clouds uneven heights without random numbers: 60, 113, 166, 79
        // and 132.
        int x = 40 + i * 130, y = 60 + (i * 53) % 140;
        c.Disc(x, y, 18, 31), c.Disc(x + 24, y - 6, 22, 31), c.Disc(x + 50, y, 16, 31);
      }
      break;
    case 1:  // hills
      c.Gradient(0, 0, 640, 480, kSky, 12, 8);
      for (int i = 0; i < 6; ++i) c.Disc(i * 128, 470, 150, Shade(kGreen, 6 + i % 2));
      break;
    default:  // cave
      c.Gradient(0, 0, 640, 480, kViolet, 1, 3);
      // Rock hanging from the top edge: each piece is 21 pixels wide in its first row and tapers
      // to 1 in its thirtieth.
      for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 30; ++j) c.Rect(i * 56 + 20 - (30 - j) / 3, j, (30 - j) * 2 / 3 + 1, 1, Shade(kViolet, 5));
      break;
  }
  return c;
}

}  // namespace

std::vector<NamedFile> DemoBitmaps() {
  const Palette256& p = DemoPalette();
  std::vector<NamedFile> files;
  // Every canvas is encoded with the same palette that Palette.bmp holds, so an index means one
  // colour throughout.
  auto add = [&](const std::string& name, const Canvas& c) { files.push_back({name, EncodeBmp8(c, p)}); };
  files.push_back({"bmp\\plt\\Palette.bmp", PaletteBitmap(p)});
  add("bmp\\Debug.bmp", DebugFont());
  Canvas blocks(kBlockSheetColumns * 32, 64);
  for (int i = 0; i < 16; ++i) DrawBlock(blocks, (i % kBlockSheetColumns) * 32, (i / kBlockSheetColumns) * 32, i);
  add("bmp\\Block.bmp", blocks);
  add("bmp\\Character1.bmp", CharacterSheet(false));
  // Even numbers get the alternate sheet; 3, 5 and 7 repeat the picture of Character1.
  for (int i = 2; i <= 8; ++i) add("bmp\\Character" + std::to_string(i) + ".bmp", CharacterSheet(i % 2 == 0));
  add("bmp\\Shot.bmp", ShotSheet());
  add("bmp\\Item.bmp", ItemSheet(32));
  add("bmp\\Item_Mini.bmp", ItemSheet(16));
  add("bmp\\Mark.bmp", MarkSheet());
  add("bmp\\Loading.bmp", LoadingPicture());
  add("bmp\\Window.bmp", WindowPicture());
  add("bmp\\StatusWindow.bmp", StatusBar());
  add("bmp\\Title.bmp", TitlePicture());
  add("bmp\\GameMode.bmp", GameModeSheet());
  add("bmp\\Accessory.bmp", AccessorySheet());
  add("bmp\\Symbol.bmp", SymbolSheet());
  add("bmp\\Word.bmp", WordSheet());
  add("bmp\\WorldMapChip.bmp", MapChipSheet());
  add("bmp\\WorldEvent.bmp", WorldEventSheet());
  add("bmp\\WorldBack.bmp", WorldBack());
  // The index picks both the file name and the kind of picture, so the order of kDemoBackgrounds
  // decides which name holds the sky, the hills and the cave.
  for (int i = 0; i < 3; ++i) add(kDemoBackgrounds[i], Background(i));
  return files;
}

}  // namespace builder
