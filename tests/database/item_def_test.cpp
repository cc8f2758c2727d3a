// Item definitions: stored layout, range checks, inheritance and GetItemDef.
#include "database/item_def.h"

#include <gtest/gtest.h>

#include "database/database.h"
#include "database/palette.h"
#include "database/play_stage_view.h"
#include "def_bytes.h"

using namespace def_bytes;

namespace {

// Item definitions are loaded from and saved to bytes laid out by hand, looked up by palette kind
// and index, and filled from a source item. Range checks and lookups depend on three globals: the
// sound list in the database, the common palette and the play stage view. Each test therefore
// starts from fresh ones and sets up only the part it needs before it loads, saves or inherits.
class ItemDefTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_CommonPalette = cPalette();
    g_PlayStageView = cPlayStageView();
    g_Database.SetDefault();
  }
  // This also drops the stage view's pointer to a list local to the lookup test, which no longer
  // exists once that test has returned.
  void TearDown() override { SetUp(); }
};

TEST_F(ItemDefTest, DefaultSavesTheHandMadeLayout) {
  cItemDef item;
  EXPECT_EQ(SaveToBytes(item), File(988, ItemBody(988, kItemDefaults, Zeros(13))));
}

TEST_F(ItemDefTest, LoadsEveryFieldAndSavesItBack) {
  // Sound 9 is valid only with at least ten sounds; with fewer it would be loaded as 0 and the
  // saved bytes would differ.
  g_Database.m_vSound.resize(10);
  const Values v = {{"condMode", 1}, {"settingA", -2}, {"settingB", 700}, {"graphic", 44}, {"sheet", 1},
                    {"frame", 3},    {"layer", 7},     {"hidden", 1},     {"markShow", 1}, {"mark", 119},
                    {"popup", 0},    {"pickup", 2},    {"scale", 10},     {"sound", 9}};
  const std::string bytes =
      File(988, BaseBody(kItemLayout, 988, v, "鍵") + Int16(3) + Int16(-1) + Flags(Zeros(13)) + Int32(0) + Int32(0));
  cItemDef item;
  LoadFromBytes(item, bytes);
  EXPECT_EQ(item.m_strName, "鍵");
  EXPECT_EQ(item.m_sSettingA, -2);
  EXPECT_EQ(item.m_cPickup, ITEM_NOT_TAKEN);
  EXPECT_EQ(item.m_cPopup, 0);
  EXPECT_EQ(item.m_sSound, 9);
  EXPECT_EQ(item.m_sPlaceY, -1);
  EXPECT_EQ(SaveToBytes(item), bytes);
}

TEST_F(ItemDefTest, ScaleAndSoundAreBroughtIntoRange) {
  g_Database.m_vSound.resize(4);
  // Four sounds make 0 to 3 valid, so 4 and -1 both fall back to 0. For the scale, 0 and 0x80
  // become 1, while 0x7F is kept.
  struct Case {
    int scale, sound, scaleAfter, soundAfter;
  } cases[] = {{0, 3, 1, 3}, {0x80, 4, 1, 0}, {10, -1, 10, 0}, {0x7F, 0, 0x7F, 0}};
  for (const Case& c : cases) {
    cItemDef loaded;
    LoadFromBytes(loaded, File(988, ItemBody(988, {{"scale", c.scale}, {"sound", c.sound}}, Zeros(13))));
    EXPECT_EQ(loaded.m_cScale, c.scaleAfter) << c.scale;
    EXPECT_EQ(loaded.m_sSound, c.soundAfter) << c.sound;

    cItemDef saved;
    saved.m_cScale = static_cast<uint8_t>(c.scale);
    saved.m_sSound = static_cast<int16_t>(c.sound);
    const std::string bytes = SaveToBytes(saved);
    // Save corrects the record itself as well as the bytes it writes, which is why SaveToBytes
    // takes a reference that is not const.
    EXPECT_EQ(saved.m_cScale, c.scaleAfter) << c.scale;
    EXPECT_EQ(bytes, File(988, ItemBody(988, With(kItemDefaults, {{"scale", c.scaleAfter}, {"sound", c.soundAfter}}),
                                        Zeros(13))));
  }
}

TEST_F(ItemDefTest, GetItemDefByPaletteKindAndIndex) {
  g_CommonPalette.m_vItem.resize(3);
  g_CommonPalette.m_vItem[0].m_sGraphic = 11;
  cVector<cItemDef> stageItems(2);
  // The expected addresses are taken after the resize, as growing the palette later could move its
  // items. Index 3 is the first one past its three items.
  struct Case {
    int kind, index;
    cItemDef* expected;
  } cases[] = {
      {1, 0, &g_CommonPalette.m_vItem[0]}, {1, 2, &g_CommonPalette.m_vItem[2]}, {1, 3, nullptr},
      {1, -1, nullptr}, {0, 0, nullptr}, {0, 5, nullptr}, {3, 0, nullptr},
      {2, 0, nullptr},  // no stage attached
  };
  for (const Case& c : cases) EXPECT_EQ(GetItemDef(c.kind, c.index), c.expected) << c.kind << " " << c.index;
  EXPECT_EQ(GetItemDef(1, 0)->m_sGraphic, 11);

  // The same kind 2 that gave null above now finds items, so the result depends on the attached
  // list. It has two items, so 1 is the last valid index.
  g_PlayStageView.m_pItemPalette = &stageItems;
  EXPECT_EQ(GetItemDef(2, 1), &stageItems[1]);
  EXPECT_EQ(GetItemDef(2, 2), nullptr);
}

TEST_F(ItemDefTest, InheritedCommandsAreDeepCopies) {
  g_CommonPalette.m_vItem.resize(2);
  // Taken after the resize, which could otherwise leave the reference dangling.
  cItemDef& source = g_CommonPalette.m_vItem[1];
  source.m_strName = "元";
  source.m_cPickup = 1;
  source.m_vCmd.resize(1);
  source.m_vCmd[0].m_spShot.reset(new cEdShot());
  source.m_vCmd[0].m_spShot->m_cObjCount = 5;

  cItemDef item;
  item.m_cSrcKind = 1;
  item.m_sSrcIndex = 1;
  item.m_vInherit[0] = 1;   // name
  item.m_vInherit[12] = 1;  // commands
  item.Inherit();
  EXPECT_EQ(item.m_strName, "元");
  EXPECT_EQ(item.m_cPickup, 0);  // its group flag is clear
  ASSERT_EQ(item.m_vCmd.size(), 1u);
  ASSERT_TRUE(item.m_vCmd[0].m_spShot);
  EXPECT_NE(item.m_vCmd[0].m_spShot.get(), source.m_vCmd[0].m_spShot.get());
  // Writes through the copy: if the shot were shared, the source would read 9 here and not 5.
  item.m_vCmd[0].m_spShot->m_cObjCount = 9;
  EXPECT_EQ(source.m_vCmd[0].m_spShot->m_cObjCount, 5);
}

}  // namespace
