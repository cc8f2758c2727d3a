// Block definitions: stored layout, the old shot-sheet numbering (blocks and
// items), validation, collision and the mark sheet.
#include "database/block_def.h"

#include <gtest/gtest.h>

#include "database/item_def.h"
#include "database/palette.h"
#include "database/play_stage_view.h"
#include "def_bytes.h"

using namespace def_bytes;

namespace {

// Checks cBlockDef, and cItemDef where both share a conversion, against files put together from
// named values, so the stored layout is tested apart from the class's own writer. Bytes go in
// through LoadFromBytes and out through SaveToBytes; the remaining tests set members directly and
// call one check or query. Palette links and activity depend on the globals g_CommonPalette and
// g_PlayStageView, so both are put back to fresh objects before and after each test.
class BlockDefTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_CommonPalette = cPalette();
    g_PlayStageView = cPlayStageView();
  }
  // A test may leave the view pointing at its own local vectors or at a function here; the reset
  // drops those before code outside this fixture can follow them.
  void TearDown() override { SetUp(); }
};

TEST_F(BlockDefTest, DefaultSavesTheHandMadeLayout) {
  cBlockDef block;
  EXPECT_EQ(block.m_vInherit.size(), 11u);
  // A new block counts as empty, so saving writes collision 0 in place of the value in the
  // defaults table.
  EXPECT_EQ(SaveToBytes(block),
            File(988, BlockBody(988, With(kBlockDefaults, {{"collision", 0}}), Zeros(11))));  // empty block
}

TEST_F(BlockDefTest, LoadsEveryFieldAndSavesItBack) {
  const Values v = {{"condMode", 1}, {"condOnce", 1}, {"graphic", 300},  {"sheet", 4},     {"frame", 7},
                    {"layer", 1},    {"hidden", 1},   {"markShow", 2},   {"mark", 16},     {"collision", 2},
                    {"pass", 3},     {"special", 5},  {"specialX", -70000}, {"setting", 9}};
  const std::string bytes = File(988, BaseBody(kBlockLayout, 988, v, "岩") + Int16(-4) + Int16(12) +
                                          Flags({0, 1, 0}) + Int32(0));
  cBlockDef block;
  LoadFromBytes(block, bytes);
  EXPECT_EQ(block.m_strName, "岩");
  EXPECT_EQ(block.m_sGraphic, 300);
  EXPECT_EQ(block.m_nSpecialX, -70000);
  EXPECT_EQ(block.m_cPassFaction, 3);
  EXPECT_EQ(block.m_sPlaceX, -4);
  EXPECT_EQ(block.m_sPlaceY, 12);
  // Three flags, fewer than the eleven of a new block, come back as three: at version 988 the
  // stored count is neither padded nor cut.
  EXPECT_EQ(block.m_vInherit, (cVector<uint8_t>{0, 1, 0}));
  EXPECT_EQ(SaveToBytes(block), bytes);
}

// Blocks and items of files before 219 numbered the shot sheet from 0.
TEST_F(BlockDefTest, OldShotSheetGraphicsMoveUpByOneToAtMost119) {
  // Only sheet 3 in files below 219 moves: 5 becomes 6, and 0 becomes 1 instead of being taken for
  // "no graphic". 118 and 119 both end at 119, the upper limit. Version 219, or another sheet,
  // leaves the number alone.
  struct Case {
    int version, sheet, graphic, expected;
  } cases[] = {
      {218, 3, 118, 119}, {218, 3, 119, 119}, {218, 3, 5, 6}, {1, 3, 0, 1},
      {219, 3, 118, 118}, {218, 2, 118, 118}, {218, 0, 7, 7},
  };
  for (const Case& c : cases) {
    const Values v = {{"sheet", c.sheet}, {"graphic", c.graphic}, {"collision", 1}};
    cBlockDef block;
    LoadFromBytes(block, File(c.version, BlockBody(c.version, v, Zeros(11))));
    EXPECT_EQ(block.m_sGraphic, c.expected) << "block " << c.version << " " << c.sheet << " " << c.graphic;
    cItemDef item;
    LoadFromBytes(item, File(c.version, ItemBody(c.version, v, Zeros(13))));
    EXPECT_EQ(item.m_sGraphic, c.expected) << "item " << c.version << " " << c.sheet << " " << c.graphic;
  }
}

TEST_F(BlockDefTest, EmptyBlockNeverCollidesAfterLoadOrSave) {
  cBlockDef block;
  LoadFromBytes(block, File(988, BlockBody(988, {{"collision", 2}, {"setting", 4}}, Zeros(11))));
  EXPECT_EQ(block.m_cCollision, 0);
  EXPECT_EQ(block.m_cSetting, 0);

  // Saving changes the object itself, not just the bytes written, so the members in memory are
  // read afterwards.
  cBlockDef saved;
  saved.m_cCollision = 1;
  saved.m_cSetting = 3;
  SaveToBytes(saved);
  EXPECT_EQ(saved.m_cCollision, 0);
  EXPECT_EQ(saved.m_cSetting, 0);
}

TEST_F(BlockDefTest, LinksOutOfTheirPaletteAreCleared) {
  g_CommonPalette.m_vBlock.resize(3);
  g_CommonPalette.m_vItem.resize(2);
  cVector<cBlockDef> stageBlocks(5);
  cVector<cItemDef> stageItems(4);
  g_PlayStageView.m_pBlockPalette = &stageBlocks;
  g_PlayStageView.m_pItemPalette = &stageItems;

  // Kind 1 is measured against the three common blocks and kind 2 against the five stage blocks,
  // so 2 and 4 are the last indexes kept. Kinds 0 and 3 look nothing up and keep any index given
  // here.
  struct Case {
    int kind, index;
    bool kept;
  } cases[] = {
      {1, 2, true}, {1, 3, false}, {1, -1, false}, {2, 4, true}, {2, 5, false}, {3, 99, true}, {0, 7, true},
  };
  for (const Case& c : cases) {
    cBlockDef block;
    block.m_sGraphic = 1;
    block.m_cSrcKind = static_cast<uint8_t>(c.kind);
    block.m_sSrcIndex = static_cast<int16_t>(c.index);
    block.ValidatePaletteLink();
    EXPECT_EQ(block.m_cSrcKind, c.kept ? c.kind : 0) << c.kind << " " << c.index;
    EXPECT_EQ(block.m_sSrcIndex, c.kept ? c.index : 0) << c.kind << " " << c.index;
  }

  // Item links are measured against the item palettes: index 2 of kind 1 was kept as a block
  // source, but is one past the two common items.
  struct ItemCase {
    int kind, index;
    bool kept;
  } items[] = {{1, 1, true}, {1, 2, false}, {2, 3, true}, {2, 4, false}, {2, -2, false}};
  for (const ItemCase& c : items) {
    cBlockDef block;
    block.m_cItemKind = static_cast<uint8_t>(c.kind);
    block.m_sItemIndex = static_cast<int16_t>(c.index);
    block.ValidatePaletteLink2();
    EXPECT_EQ(block.m_cItemKind, c.kept ? c.kind : 0) << c.kind << " " << c.index;
    EXPECT_EQ(block.m_sItemIndex, c.kept ? c.index : 0) << c.kind << " " << c.index;
  }
}

// Without a stage the view has no palette to offer, and a kind 2 link is then cleared whatever its
// index.
TEST_F(BlockDefTest, StageReferencesAreClearedWhileNoStageIsAttached) {
  cBlockDef block;
  block.m_sGraphic = 1;
  block.m_cSrcKind = 2;
  block.m_sSrcIndex = 1;
  block.m_cItemKind = 2;
  block.m_sItemIndex = 1;
  block.ValidatePaletteLink();
  block.ValidatePaletteLink2();
  EXPECT_EQ(block.m_cSrcKind, 0);
  EXPECT_EQ(block.m_cItemKind, 0);
}

bool g_condsHold = true;
const cBlockDef* g_asked = nullptr;
// Notes which block it was asked about, so a test can tell "not asked" from "asked, and the answer
// was no".
bool AskedBlockConditions(const cBlockDef& block) {
  g_asked = &block;
  return g_condsHold;
}

TEST_F(BlockDefTest, IsActiveByFactionAndConditions) {
  cBlockDef block;
  block.m_sGraphic = 1;
  block.m_cCollision = 2;
  block.m_cPassFaction = 3;
  // IsActive gives the block's collision value, here 2, or 0 for the faction that may pass.
  EXPECT_EQ(block.IsActive(3), 0);
  EXPECT_EQ(block.IsActive(0), 2);
  EXPECT_EQ(block.IsActive(7), 2);
  block.m_cPassFaction = kNoPassFaction;
  for (int faction = 0; faction < 8; ++faction) EXPECT_EQ(block.IsActive(faction), 2);

  // Conditions are the stage's to evaluate; a block without any is not asked about.
  g_PlayStageView.BlockConditionsHold = AskedBlockConditions;
  // The evaluator would now answer no, so a result of 2 with g_asked still null proves that it was
  // not called.
  g_asked = nullptr;
  g_condsHold = false;
  EXPECT_EQ(block.IsActive(1), 2);
  EXPECT_EQ(g_asked, nullptr);
  block.m_vCond.emplace_back();
  EXPECT_EQ(block.IsActive(1), 0);
  // The evaluator gets the block itself, not a copy, as the address shows.
  EXPECT_EQ(g_asked, &block);
  g_condsHold = true;
  EXPECT_EQ(block.IsActive(1), 2);
}

TEST_F(BlockDefTest, MarksLieFifteenToAColumn) {
  // The column is mark / 15 and the row mark % 15, in cells of 32 pixels: 119 is column 7, row 14,
  // so (224, 448).
  struct Case {
    int mark, x, y;
  } cases[] = {{0, 0, 0}, {14, 0, 448}, {15, 32, 0}, {16, 32, 32}, {119, 224, 448}};
  for (const Case& c : cases) {
    // Starting at -1 shows up an output left unwritten, which a start at 0 would hide in the cases
    // that expect 0.
    int x = -1, y = -1;
    MarkCellOrigin(c.mark, &x, &y);
    EXPECT_EQ(x, c.x) << c.mark;
    EXPECT_EQ(y, c.y) << c.mark;
  }
}

}  // namespace
