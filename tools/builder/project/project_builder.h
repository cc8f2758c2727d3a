// Complete project folders made from code through the program's own record
// classes: the tests' fixture factory and the demo game's writer.
//
//   builder::cProjectBuilder p;                 // every record at its defaults
//   builder::cStageBuilder& s = p.AddStage("Stage1", 40, 15);
//   int ground = s.AddBlock(builder::SolidBlock(builder::kImgGround));
//   s.BlockRow(ground, 0, 39, 14);
//   s.Hero(s.AddChara(builder::HeroDef()), 2, 12);
//   p.System().m_strTitle = "Test";
//   p.Write(dir);                              // data\..., user_data\, System.ini
//
// Placements are in blocks (column, row). Placed objects refer to the stage's
// own palette, which the program resolves through the play stage: stages are
// saved from g_PlayStage (restored afterwards), and a test reads them back
// into g_PlayStage. Stage files are written as
// data\stg4\<name>.stg4_000; the world map refers to them from the project's
// folder as "data\stg4\<name>.stg4" (StageRef), which the numbered load finds.
#pragma once

#include <filesystem>
#include <list>
#include <optional>
#include <string>

#include "database/block_def.h"
#include "database/chara_def.h"
#include "database/database.h"
#include "database/item_def.h"
#include "database/palette.h"
#include "project/player_settings.h"
#include "project/stage_data.h"
#include "project/system_data.h"
#include "project/world_map.h"
#include "tools/builder/ini/system_ini_writer.h"

namespace builder {

// A stage in the making: its settings, its own palette and its placements.
class cStageBuilder {
 public:
  cStageBuilder(std::string name, int widthBlocks, int heightBlocks);

  const std::string& Name() const { return m_strName; }
  // Every setting of the stage file, for what the helpers do not cover.
  cStageData& Data() { return m_Data; }

  // Stage palette entries (entry 0 is the reserved default); the index.
  int AddBlock(const cBlockDef& def);
  int AddChara(const cCharaDef& def);
  int AddItem(const cItemDef& def);

  // Placements of stage palette entries, in blocks.
  cStageBuilder& Block(int def, int x, int y);
  cStageBuilder& BlockRow(int def, int x0, int x1, int y);
  cStageBuilder& BlockRect(int def, int x0, int y0, int x1, int y1);
  cStageBuilder& Hero(int def, int x, int y);
  cStageBuilder& Chara(int def, int x, int y);
  cStageBuilder& Item(int def, int x, int y);
  // A background layer showing a bitmap (project-relative name); the first
  // replaces the plain fill layer a new stage has.
  cStageBuilder& Background(const std::string& bitmap, double rateX, double rateY, bool front = false);
  // A text of the stage's text list; its index.
  int Text(const std::string& text);

 private:
  template <typename Def>
  static Def Placed(const cVector<Def>& palette, int def, int x, int y);

  std::string m_strName;
  cStageData m_Data;
  bool m_bDefaultLayer = true;  // the one fill layer of a new stage, replaced by Background
};

// A project in the making. Every record starts at the values a new project has.
class cProjectBuilder {
 public:
  cProjectBuilder();

  cSystemData& System() { return m_System; }
  cDatabase& Database() { return m_Database; }
  cPalette& CommonPalette() { return m_CommonPalette; }
  cWorldMap& WorldMap() { return m_WorldMap; }
  // The lines of System.ini (the display keys at their defaults to begin with).
  IniLines& Ini() { return m_Ini; }

  // A new stage (kept until Write); the reference stays valid.
  cStageBuilder& AddStage(const std::string& name, int widthBlocks, int heightBlocks);
  std::list<cStageBuilder>& Stages() { return m_Stages; }

  // A world-map entry at (column, row) whose one record is the stage.
  cWorldMapEntry& AddMapStage(int column, int row, const std::string& stageName, const std::string& title);

  // The player's files: written only once asked for.
  cOptionData& Options();
  cFreeData& FreeData();
  cReplayInfo& ReplayInfo();

  // Writes the project into the folder: data\ (or dataFolder: "default" for a
  // project the game copies on its first start) with System.dat, WorldMap.dat,
  // CommonPalette.cplt4, the ten database files and the stages; user_data\ with
  // the player's files asked for; System.ini. Throws std::runtime_error when a
  // file cannot be written.
  void Write(const std::filesystem::path& folder, const std::string& dataFolder = "data");

 private:
  cSystemData m_System;
  cDatabase m_Database;
  cPalette m_CommonPalette;
  cWorldMap m_WorldMap;
  IniLines m_Ini;
  std::list<cStageBuilder> m_Stages;
  std::optional<cOptionData> m_Options;
  std::optional<cFreeData> m_Free;
  std::optional<cReplayInfo> m_Replay;
};

// The world map's name of a stage: data\stg4\<name>.stg4.
std::string StageRef(const std::string& stageName);

// Definitions ready to place (their flows: tools/builder/project/flow_builder.h).
// A block drawn from Block.bmp column `image`: solid (collision 1) or not.
cBlockDef SolidBlock(int image, bool solid = true);
// The player's hero: graphic number `graphic` of the character sheets (the
// sheet's column), animation frames from base row 0 down.
cCharaDef HeroDef(int graphic = 0);
// A computer character of the enemies' side with hit points and a score, drawn
// like the hero from its column of the character sheets.
cCharaDef EnemyDef(const std::string& name, int graphic, int hp, int score);
// An item drawn from Item.bmp column `image`.
cItemDef ItemDef(const std::string& name, int image);

}  // namespace builder
