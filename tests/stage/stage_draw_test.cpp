// The stage drawn headless: a builder stage started from the editor, its
// first drawn frame read back pixel by pixel. The backgrounds and blocks are
// painted in colours of their own so each is found at a place worked out by
// hand: the view starts at the play area's top-left corner, so stage column c
// and row r sit at screen (32c, 32r).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <utility>

#include "app/scene/scene_mgr.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_context.h"
#include "objects/world/stage_lists.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "stage/stage.h"
#include "stage/stage_services.h"
#include "support/bmp_fixture.h"
#include "support/draw_fixture.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"
#include "app/program/program_state.h"
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/media/files.h"
#include "tools/builder/project/project_builder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::BmpSpec;
using testing_support::MakeBmp;

constexpr uint32_t kSkyA = 0xC02020, kSkyB = 0x20C020, kGround = 0x2020C0, kFront = 0xC0C020, kSpare = 0x604060;
constexpr uint32_t kEdge = 0x101010;

// The pixels asked for, read from the first frame the ready state drew.
std::map<std::pair<int, int>, uint32_t> g_pixels;
// Run on the live stage after its first ready frame, before the read-back.
std::function<void(cStage&)> g_probe;

class cReadBackStage : public cStage {
 public:
  void Run() override {
    const int state = m_nState;
    cStage::Run();
    if (state == 1 && !m_bRead) {
      m_bRead = true;
      if (g_probe) g_probe(*this);
      for (auto& [at, value] : g_pixels) value = testing_support::PixelAt(&BackBuffer, at.first, at.second) & 0xFFFFFF;
    }
    if (m_nState == 2) RequestWindowClose(nullptr);
  }
  bool m_bRead = false;
};

cScene* MakeReadBack(iStageLink** link) {
  auto* stage = new cReadBackStage;
  if (link) *link = stage;
  return stage;
}

// w x h cells of 32 x 32, each one colour, in one row.
std::string CellSheet(const std::vector<uint32_t>& cells) {
  BmpSpec b;
  b.width = 32 * static_cast<int>(cells.size());
  b.height = 32;
  for (int y = 0; y < 32; ++y)
    for (uint32_t c : cells)
      for (int x = 0; x < 32; ++x) b.pixels.push_back(c);
  return MakeBmp(b);
}

class StageDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    Begin();
  }
  void TearDown() override { End(); }
  void Begin() {
    testing_support::StartRecordingBoxes();
    InstallStageServices();
    SetSceneFactory(kSceneStage, MakeReadBack);
    g_pixels.clear();
    g_probe = nullptr;
  }
  void End() {
    SetSceneFactory(kSceneStage, nullptr);
    testing_support::StopRecordingBoxes();
    ResetProgramState();
  }
  testing_support::TempDir dir_;
};

uint32_t Px(int x, int y) { return g_pixels[std::make_pair(x, y)]; }

TEST_F(StageDrawTest, BackgroundTilesBlocksByLayerAndHiddenCellsLeftOut) {
  builder::cProjectBuilder p;
  builder::cStageBuilder& s = p.AddStage("T", 30, 15);
  // Block.bmp here: cell 0 a spare colour, 1 the ground, 2 the front block.
  const int ground = s.AddBlock(builder::SolidBlock(1));
  cBlockDef front = builder::SolidBlock(2, false);
  front.m_cLayer = 1;
  const int frontBlock = s.AddBlock(front);
  cBlockDef hidden = builder::SolidBlock(1);
  hidden.m_cHidden = 1;
  const int hiddenBlock = s.AddBlock(hidden);
  s.BlockRow(ground, 0, 29, 14);
  s.Block(frontBlock, 10, 5);
  s.Block(hiddenBlock, 12, 5);
  s.Hero(s.AddChara(builder::HeroDef()), 2, 12);
  s.Background("bmp\\back\\Test.bmp", 1.0, 1.0);
  p.Write(fs::current_path());
  builder::WriteDemoMedia(fs::current_path());
  // The background: 64 x 32, left half one colour, right half another.
  BmpSpec back;
  back.width = 64;
  back.height = 32;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) back.pixels.push_back(x == 0 && y == 0 ? kEdge : (x < 32 ? kSkyA : kSkyB));
  builder::WriteBytes(builder::ProjectPath(fs::current_path(), "bmp\\back\\Test.bmp"), MakeBmp(back));
  builder::WriteBytes(builder::ProjectPath(fs::current_path(), "bmp\\Block.bmp"),
                      CellSheet({kSpare, kGround, kFront}));
  testing_support::WriteNoAskBootData();

  struct Case {
    int x, y;
    uint32_t colour;
    const char* what;
  } cases[] = {
      {0, 64, kEdge, "the image's first pixel, two tiles below the corner"},
      {10, 74, kSkyA, "left half"},
      {40, 74, kSkyB, "right half"},
      {64, 32, kEdge, "second tile of the second row begins"},
      {70, 40, kSkyA, "second row of tiles"},
      {630, 470 - 32, kSkyB, "tiles to the right and bottom edge"},
      {5, 14 * 32 + 5, kGround, "ground row, first column"},
      {603, 14 * 32 + 20, kGround, "ground row, column 18"},
      {10 * 32 + 5, 5 * 32 + 5, kFront, "front block"},
      {12 * 32 + 5, 5 * 32 + 5, kSkyA, "hidden block left out"},
      {12 * 32 + 40, 5 * 32 + 5, kSkyB, "hidden block left out, right half"},
  };
  for (const Case& c : cases) g_pixels[std::make_pair(c.x, c.y)] = 0xDEAD;
  ASSERT_EQ(testing_support::RunHeadless({"-editor", "data\\stg4\\T.stg4"}), 0);
  EXPECT_TRUE(testing_support::g_shownBoxes.empty()) << testing_support::g_shownBoxes.front();
  for (const Case& c : cases)
    EXPECT_EQ(g_pixels[std::make_pair(c.x, c.y)], c.colour) << c.what << " at " << c.x << "," << c.y;
}


// The HUD on its own painted sheets: the bar, one colour per icon, the gauge
// frames and their normal and warning fills.
constexpr uint32_t kBar = 0x303090, kFrame = 0x909030, kFill = 0x30C030, kWarn = 0xC03030, kAccBg = 0x505050;
constexpr uint32_t kIcons[5] = {0xE01010, 0x10E010, 0x1010E0, 0xE0E010, 0x10E0E0};

class HudTest : public StageDrawTest {
 protected:
  void WriteHudProject(const std::function<void(cVector<cMenuItem>&)>& items) {
    builder::cProjectBuilder p;
    builder::cStageBuilder& s = p.AddStage("T", 30, 15);
    s.BlockRow(s.AddBlock(builder::SolidBlock(1)), 0, 29, 14);
    cCharaDef hero = builder::HeroDef();
    hero.m_nMaxSp = 120;
    s.Hero(s.AddChara(hero), 2, 12);
    s.Data().m_bStatusWindow = 1;
    items(p.System().m_vHudItems);
    p.Write(fs::current_path());
    builder::WriteDemoMedia(fs::current_path());
    BmpSpec bar;
    bar.width = 640;
    bar.height = 20;
    bar.pixels.assign(640 * 20, kBar);
    BmpSpec acc;
    acc.width = 128;
    acc.height = 176;
    for (int y = 0; y < 176; ++y)
      for (int x = 0; x < 128; ++x) {
        uint32_t c = kAccBg;
        const bool gauge = (x < 50) || (x >= 64 && x < 114);
        if (y >= 32 && y < 48 && x < 80) c = kIcons[x / 16];
        if (gauge && y >= 128 && y < 144) c = kFrame;
        if (gauge && y >= 144 && y < 160) c = kFill;
        if (gauge && y >= 160) c = kWarn;
        acc.pixels.push_back(c);
      }
    builder::WriteBytes(builder::ProjectPath(fs::current_path(), "bmp\\StatusWindow.bmp"), MakeBmp(bar));
    builder::WriteBytes(builder::ProjectPath(fs::current_path(), "bmp\\Accessory.bmp"), MakeBmp(acc));
    testing_support::WriteNoAskBootData();
  }
  static void ScoreSpLives(cVector<cMenuItem>& v, int limit) {
    for (cMenuItem& m : v) m.m_bShow = 0;
    v[HUD_TOTAL_SCORE].m_bShow = v[HUD_TOTAL_SCORE].m_bIcon = 1;
    v[HUD_TOTAL_SCORE].m_nDigits = 7;
    v[HUD_SP].m_bShow = 1;
    v[HUD_SP].m_bIcon = 0;
    v[HUD_SP].m_strCaption = "SP";
    v[HUD_SP].m_bShowValue = 0;
    v[HUD_SP].m_nLimit = limit;
    v[HUD_SP].m_bLimitPercent = 0;
    v[HUD_LIVES].m_bShow = v[HUD_LIVES].m_bIcon = 1;
    v[HUD_LIVES].m_nDigits = 2;
  }
  // Redraws the HUD over a cleared frame with the hero's SP and maximum.
  static void RedrawWithSp(int sp, int maxSp) {
    g_probe = [sp, maxSp](cStage& stage) {
      ASSERT_FALSE(g_Heroes.empty());
      g_Heroes[0].m_nSp = sp;
      g_Heroes[0].m_Def.m_nMaxSp = maxSp;
      DDFillSurfaceRGB(&BackBuffer, 0xFF000000u);
      stage.DrawHud();
    };
  }
};

// Score with its icon and 7 digits, "SP" and its gauge, lives with the icon
// and 2 digits: widths 128, 82 and 48, gap (638 - 258) / 4 = 95, items at 95,
// 318 and 495, the gauge after the 2-character caption at 350.
TEST_F(HudTest, ItemsAreSpacedByTheGapAndTheGaugeFillsByValue) {
  struct Case {
    int sp, maxSp, limit;
    int fillEnd;  // first x of the gauge past the fill
    uint32_t fill;
  } cases[] = {
      {37, 120, 10, 350 + 15, kFill},
      {37, 120, 40, 350 + 15, kWarn},
      {0, 0, 10, 350, kFill},  // no maximum: no fill
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sp " << c.sp << "/" << c.maxSp << " limit " << c.limit);
    End();
    Begin();
    WriteHudProject([&](cVector<cMenuItem>& v) { ScoreSpLives(v, c.limit); });
    RedrawWithSp(c.sp, c.maxSp);
    const std::pair<int, int> at[] = {{2, 10},  {95, 3},  {110, 18}, {495, 3},  {510, 18},
                                      {350, 10}, {c.fillEnd - 1, 10}, {c.fillEnd, 10}, {399, 10}, {400, 10}};
    for (auto& a : at) g_pixels[a] = 0xDEAD;
    ASSERT_EQ(testing_support::RunHeadless({"-editor", "data\\stg4\\T.stg4"}), 0);
    EXPECT_EQ(Px(2, 10), kBar);
    EXPECT_EQ(Px(95, 3), kIcons[HUD_TOTAL_SCORE]);
    EXPECT_EQ(Px(110, 18), kIcons[HUD_TOTAL_SCORE]);
    EXPECT_EQ(Px(495, 3), kIcons[HUD_LIVES]);
    EXPECT_EQ(Px(510, 18), kIcons[HUD_LIVES]);
    if (c.fillEnd > 350) { EXPECT_EQ(Px(c.fillEnd - 1, 10), c.fill); }
    EXPECT_EQ(Px(c.fillEnd, 10), kFrame);
    EXPECT_EQ(Px(399, 10), kFrame);
    EXPECT_EQ(Px(400, 10), kBar);
  }
}

TEST_F(HudTest, AllItemsHiddenDrawsNoBar) {
  WriteHudProject([](cVector<cMenuItem>& v) {
    for (cMenuItem& m : v) m.m_bShow = 0;
  });
  RedrawWithSp(37, 120);
  g_pixels[{5, 5}] = 0xDEAD;
  g_pixels[{320, 10}] = 0xDEAD;
  ASSERT_EQ(testing_support::RunHeadless({"-editor", "data\\stg4\\T.stg4"}), 0);
  EXPECT_EQ(Px(5, 5), 0u);
  EXPECT_EQ(Px(320, 10), 0u);
}

}  // namespace
