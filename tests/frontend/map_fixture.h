// A small story project for the world-map scenes: a 12 x 8 map written by the
// project builder (plain, blocking and road chips; a wall; stages that may be
// passed, must be played, are missing or damaged), bitmaps whose cells carry
// colours of their own, the test font with a box picture for fonts 1 and 2,
// and the error boxes recorded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/program/program_objects.h"
#include "app/program/program_state.h"
#include "frontend/rankings.h"
#include "graphics/dd_surface.h"
#include "platform/video/message_box.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "support/draw_fixture.h"
#include "support/scene_harness.h"
#include "support/test_font.h"
#include "tools/builder/project/project_builder.h"

namespace map_fixture {

inline std::vector<std::string> g_boxes;

inline int RecordBox(const char* text, const char*, int) {
  g_boxes.push_back(text);
  return plat::IDOK;
}

// Palette entries of the font's ink and box picture.
inline constexpr int kInk = 200, kBox = 50;

// Cells of the map (column, row).
struct Cell {
  int x, y;
};
inline constexpr Cell kStart{3, 2};
inline constexpr Cell kRoad{2, 2};
inline constexpr Cell kMayPass{4, 2};    // StageA, clear flag 2, icon 2
inline constexpr Cell kWall{5, 2};
inline constexpr Cell kMissing{6, 2};    // no file, may be passed
inline constexpr Cell kDamaged{7, 2};    // end mark damaged, may be passed
inline constexpr Cell kMustPlay{3, 4};   // StageB, clear flag 3, must be played
inline constexpr Cell kGone{9, 6};       // no file, must be played
inline constexpr Cell kBlocking{8, 5};   // chip 1: image 7, blocking

class MapFixture : public testing_support::SceneHarness {
 protected:
  void SetUp() override {
    SceneHarness::SetUp();
    g_boxes.clear();
    plat::SetMessageBoxBackend(RecordBox);
    WriteTitleBitmaps();
    // Accessory.bmp two hero columns wide: one colour per 16 x 16 cell.
    WriteBitmap("Accessory.bmp", 128, 128,
                [](int x, int y) { return 0x008000u + uint32_t(y / 16) * 0x100 + uint32_t(x / 16); });
    // Chip image i of WorldMapChip.bmp: 0x200000 + i (image 0 transparent).
    WriteBitmap("WorldMapChip.bmp", 160, 64, [](int x, int y) {
      const int n = (y / 32) * 5 + x / 32;
      return n == 0 ? 0xFF00FFu : 0x200000u + uint32_t(n);
    });
    // Icon row r: 0x300000 + r, cleared (second column) 0x300010 + r.
    WriteBitmap("WorldEvent.bmp", 64, 128, [](int x, int y) { return 0x300000u + uint32_t(x / 32) * 0x10 + uint32_t(y / 32); });
    // The map's size; cell (c, r) 0x400000 + r * 0x100 + c.
    WriteBitmap("MapBack.bmp", 384, 256, [](int x, int y) { return 0x400000u + uint32_t(y / 32) * 0x100 + uint32_t(x / 32); });

    builder::cProjectBuilder p;
    cWorldMap& map = p.WorldMap();
    map.SetSize(12, 8);
    map.m_vChips.clear();
    cWorldChip plain, block, road;
    block.m_nImage = 7;
    block.m_bBlock = 1;
    road.m_nImage = 1;
    map.m_vChips.push_back(plain);
    map.m_vChips.push_back(block);
    map.m_vChips.push_back(road);
    map.SetCell(kBlocking.x, kBlocking.y, 1);
    map.SetCell(kRoad.x, kRoad.y, 2);
    map.m_nStartX = kStart.x;
    map.m_nStartY = kStart.y;
    map.m_strBackFile = "bmp\\MapBack.bmp";
    Stage(p, "StageA", true);
    Stage(p, "StageB", true);
    Stage(p, "Damaged", true);
    cWorldMapRec& a = p.AddMapStage(kMayPass.x, kMayPass.y, "StageA", "ABCDE").m_vRecords.At(0);
    a.m_nClearFlagNo = 2;
    a.m_nIcon = 2;
    a.m_bMayPass = 1;
    cWorldMapRec& b = p.AddMapStage(kMustPlay.x, kMustPlay.y, "StageB", "Stage B").m_vRecords.At(0);
    b.m_nClearFlagNo = 3;
    b.m_nAfterClear = 1;
    cWorldMapRec& missing = p.AddMapStage(kMissing.x, kMissing.y, "Missing", "Missing").m_vRecords.At(0);
    missing.m_nClearFlagNo = 4;
    missing.m_bMayPass = 1;
    cWorldMapRec& damaged = p.AddMapStage(kDamaged.x, kDamaged.y, "Damaged", "Damaged").m_vRecords.At(0);
    damaged.m_nClearFlagNo = 5;
    damaged.m_bMayPass = 1;
    p.AddMapStage(kGone.x, kGone.y, "Gone", "Gone").m_vRecords.At(0).m_nClearFlagNo = 6;
    cWorldMapEntry wall;
    wall.m_nX = kWall.x;
    wall.m_nY = kWall.y;
    wall.m_vRecords.At(0).m_nKind = WORLD_REC_WALL;
    map.m_vEntries.push_back(wall);
    cWorldMapEntry roadEntry;
    roadEntry.m_nX = kRoad.x;
    roadEntry.m_nY = kRoad.y;
    roadEntry.m_vRecords.At(0).m_nKind = WORLD_REC_ROAD;
    map.m_vEntries.push_back(roadEntry);
    p.Write(m_dir.path());
    DamageEndMark(m_dir.path() / "data" / "stg4" / "Damaged.stg4_000");
    ASSERT_EQ(g_WorldMap.LoadFile("data\\WorldMap.dat"), 1);
    std::filesystem::create_directories(m_dir.path() / "user_data" / "story");

    testing_support::InstallTestFont(m_dir.path());
    testing_support::MakeSurface(&box_, 640, 480, kBox, 0);
    ASSERT_TRUE(g_Fonts[1].Create(testing_support::kTestFontFamily, 0, 10, 16, 16, kInk, 0, &box_, 0, 0, nullptr, 0));
    ASSERT_TRUE(g_Fonts[2].Create(testing_support::kTestFontFamily, 0, 10, 32, 32, kInk, 0, &box_, 0, 0, nullptr, 0));

    g_Progress.ResetProgress(0);
    g_Progress.m_nMapX = kStart.x;
    g_Progress.m_nMapY = kStart.y;
    g_Progress.m_nLives = 3;
    g_SceneMgr.m_nScene = kSceneWorldMap;
  }
  void TearDown() override {
    g_Fonts[1].Release();
    g_Fonts[2].Release();
    DDReleaseSurface(&box_);
    g_WorldMap = cWorldMap();
    g_RankSet = cRankSet();
    plat::SetMessageBoxBackend(nullptr);
    SceneHarness::TearDown();
  }

  static void Stage(builder::cProjectBuilder& p, const std::string& name, bool hero) {
    builder::cStageBuilder& s = p.AddStage(name, 20, 15);
    if (hero) s.Hero(s.AddChara(builder::HeroDef()), 2, 12);
  }
  static void DamageEndMark(const std::filesystem::path& file) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(-4, std::ios::end);
    f.write("\0\0\0\0", 4);
  }
  bool FileThere(const std::string& relative) { return std::filesystem::exists(m_dir.path() / relative); }
  uint32_t BoxColour() { return testing_support::PaletteArgb(kBox); }

  DDSURFACEDATA box_{};
};

}  // namespace map_fixture
