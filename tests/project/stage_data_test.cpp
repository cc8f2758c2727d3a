// Stage files: the current layout both ways, the conversions of old layouts,
// the consistency pass, the movement constants and the hero search.
#include <gtest/gtest.h>

#include <cmath>

#include "project/stage_data.h"
#include "project/stage_globals.h"
#include "stage_fixture.h"

namespace stage_bytes {
namespace {

// Every setting's default as a stage file of version 988 stores it.
Values DefaultValues() {
  // Members missing here are written as 0 by Blocks, and a name spelled differently from
  // StageLayout is silently ignored. The scroll limits and hit-check constants are left out, so a
  // test that expects other values adds them itself.
  return {{"Fps", 60},          {"TimeLimit", 200},        {"TimeWarning", 20},
          {"Gravity", 0.4},     {"HitLevel", 10},          {"bLayers", 1},
          {"bStatusWindow", 1}, {"bStartBanner", 1},       {"bClearBanner", 1},
          {"bGameOverBanner", 1}, {"HeroBoxW", 16},        {"HeroBoxH", 24},
          {"HeroFlyBoxW", 16},  {"HeroFlyBoxH", 16},       {"HeroHitW", 16},
          {"HeroHitH", 24},     {"HeroFlyHitW", 16},       {"HeroFlyHitH", 16},
          {"HeroShotHitW", 12}, {"HeroShotHitH", 8},       {"HeroBox3W", 16},
          {"HeroBox3H", 16},    {"bHeroBoxBottom", 1},     {"bHeroHitBottom", 1},
          {"CharaBoxW", 16},    {"CharaBoxH", 24},         {"CharaFlyBoxW", 16},
          {"CharaFlyBoxH", 16}, {"CharaHitW", 12},         {"CharaHitH", 24},
          {"CharaFlyHitW", 12}, {"CharaFlyHitH", 16},      {"CharaShotHitW", 30},
          {"CharaShotHitH", 30}, {"bCharaBoxBottom", 1},   {"bCharaHitBottom", 1},
          {"ItemBoxW", 28},     {"ItemBoxH", 28},          {"HeroShotW", 16},
          {"HeroShotH", 16},    {"Spare1", 16},            {"Spare2", 16},
          {"CharaShotW", 16},   {"CharaShotH", 16},        {"Spare3", 16},
          {"Spare4", 16},       {"Spare5", 1},             {"bOnScreenOnly", 1},
          {"HeroInvincibleTo", 30}, {"CharaInvincibleTo", 30}};
}

using StageFileTest = StageFolder;

TEST_F(StageFileTest, DefaultStageSavesEveryDefault) {
  // A zero-sized stage: its scroll limits are lowered by the screen size.
  StageFile f;
  f.values = DefaultValues();
  // The limits follow from a size of 0: a minimum is at most the size less the screen, 0 - 20 and
  // 0 - 15, and a maximum at most the size less one, 0 - 1.
  f.values["ScrollMinX"] = -20;
  f.values["ScrollMaxX"] = -1;
  f.values["ScrollMinY"] = -15;
  f.values["ScrollMaxY"] = -1;
  // HitLevel 10 means 10 steps at a top speed of 60: StepMaxSpeed is 60 / 10 = 6, StepGravity 0.4
  // / 100 = 0.004, AirSteps 80.
  PutDerived(f.values, 10, 60.0, 0.4);
  // Palettes come with their neutral entry and one more.
  f.blockPalette.assign(2, BodyOf(cBlockDef()));
  f.charaPalette.assign(2, BodyOf(cCharaDef()));
  f.itemPalette.assign(2, BodyOf(cItemDef()));
  Layer fill;
  fill.fill = 1;
  f.layers = {LayerBody(988, fill)};

  g_PlayStage.SetDefault();
  ASSERT_EQ(g_PlayStage.SaveFile("default.stg4_000"), 1);
  // f.ranges is still empty, so Build has written its own five default ranges. Comparing whole
  // files also catches a member stored in the wrong order or width.
  EXPECT_EQ(Read("default.stg4_000"), f.Build().str());
}

// FullStage gives most settings 1000 plus their position in StageLayout, so an expected number
// tells which stored member was read: Fps is entry 12 and reads 1012. A member read one place off
// shows up at once.
TEST_F(StageFileTest, CurrentStageLoadsEveryPartAndSavesTheSameBytes) {
  const std::string bytes = FullStage().Build().str();
  Write("full.stg4_000", Bytes().Raw(bytes));
  ASSERT_EQ(g_PlayStage.LoadFile("full.stg4_000"), 1);

  cStageData& s = g_PlayStage;
  EXPECT_EQ(s.m_nWidth, 100);
  EXPECT_EQ(s.m_nEditorA, 1001);
  EXPECT_EQ(s.m_nFps, 1012);
  EXPECT_DOUBLE_EQ(s.m_dGravity, 0.5);
  EXPECT_EQ(s.m_bBgmLoop, 1024);
  EXPECT_EQ(s.m_bReplaySave, 1031);
  EXPECT_EQ(s.m_nCharaFlyHitH, 1067);
  EXPECT_EQ(s.m_nAreaH, 1086);
  EXPECT_EQ(s.m_nCharaInvincible, 1098);
  EXPECT_EQ(s.m_strName, "ステージ名");
  EXPECT_EQ(s.m_vResultLines, (cVector<int32_t>{1, 0, 1, 0, 1}));
  // FullStage writes range r with a top flag of r & 1 and a right distance of 2 * r, hence 1 for
  // range 3 and 8 for range 4.
  EXPECT_EQ(s.m_OutOfArea[3].m_bTop, 1);
  EXPECT_EQ(s.m_OutOfArea[4].m_nRight, 8);
  EXPECT_EQ(s.m_vBlockPalette.Count(), 2);
  EXPECT_EQ(s.m_vCharaPalette.Count(), 3);
  EXPECT_EQ(s.m_vItemPalette.At(1).m_sPlaceX, 5);
  EXPECT_EQ(s.m_vBlocks.Count(), 2);
  EXPECT_EQ(s.m_vBlocks.At(1).m_sGraphic, 7);
  EXPECT_EQ(s.m_vCharas.Count(), 2);
  EXPECT_EQ(s.m_vItems.Count(), 1);
  ASSERT_EQ(s.m_vBackLayers.Count(), 2);
  EXPECT_EQ(s.m_vBackLayers[0].m_bShow, 0);
  EXPECT_DOUBLE_EQ(s.m_vBackLayers[0].m_dRateX, 0.5);
  EXPECT_DOUBLE_EQ(s.m_vBackLayers[0].m_dAutoSpeedX, 2.5);
  EXPECT_DOUBLE_EQ(s.m_vBackLayers[0].m_dAutoY, -3);
  EXPECT_EQ(s.m_vBackLayers[0].m_strFile, "背景その1.bmp");
  ASSERT_EQ(s.m_vTexts.Count(), 3);
  EXPECT_EQ(s.m_vTexts[1].m_strText, "テキスト");
  // StageLayout has no entry for this one; it is worked out from level 13, which has 3 steps: 6 *
  // 3 = 18.
  EXPECT_EQ(s.m_nSteps6, 18);

  ASSERT_EQ(g_PlayStage.SaveFile("again.stg4_000"), 1);
  // The round trip also covers the members not checked above. It depends on FullStage being
  // consistent already: a value that the load corrects would be saved as different bytes.
  EXPECT_EQ(Read("again.stg4_000"), bytes);
}

TEST_F(StageFileTest, LoadResetsNeutralEntriesAndFillsShortPalettes) {
  StageFile f = FullStage();
  cBlockDef block;
  block.m_sGraphic = 9;
  f.blockPalette = {BodyOf(block)};
  f.charaPalette = {BodyOf(MakeChara(0, true)), BodyOf(MakeChara(0, true))};
  f.itemPalette = {};
  Write("s.stg4_000", f.Build());
  ASSERT_EQ(g_PlayStage.LoadFile("s.stg4_000"), 1);

  ASSERT_EQ(g_PlayStage.m_vBlockPalette.Count(), 2);
  // Graphic 9 was stored in entry 0, the neutral one, and is reset; an added entry brings the
  // count to 2.
  EXPECT_EQ(g_PlayStage.m_vBlockPalette[0].m_sGraphic, 0);
  EXPECT_FALSE(g_PlayStage.m_vCharaPalette[0].IsHeroCandidate());
  // Both entries were stored as marked heroes, so this shows that the reset stops at entry 0.
  EXPECT_TRUE(g_PlayStage.m_vCharaPalette[1].IsHeroCandidate());
  EXPECT_EQ(g_PlayStage.m_vItemPalette.Count(), 2);
}

TEST_F(StageFileTest, ScrollLimitsAndMusicAreBroughtIntoRange) {
  // The project database holds its two default music entries.
  struct Case {
    // With two entries the valid indexes are 0 and 1. An index outside them falls back to 0, not
    // to the nearest valid one, as 2 and 40 show.
    int32_t bgm, expected;
  } cases[] = {{0, 0}, {1, 1}, {2, 0}, {40, 0}, {-1, 0}};
  for (const Case& c : cases) {
    StageFile f = FullStage();
    f.values["Bgm"] = c.bgm;
    f.values["ScrollMinX"] = 81;  // beyond 100 - 20
    f.values["ScrollMaxX"] = 100;
    f.values["ScrollMinY"] = 36;  // beyond 50 - 15
    f.values["ScrollMaxY"] = 50;
    Write("s.stg4_000", f.Build());
    ASSERT_EQ(g_PlayStage.LoadFile("s.stg4_000"), 1);
    EXPECT_EQ(g_PlayStage.m_nBgm, c.expected) << c.bgm;
    EXPECT_EQ(g_PlayStage.m_nScrollMinX, 80);
    EXPECT_EQ(g_PlayStage.m_nScrollMaxX, 99);
    EXPECT_EQ(g_PlayStage.m_nScrollMinY, 35);
    EXPECT_EQ(g_PlayStage.m_nScrollMaxY, 49);
  }
}

// OldStage sets most settings to 500 plus their position in StageLayout, but Blocks leaves out
// those first stored after version 150. The small numbers expected for boxes and flags below are
// therefore filled in by the load.
TEST_F(StageFileTest, Version150TakesTheLaterSettingsDefaults) {
  StageFile f = OldStage(150);
  f.resultLines = {1, 1, 1};
  Layer l;
  l.rateX = 0.75;
  f.layers = {LayerBody(150, l)};
  Write("old.stg4", f.Build());
  ASSERT_EQ(g_PlayStage.LoadFile("old.stg4"), 1);

  cStageData& s = g_PlayStage;
  EXPECT_EQ(s.m_nHeroHitW, 540);
  // The flying hit sizes are stored from version 155 on, so here they copy the plain hit sizes,
  // entries 40 and 41. Read from a file they would be 542 and 543.
  EXPECT_EQ(s.m_nHeroFlyHitW, 540);
  EXPECT_EQ(s.m_nHeroFlyHitH, 541);
  EXPECT_EQ(s.m_nCharaFlyHitW, 564);
  EXPECT_EQ(s.m_nCharaFlyHitH, 565);
  EXPECT_EQ(s.m_bHeroHitBottom + s.m_bHeroFlyHitBottom + s.m_bCharaHitBottom +
                s.m_bCharaFlyHitBottom,
            0);
  EXPECT_EQ(s.m_nHeroBoxW, 16);
  EXPECT_EQ(s.m_nHeroBoxH, 24);
  EXPECT_EQ(s.m_nHeroFlyBoxH, 16);
  EXPECT_EQ(s.m_bHeroBoxBottom, 1);
  EXPECT_EQ(s.m_bHeroFlyBoxBottom, 0);
  EXPECT_EQ(s.m_nBoxColour, 5);
  // These conversion values differ from those of a new stage: DefaultValues has 24 and 16 for the
  // two heights, and leaves the flag of the flying box at 0.
  EXPECT_EQ(s.m_nCharaBoxH, 30);
  EXPECT_EQ(s.m_nCharaFlyBoxH, 30);
  EXPECT_EQ(s.m_bCharaFlyBoxBottom, 1);
  EXPECT_EQ(s.m_bBgmLoop, 1);
  EXPECT_EQ(s.m_bBgmKeep, 0);
  EXPECT_EQ(s.m_bStatusWindow, 1);
  EXPECT_EQ(s.m_bClearAutoEnd, 0);
  // A new stage has this banner on, but a file from before version 225 loads with it off.
  // bReplaySave goes the other way: 1 here, 0 in a new stage.
  EXPECT_EQ(s.m_bStartBanner, 0);
  EXPECT_EQ(s.m_bReplaySave, 1);
  // Settings after the converted ones still come from the file.
  EXPECT_EQ(s.m_nCharaInvincible, 500 + 98);
  EXPECT_EQ(s.m_vResultLines, (cVector<int32_t>{1, 1, 1, 0, 0}));
  EXPECT_EQ(s.m_OutOfArea[4].m_nBottom, 9);
  // At this version the three stored texts are followed by empty ones up to 1000; the test at
  // versions 800 and 876 expects the three alone.
  ASSERT_EQ(s.m_vTexts.Count(), 1000);
  EXPECT_EQ(s.m_vTexts[2].m_strText, "c");
  EXPECT_EQ(s.m_vTexts[999].m_strText, "");
  ASSERT_EQ(s.m_vBackLayers.Count(), 1);
  EXPECT_DOUBLE_EQ(s.m_vBackLayers[0].m_dRateX, 0.75);
  EXPECT_EQ(s.m_vCharaPalette.Count(), 2);
}

TEST_F(StageFileTest, OldestLayersAndRanges) {
  Layer l;
  l.fill = 1;
  l.colour = 5;
  l.front = 1;
  l.rateX = 0.5;
  l.rateY = 0.6;
  l.autoY = 1;
  // Neither version writes this 9; version 61 has two filler values in its place. The m_dAutoX of
  // 0.0 expected below shows that the filler is not taken as an offset.
  l.offsetX = 9;
  l.file = "b.bmp";
  for (int version : {60, 61}) {
    SCOPED_TRACE(version);
    StageFile f = OldStage(version);
    f.ranges[3] = RangeBody(version, 0, 0, 0, 0, 1, 2, 3, 4);  // only the left flag is stored
    f.layers = {LayerBody(version, l), LayerBody(version, l)};
    Write("old.stg4", f.Build());
    ASSERT_EQ(g_PlayStage.LoadFile("old.stg4"), 1);

    // The second of two equal layers is checked: it reads correctly only if the first one took
    // exactly its stored length, fillers included.
    const cStageSubRec& layer = g_PlayStage.m_vBackLayers.At(1);
    EXPECT_EQ(layer.m_bShow, 1);
    EXPECT_EQ(layer.m_bFill, 1);
    EXPECT_EQ(layer.m_nFillColour, 5);
    EXPECT_EQ(layer.m_nFront, 1);
    EXPECT_DOUBLE_EQ(layer.m_dAutoX, 0.0);
    EXPECT_EQ(layer.m_strFile, "b.bmp");
    if (version == 60) {
      // Version 60 stores no rates or moving flags, so the values set above are not in the file
      // and the defaults apply.
      EXPECT_DOUBLE_EQ(layer.m_dRateX, 0.1);
      EXPECT_DOUBLE_EQ(layer.m_dRateY, 0.1);
      EXPECT_EQ(layer.m_bAutoY, 0);
    } else {
      // A moving layer's stored rate is its speed.
      EXPECT_DOUBLE_EQ(layer.m_dRateX, 0.5);
      // autoY is 1, so the stored 0.6 moves to the speed and the rate becomes 1.0. autoX is 0, so
      // the X rate keeps its 0.5.
      EXPECT_DOUBLE_EQ(layer.m_dRateY, 1.0);
      EXPECT_DOUBLE_EQ(layer.m_dAutoSpeedY, 0.6);
    }
    const cStageSetting& shots = g_PlayStage.m_OutOfArea[3];
    EXPECT_EQ(shots.m_bLeft, 0);
    // The three flags missing from the file take the defaults of range 3, which are set; the
    // stored left flag of 0 is kept.
    EXPECT_EQ(shots.m_bRight + shots.m_bTop + shots.m_bBottom, 3);
    EXPECT_EQ(shots.m_nLeft, 1);
    EXPECT_EQ(shots.m_nBottom, 4);
    EXPECT_EQ(g_PlayStage.m_vTexts.Count(), 1000);
    EXPECT_EQ(g_PlayStage.m_vTexts[0].m_strText, "a");
  }
}

TEST_F(StageFileTest, MovingLayersBeforeAndAfterVersion876) {
  Layer l;
  l.autoX = 1;
  l.rateX = 2.5;
  l.rateY = 0.3;
  // LayerBody writes the speeds from version 876 on. At 800 this 4.0 is not in the file and the
  // rate of 2.5 becomes the speed; at 876 both are stored and each stays as it is.
  l.speedX = 4.0;
  for (int version : {800, 876}) {
    SCOPED_TRACE(version);
    StageFile f = OldStage(version);
    f.layers = {LayerBody(version, l)};
    Write("s.stg4", f.Build());
    ASSERT_EQ(g_PlayStage.LoadFile("s.stg4"), 1);
    const cStageSubRec& layer = g_PlayStage.m_vBackLayers.At(0);
    EXPECT_DOUBLE_EQ(layer.m_dRateX, version == 800 ? 1.0 : 2.5);
    EXPECT_DOUBLE_EQ(layer.m_dAutoSpeedX, version == 800 ? 2.5 : 4.0);
    EXPECT_DOUBLE_EQ(layer.m_dRateY, 0.3);
    EXPECT_EQ(g_PlayStage.m_vTexts.Count(), 3);
  }
}

TEST_F(StageFileTest, AFileAlwaysLoadsTheSameWhateverWasLoadedBefore) {
  // Version 61 stores no display flag of its layers, version 60 none of the
  // right, top and bottom range flags: they take their defaults, not what the
  // previous stage left.
  g_PlayStage.m_vBackLayers.assign(2, cStageSubRec());
  g_PlayStage.m_vBackLayers[1].m_bShow = 0;
  // Range 0 has clear flags by default, so a flag left over from here would show as 1 below.
  g_PlayStage.m_OutOfArea[0].Set(1, 1, 1, 1, 0, 0, 0, 0);
  StageFile f = OldStage(60);
  f.layers = {LayerBody(60, Layer()), LayerBody(60, Layer())};
  Write("s.stg4", f.Build());
  ASSERT_EQ(g_PlayStage.LoadFile("s.stg4"), 1);
  EXPECT_EQ(g_PlayStage.m_vBackLayers[1].m_bShow, 1);
  EXPECT_EQ(g_PlayStage.m_OutOfArea[0].m_bRight, 0);
}

TEST_F(StageFileTest, ImpossibleCountsFailTheLoad) {
  StageFile f = FullStage();
  f.texts = {"a"};
  std::string bytes = f.Build().str();
  // The text count (just before the one text and the end mark) claims far more.
  size_t at = bytes.size() - 4 - 10 - 4;
  bytes[at + 3] = 0x10;
  Write("bad.stg4", Bytes().Raw(bytes));
  EXPECT_EQ(g_PlayStage.LoadFile("bad.stg4"), 0);
  EXPECT_EQ(bQuit, 0);
}

TEST_F(StageFileTest, ListCountsAreBoundByTheSmallestStoredDefinition) {
  // 4,000 blocks of 20 bytes each (empty counts, placement, empty lists): a
  // block of version 988 stores far more, so the count is refused before the
  // palette is made.
  const std::string shortBlock(20, '\0');
  StageFile f = FullStage();
  f.blockPalette.assign(4000, shortBlock);
  Write("bad.stg4", f.Build());
  EXPECT_EQ(g_PlayStage.LoadFile("bad.stg4"), 0);
  // SetUp left the default stage with two entries in each palette, so up to 2 may remain.
  EXPECT_LE(g_PlayStage.m_vBlockPalette.Count(), 2);
  // The same for placed characters.
  f = FullStage();
  // Starting again from FullStage makes the palettes readable, so the load gets as far as the
  // placements. Build puts four bytes before each body, which makes 32 bytes per character.
  f.charas.assign(4000, std::string(28, '\0'));
  Write("bad.stg4", f.Build());
  EXPECT_EQ(g_PlayStage.LoadFile("bad.stg4"), 0);
  EXPECT_TRUE(g_PlayStage.m_vCharas.empty());
  EXPECT_EQ(bQuit, 0);
}

TEST_F(StageFileTest, SaveWithTakesTheSettingsOfTheOtherStage) {
  Write("full.stg4", FullStage().Build());
  ASSERT_EQ(g_PlayStage.LoadFile("full.stg4"), 1);
  cStageData settings;
  settings.m_strName = "設定";
  settings.m_nWidth = 30;
  settings.m_nHeight = 20;
  settings.m_vResultLines = {0, 1};
  settings.m_OutOfArea[2].Set(1, 0, 0, 0, 5, 0, 0, 0);
  settings.m_vTexts.assign(2, cStringRec());
  settings.m_vTexts[1].m_strText = "t";
  // Were the palette taken from settings, the file would hold a count of 0; the expected file
  // keeps the two entries of FullStage.
  settings.m_vBlockPalette.clear();

  std::unique_ptr<cDataFile> file = CreateDataFile("with.rpl");
  g_PlayStage.SaveWith(*file, settings);
  ASSERT_EQ(CloseDataFile(file), 1);

  StageFile expected = FullStage();
  // PutDerived is not called here: the constants and scroll limits are expected as 0, so the
  // settings are written as they stand, without being worked out from the new size or the level.
  expected.values = DefaultValues();
  expected.values["Width"] = 30;
  expected.values["Height"] = 20;
  expected.name = "設定";
  expected.resultLines = {0, 1};
  expected.ranges.clear();
  for (int i = 0; i < 5; i++) {
    expected.ranges.push_back(i == 2   ? RangeBody(988, 1, 0, 0, 0, 5, 0, 0, 0)
                              : i < 3 ? RangeBody(988, 0, 0, 0, 0, 0, 0, 0, 0)
                              : i == 3 ? RangeBody(988, 1, 1, 1, 1, 0, 0, 0, 0)
                                       : RangeBody(988, 1, 1, 1, 1, 10, 10, 10, 10));
  }
  Layer fill;
  fill.fill = 1;
  expected.layers = {LayerBody(988, fill)};
  expected.texts = {"", "t"};
  EXPECT_EQ(Read("with.rpl"), expected.Build().str());
}

struct LevelCase {
  int level, storedLevel, steps;
  double maxSpeed, stepMaxSpeed, stepGravity;
};

// Levels 1 to 10 use that many steps and a top speed of 6 * level; 11 to 19 use level - 10 steps
// at 60. The speed is divided by the steps and the gravity by their square: level 4 gives 24 / 4 =
// 6 and 0.4 / 16 = 0.025.
TEST(StageHitCheckLevel, DerivesTheMovementConstants) {
  const LevelCase cases[] = {
      {13, 13, 3, 60.0, 20.0, 0.4 / 9},   {4, 4, 4, 24.0, 6.0, 0.025},
      {10, 10, 10, 60.0, 6.0, 0.004},     {11, 11, 1, 60.0, 60.0, 0.4},
      {19, 19, 9, 60.0, 60.0 / 9, 0.4 / 81}, {1, 1, 1, 6.0, 6.0, 0.4},
      // Levels the editor never writes are taken into range.
      {0, 1, 1, 6.0, 6.0, 0.4},           {-7, 1, 1, 6.0, 6.0, 0.4},
      {20, 19, 9, 60.0, 60.0 / 9, 0.4 / 81}, {100000, 19, 9, 60.0, 60.0 / 9, 0.4 / 81},
  };
  cStageData stage;
  // Gravity is set first because the step gravity is worked out from it in the call.
  stage.m_dGravity = 0.4;
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.level);
    stage.SetHitCheckLevel(c.level);
    EXPECT_EQ(stage.m_nHitLevel, c.storedLevel);
    EXPECT_EQ(stage.m_nSteps, c.steps);
    EXPECT_DOUBLE_EQ(stage.m_dSteps, c.steps);
    EXPECT_DOUBLE_EQ(stage.m_dSteps2, c.steps * c.steps);
    EXPECT_EQ(stage.m_nSteps6, 6 * c.steps);
    EXPECT_EQ(stage.m_nAirSteps, 8 * c.steps);
    EXPECT_DOUBLE_EQ(stage.m_dMaxSpeed, c.maxSpeed);
    EXPECT_DOUBLE_EQ(stage.m_dStepMaxSpeed, c.stepMaxSpeed);
    EXPECT_DOUBLE_EQ(stage.m_dStepGravity, c.stepGravity);
  }
}

// Kind and marker must both fit. The fourth case has a marked ordinary character at 0 and an
// unmarked hero at 1, so index 2 is the first match and the one at 3 is not taken.
TEST(StageHero, FirstMarkedCharacterOfTheHeroKind) {
  struct Case {
    std::vector<std::pair<int, bool>> charas;  // kind, marked
    int expected;
  } cases[] = {
      {{}, -1},
      {{{1, true}, {1, true}}, -1},
      {{{0, false}, {0, false}}, -1},
      {{{1, true}, {0, false}, {0, true}, {0, true}}, 2},
      {{{0, true}}, 0},
  };
  for (const Case& c : cases) {
    cStageData stage;
    for (auto [kind, marked] : c.charas) stage.m_vCharas.push_back(MakeChara(kind, marked));
    EXPECT_EQ(stage.FindHeroIndex(), c.expected);
    EXPECT_EQ(stage.HasHero(), c.expected != -1);
  }
}

}  // namespace
}  // namespace stage_bytes
