// The common palette: the file layout, entry 0, the cleared inheritance flags
// and inheritance from earlier and later entries while loading.
#include "database/palette.h"

#include <gtest/gtest.h>

#include "database/database.h"
#include "database/palette_lists.h"
#include "database/play_stage_view.h"
#include "def_bytes.h"
#include "flow_bytes.h"

using namespace def_bytes;

namespace {

class PaletteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_CommonPalette = cPalette();
    g_PlayStageView = cPlayStageView();
    g_Database.SetDefault();
  }
  void TearDown() override { SetUp(); }
};

// The palette's own base body: no blocks, no strings.
const std::string kEmptyBase = Int32(0) + Int32(0);

std::string PaletteFile(const std::vector<std::string>& blocks, const std::vector<std::string>& charas,
                        const std::vector<std::string>& items) {
  std::string out = File(988, kEmptyBase);
  for (const auto* list : {&blocks, &charas, &items}) {
    out += Int32(static_cast<int32_t>(list->size()));
    for (const std::string& body : *list) out += body;
  }
  return out;
}

TEST_F(PaletteTest, NewPaletteHoldsOneDefaultEntryPerList) {
  cPalette palette;
  EXPECT_EQ(palette.m_vBlock.size(), 1u);
  EXPECT_EQ(palette.m_vChara.size(), 1u);
  EXPECT_EQ(palette.m_vItem.size(), 1u);
}

TEST_F(PaletteTest, EmptyListsLoadAsTwoDefaultEntriesAndSaveSo) {
  cPalette& palette = g_CommonPalette;
  LoadFromBytes(palette, PaletteFile({}, {}, {}));
  ASSERT_EQ(palette.m_vBlock.size(), 2u);
  ASSERT_EQ(palette.m_vChara.size(), 2u);
  ASSERT_EQ(palette.m_vItem.size(), 2u);
  EXPECT_EQ(palette.m_vBlock[1].m_cPassFaction, 255);
  EXPECT_EQ(palette.m_vChara[1].m_nMaxHp, 10);
  EXPECT_EQ(palette.m_vItem[1].m_cLayer, 6);

  const std::string block = BlockBody(988, With(kBlockDefaults, {{"collision", 0}}), Zeros(11));
  const std::string chara = CharaBody(988, kCharaDefaults, Zeros(37));
  const std::string item = ItemBody(988, kItemDefaults, Zeros(13));
  EXPECT_EQ(SaveToBytes(palette), PaletteFile({block, block}, {chara, chara}, {item, item}));
}

TEST_F(PaletteTest, EntryZeroIsResetWhateverTheFileHolds) {
  cPalette& palette = g_CommonPalette;
  LoadFromBytes(palette, PaletteFile({BlockBody(988, {{"graphic", 9}, {"collision", 2}, {"pass", 1}}, Zeros(11), "x")},
                                     {CharaBody(988, {{"maxHp", 5}, {"controller", 0}}, Zeros(37), "y")},
                                     {ItemBody(988, {{"scale", 4}, {"sheet", 0}}, Zeros(13), "z")}));
  const cBlockDef& block = palette.m_vBlock[0];
  EXPECT_EQ(block.m_sGraphic, 0);
  EXPECT_EQ(block.m_cCollision, 0);  // the empty block after validation
  EXPECT_EQ(block.m_cPassFaction, 255);
  EXPECT_EQ(block.m_strName, "");
  EXPECT_EQ(palette.m_vChara[0].m_nMaxHp, 10);
  EXPECT_EQ(palette.m_vChara[0].m_cController, CHARA_COMPUTER);
  EXPECT_EQ(palette.m_vChara[0].m_strName, "");
  EXPECT_EQ(palette.m_vItem[0].m_cScale, 1);
  EXPECT_EQ(palette.m_vItem[0].m_cSheet, SHEET_ITEM);
}

// Entries load in order: entry 1 inheriting from entry 2 sees entry 2's
// defaults, entry 3 inheriting from entry 2 sees what entry 2 loaded.
TEST_F(PaletteTest, InheritanceFromEarlierAndLaterEntriesWhileLoading) {
  cPalette& palette = g_CommonPalette;
  std::vector<int> nameAndGraphic = Zeros(11);
  nameAndGraphic[0] = 1;
  nameAndGraphic[2] = 1;
  const Values fromTwo = {{"srcKind", 1}, {"srcIndex", 2}, {"graphic", 50}, {"collision", 1}};
  std::vector<int> hp = Zeros(37);
  hp[23] = 1;
  const Values charaFromTwo = With(kCharaDefaults, {{"srcKind", 1}, {"srcIndex", 2}, {"maxHp", 1}});
  std::vector<int> scale = Zeros(13);
  scale[8] = 1;
  const Values itemFromTwo = {{"srcKind", 1}, {"srcIndex", 2}, {"scale", 2}};

  LoadFromBytes(palette,
                PaletteFile({BlockBody(988, {}, Zeros(11)), BlockBody(988, fromTwo, nameAndGraphic, "one"),
                             BlockBody(988, {{"graphic", 7}, {"sheet", 1}, {"collision", 1}}, Zeros(11), "two"),
                             BlockBody(988, fromTwo, nameAndGraphic, "three")},
                            {CharaBody(988, kCharaDefaults, Zeros(37)), CharaBody(988, charaFromTwo, hp),
                             CharaBody(988, With(kCharaDefaults, {{"maxHp", 400}}), Zeros(37)),
                             CharaBody(988, charaFromTwo, hp)},
                            {ItemBody(988, kItemDefaults, Zeros(13)), ItemBody(988, itemFromTwo, scale),
                             ItemBody(988, {{"scale", 9}}, Zeros(13)), ItemBody(988, itemFromTwo, scale)}));

  // Later entry: its defaults (graphic 0, so the block became empty).
  EXPECT_EQ(palette.m_vBlock[1].m_strName, "");
  EXPECT_EQ(palette.m_vBlock[1].m_sGraphic, 0);
  EXPECT_EQ(palette.m_vBlock[1].m_cCollision, 0);
  EXPECT_EQ(palette.m_vChara[1].m_nMaxHp, 10);
  EXPECT_EQ(palette.m_vItem[1].m_cScale, 1);
  // Earlier entry: its loaded values.
  EXPECT_EQ(palette.m_vBlock[3].m_strName, "two");
  EXPECT_EQ(palette.m_vBlock[3].m_sGraphic, 7);
  EXPECT_EQ(palette.m_vBlock[3].m_cSheet, 1);
  EXPECT_EQ(palette.m_vChara[3].m_nMaxHp, 400);
  EXPECT_EQ(palette.m_vItem[3].m_cScale, 9);

  // Resolved once: every flag is 0 now, the links stay.
  for (const auto& b : palette.m_vBlock) EXPECT_EQ(b.m_vInherit, cVector<uint8_t>(11, 0));
  for (const auto& c : palette.m_vChara) EXPECT_EQ(c.m_vInherit, cVector<uint8_t>(37, 0));
  for (const auto& i : palette.m_vItem) EXPECT_EQ(i.m_vInherit, cVector<uint8_t>(13, 0));
  EXPECT_EQ(palette.m_vBlock[3].m_sSrcIndex, 2);
}

TEST_F(PaletteTest, LoadFileOfTheCommonPaletteAndDamagedFiles) {
  testing_support::TempDir dir;
  const auto path = dir.path() / "CommonPalette.cplt4";
  testing_support::WriteAll(path, PaletteFile({}, {CharaBody(988, kCharaDefaults, Zeros(37)),
                                                   CharaBody(988, With(kCharaDefaults, {{"score", 300}}), Zeros(37))},
                                              {}));
  EXPECT_EQ(g_CommonPalette.LoadFile(path.string()), 1);
  EXPECT_EQ(g_CommonPalette.m_vChara[1].m_nScore, 300);

  // A list count larger than the file fails the load instead of allocating.
  testing_support::WriteAll(path, File(988, kEmptyBase) + Int32(0x7FFFFFFF));
  cPalette damaged;
  EXPECT_EQ(damaged.LoadFile(path.string()), 0);
  // A count that fits one byte per entry but not the smallest stored block
  // is refused before the list is made.
  testing_support::WriteAll(path, File(988, kEmptyBase) + Int32(20000) + std::string(40000, '\0'));
  EXPECT_EQ(damaged.LoadFile(path.string()), 0);
  EXPECT_EQ(damaged.m_vBlock.size(), 2u);
  // A file cut inside an entry fails too.
  const std::string whole = PaletteFile({BlockBody(988, {{"graphic", 3}}, Zeros(11))}, {}, {});
  testing_support::WriteAll(path, whole.substr(0, whole.size() - 20));
  EXPECT_EQ(damaged.LoadFile(path.string()), 0);
}

}  // namespace

namespace {

TEST_F(PaletteTest, FlowCommandsCheckAgainstThePaletteSizesOnceAttached) {
  const cFlowLoadHooks saved = g_FlowLoadHooks;
  EXPECT_EQ(PaletteDefCount(PAL_SRC_COMMON, PAL_LIST_ITEM), -1);  // not attached yet
  AttachPaletteCounts();
  g_CommonPalette.m_vItem.resize(4);
  cVector<cBlockDef> stageBlocks(6);
  struct Case {
    ePaletteSource source;
    ePaletteList list;
    int expected;
  } cases[] = {{PAL_SRC_COMMON, PAL_LIST_ITEM, 4}, {PAL_SRC_COMMON, PAL_LIST_CHARA, 1},
               {PAL_SRC_STAGE, PAL_LIST_BLOCK, -1}, {PAL_SRC_STAGE, PAL_LIST_ITEM, -1}};
  for (const Case& c : cases) EXPECT_EQ(PaletteDefCount(c.source, c.list), c.expected) << c.source << c.list;
  g_PlayStageView.m_pBlockPalette = &stageBlocks;
  EXPECT_EQ(PaletteDefCount(PAL_SRC_STAGE, PAL_LIST_BLOCK), 6);
  g_FlowLoadHooks = saved;
}

}  // namespace

// A character whose flows are nearly all empty: they go in one pass, and the
// two real flows keep their order. (Removed one at a time, a hundred
// thousand of them took minutes.)
TEST_F(PaletteTest, ManyEmptyFlowsLoadAndOnlyTheRealOnesStay) {
  const int kEmpty = 100000;
  auto flow = [](int8_t id, int8_t trigger) {
    flow_test::FlowSpec f;
    f.id = id;
    f.trigger = trigger;
    return flow_test::FlowBody(988, f).str();
  };
  const std::string empty = flow(0, 0);
  std::string flows = Int32(kEmpty + 2) + flow(0, 3);
  for (int i = 0; i < kEmpty / 2; i++) flows += empty;
  flows += flow(7, 0);
  for (int i = 0; i < kEmpty / 2; i++) flows += empty;
  std::string chara = CharaBody(988, kCharaDefaults, Zeros(37));
  chara = chara.substr(0, chara.size() - 4) + flows;  // the empty flow list replaced

  cPalette palette;
  LoadFromBytes(palette, PaletteFile({}, {CharaBody(988, kCharaDefaults, Zeros(37)), chara}, {}));
  const cFlowVector& kept = palette.m_vChara.At(1).m_vFlow;
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].m_cTrigger, 3);
  EXPECT_EQ(kept[1].m_cId, 7);
}
