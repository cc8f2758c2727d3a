// The stage drawn headless: a builder stage started from the editor, its
// first drawn frame read back pixel by pixel. The backgrounds and blocks are
// painted in colours of their own so each is found at a place worked out by
// hand: the view starts at the play area's top-left corner, so stage column c
// and row r sit at screen (32c, 32r).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <utility>

#include "app/scene/scene_mgr.h"
#include "graphics/dd_context.h"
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

class cReadBackStage : public cStage {
 public:
  void Run() override {
    const int state = m_nState;
    cStage::Run();
    if (state == 1 && !m_bRead) {
      m_bRead = true;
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
    testing_support::StartRecordingBoxes();
    InstallStageServices();
    SetSceneFactory(kSceneStage, MakeReadBack);
    g_pixels.clear();
  }
  void TearDown() override {
    SetSceneFactory(kSceneStage, nullptr);
    testing_support::StopRecordingBoxes();
    ResetProgramState();
  }
  testing_support::TempDir dir_;
};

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

}  // namespace
