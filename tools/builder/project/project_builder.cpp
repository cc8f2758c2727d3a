/*
 * Gathers a whole project in memory and writes it out as the files the game loads. cProjectBuilder
 * starts from default system data, database, world map and ini settings; the caller changes these
 * and adds stages, and nothing reaches the disk until Write. In a cStageBuilder, definitions go
 * into a palette first, and placements are then made from the palette index that was returned.
 * Write puts the project's database and each stage in turn into the program's globals while
 * saving, because the records look things up there. The functions at the end give starting
 * definitions for blocks, characters and items.
 */
#include "tools/builder/project/project_builder.h"

#include <stdexcept>

#include "database/graphic_sheet.h"
#include "foundation/record_file.h"
#include "project/stage_globals.h"
#include "tools/builder/media/files.h"

namespace builder {

namespace {

// Write picks these names by position, 0 to 9, so a change of order here must be matched there or
// lists end up in the wrong files.
const char* const kDatabaseFiles[] = {"AnimeSet.dat", "Anime.dat",       "Bmp_CharaExc.dat", "SwordType.dat",
                                      "Effect.dat",   "CharaEffect.dat", "ScrEffect.dat",    "Picture.dat",
                                      "Sound.dat",    "Bgm.dat"};

std::string Native(const std::filesystem::path& p) { return p.string(); }

void SaveRecord(cRecord& rec, const std::filesystem::path& file) {
  std::error_code ec;
  // The error code is deliberately not looked at: if the folder could not be made, the save below
  // fails and throws.
  std::filesystem::create_directories(file.parent_path(), ec);
  if (!rec.SaveFile(Native(file))) throw std::runtime_error("cannot write " + file.string());
}

// A database file: the version, the record count, the records.
template <typename T>
void SaveList(cVector<T>& list, const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::unique_ptr<cDataFile> f = CreateDataFile(Native(file));
  if (!f) throw std::runtime_error("cannot write " + file.string());
  SaveRecordList(*f, list);
  // Closing is checked as well, so a list counts as written only once its file has closed
  // properly.
  if (!CloseDataFile(f)) throw std::runtime_error("cannot write " + file.string());
}

// Links a definition to the palette entry it came from: the kind of source, the index in it, and
// every inherit flag switched on.
template <typename Def>
void InheritAll(Def& def, int kind, int index) {
  def.m_cSrcKind = static_cast<uint8_t>(kind);
  def.m_sSrcIndex = static_cast<int16_t>(index);
  for (uint8_t& flag : def.m_vInherit) flag = 1;
}

}  // namespace

// ---- stages ----

cStageBuilder::cStageBuilder(std::string name, int widthBlocks, int heightBlocks) : m_strName(std::move(name)) {
  // The defaults go in first so that the size, area and name below replace them.
  m_Data.SetDefault();
  m_Data.m_nWidth = widthBlocks;
  m_Data.m_nHeight = heightBlocks;
  // The outer area spans the whole map with its margins, as the editor sets
  // it: objects may go from 0 to 640 + this value.
  m_Data.m_nAreaW = (widthBlocks + 20) * 32 - 640;
  // The 20 margin blocks are 640 pixels, so the result equals heightBlocks * 32. A height of 15
  // gives 35 * 32 - 640 = 480, and objects may go down to 640 + 480 = 1120.
  m_Data.m_nAreaH = (heightBlocks + 20) * 32 - 640;
  m_Data.m_strName = m_strName;
}

// The index returned is the one that Block, BlockRow and BlockRect take. It is simply the position
// in the palette, so it stays right as long as entries are only appended. AddChara and AddItem
// work the same way for their own palettes.
int cStageBuilder::AddBlock(const cBlockDef& def) {
  m_Data.m_vBlockPalette.push_back(def);
  return m_Data.m_vBlockPalette.Count() - 1;
}

int cStageBuilder::AddChara(const cCharaDef& def) {
  m_Data.m_vCharaPalette.push_back(def);
  return m_Data.m_vCharaPalette.Count() - 1;
}

int cStageBuilder::AddItem(const cItemDef& def) {
  m_Data.m_vItemPalette.push_back(def);
  return m_Data.m_vItemPalette.Count() - 1;
}

// Copies the palette entry as it stands at the call, then adds the link back to it and the
// position. The index must come from the same palette, since source kind 2 with this index is how
// the placement refers to its definition. Positions are in blocks and stored in 16 bits.
template <typename Def>
Def cStageBuilder::Placed(const cVector<Def>& palette, int def, int x, int y) {
  Def placed = palette.At(def);
  InheritAll(placed, 2, def);
  placed.m_sPlaceX = static_cast<int16_t>(x);
  placed.m_sPlaceY = static_cast<int16_t>(y);
  return placed;
}

cStageBuilder& cStageBuilder::Block(int def, int x, int y) {
  m_Data.m_vBlocks.push_back(Placed(m_Data.m_vBlockPalette, def, x, y));
  return *this;
}

// Both ends are included: x0 = 3 and x1 = 5 place three blocks. With x1 below x0 nothing is
// placed.
cStageBuilder& cStageBuilder::BlockRow(int def, int x0, int x1, int y) {
  for (int x = x0; x <= x1; ++x) Block(def, x, y);
  return *this;
}

// Both corners are included, so (0, 0) to (2, 1) gives two rows of three blocks. Cells already
// filled are not looked for, and an overlap adds a second block there.
cStageBuilder& cStageBuilder::BlockRect(int def, int x0, int y0, int x1, int y1) {
  for (int y = y0; y <= y1; ++y) BlockRow(def, x0, x1, y);
  return *this;
}

// Makes the placed copy player-controlled whatever the palette entry says, so an entry made by
// EnemyDef can serve too. The entry itself is not changed.
cStageBuilder& cStageBuilder::Hero(int def, int x, int y) {
  cCharaDef hero = Placed(m_Data.m_vCharaPalette, def, x, y);
  hero.m_cController = CHARA_PLAYER;
  hero.m_nPlaceLink = -1;
  m_Data.m_vCharas.push_back(hero);
  return *this;
}

cStageBuilder& cStageBuilder::Chara(int def, int x, int y) {
  cCharaDef placed = Placed(m_Data.m_vCharaPalette, def, x, y);
  placed.m_nPlaceLink = -1;  // carries no placed item
  m_Data.m_vCharas.push_back(placed);
  return *this;
}

cStageBuilder& cStageBuilder::Item(int def, int x, int y) {
  m_Data.m_vItems.push_back(Placed(m_Data.m_vItemPalette, def, x, y));
  return *this;
}

cStageBuilder& cStageBuilder::Background(const std::string& bitmap, double rateX, double rateY, bool front) {
  // The first background replaces the layers that came with the default stage data; later calls
  // add to the list, so layers keep the order of the calls.
  if (m_bDefaultLayer) m_Data.m_vBackLayers.clear();
  m_bDefaultLayer = false;
  cStageSubRec layer;
  layer.m_bShow = 1;
  layer.m_nFront = front ? 1 : 0;
  layer.m_dRateX = rateX;
  layer.m_dRateY = rateY;
  layer.m_strFile = bitmap;
  m_Data.m_vBackLayers.push_back(layer);
  return *this;
}

// Returns the position of the text in the stage's list, counted from 0.
int cStageBuilder::Text(const std::string& text) {
  cStringRec rec;
  rec.m_strText = text;
  m_Data.m_vTexts.push_back(rec);
  return m_Data.m_vTexts.Count() - 1;
}

// ---- the project ----

cProjectBuilder::cProjectBuilder() {
  m_System.SetDefault();
  m_Database.SetDefault();
  m_WorldMap.SetDefault();
  // The defaults are turned into ini lines straight away; from then on m_Ini holds those lines,
  // and Write joins them into the file's text.
  SysIniSettings ini{};
  SetSystemIniDefaults(ini, DefaultIniKeys());
  m_Ini = SystemIniLines(ini);
}

// The name also becomes the file name in Write, so it must be unique: a second stage of the same
// name would overwrite the first one's file.
cStageBuilder& cProjectBuilder::AddStage(const std::string& name, int widthBlocks, int heightBlocks) {
  return m_Stages.emplace_back(name, widthBlocks, heightBlocks);
}

cWorldMapEntry& cProjectBuilder::AddMapStage(int column, int row, const std::string& stageName,
                                             const std::string& title) {
  cWorldMapEntry entry;
  entry.m_nX = column;
  entry.m_nY = row;
  entry.m_strEntryName = stageName;
  // A new entry already has its first record, which is filled in here rather than added. The stage
  // name should match one given to AddStage, as the file reference is made from it.
  cWorldMapRec& rec = entry.m_vRecords.At(0);
  rec.m_nKind = WORLD_REC_STAGE;
  rec.m_strTitle = title;
  rec.m_strStageFile = StageRef(stageName);
  m_WorldMap.m_vEntries.push_back(entry);
  // Refers to the entry in the list, not to the local one, so the caller's further changes are
  // saved.
  return m_WorldMap.m_vEntries.back();
}

// Made on the first call and kept after that. Its existence is what makes Write produce
// Option.dat, so even a call that changes nothing leads to the file. FreeData and ReplayInfo
// follow the same pattern.
cOptionData& cProjectBuilder::Options() {
  if (!m_Options) m_Options.emplace();
  return *m_Options;
}

cFreeData& cProjectBuilder::FreeData() {
  if (!m_Free) m_Free.emplace();
  return *m_Free;
}

cReplayInfo& cProjectBuilder::ReplayInfo() {
  if (!m_Replay) m_Replay.emplace();
  return *m_Replay;
}

namespace {

// Puts a global in place for the life of the object and restores it after.
template <typename T>
class cSwapIn {
 public:
  // The old value is saved in the member list, before the body overwrites the global. The
  // destructor also runs when an exception leaves the scope, so a failed save still restores it.
  cSwapIn(T& global, const T& value) : m_Global(global), m_Kept(global) { m_Global = value; }
  ~cSwapIn() { m_Global = m_Kept; }
  // A copy would restore the global a second time, hence no copying.
  cSwapIn(const cSwapIn&) = delete;
  cSwapIn& operator=(const cSwapIn&) = delete;

 private:
  T& m_Global;
  T m_Kept;
};

}  // namespace

// Any file that cannot be saved through SaveRecord or SaveList ends the whole run with an
// exception. Files written up to then stay on disk, while the globals are put back.
void cProjectBuilder::Write(const std::filesystem::path& folder, const std::string& dataFolder) {
  const std::filesystem::path data = folder / dataFolder;
  // Definitions check their sound, animation and effect numbers against the
  // database as it stands when they are saved: the project's own, as when the
  // game loads them after it.
  const cSwapIn<cDatabase> database(g_Database, m_Database);
  SaveRecord(m_System, data / "System.dat");
  SaveRecord(m_WorldMap, data / "WorldMap.dat");
  SaveRecord(m_CommonPalette, data / "CommonPalette.cplt4");
  const std::filesystem::path db = data / "database";
  SaveList(m_Database.m_vAnimeSet, db / kDatabaseFiles[0]);
  SaveList(m_Database.m_vAnime, db / kDatabaseFiles[1]);
  SaveList(m_Database.m_vBmpCharaExc, db / kDatabaseFiles[2]);
  SaveList(m_Database.m_vSwordType, db / kDatabaseFiles[3]);
  SaveList(m_Database.m_vEffect, db / kDatabaseFiles[4]);
  SaveList(m_Database.m_vCharaEffect, db / kDatabaseFiles[5]);
  SaveList(m_Database.m_vScrEffect, db / kDatabaseFiles[6]);
  SaveList(m_Database.m_vPicture, db / kDatabaseFiles[7]);
  SaveList(m_Database.m_vSound, db / kDatabaseFiles[8]);
  SaveList(m_Database.m_vBgm, db / kDatabaseFiles[9]);
  // A stage's placements refer to its own palette through the play stage (as
  // when the game loads it), so each stage is saved from the play stage.
  if (!m_Stages.empty()) {
    // Swapping the play stage with itself changes nothing yet; it just keeps the present value so
    // that it returns after the loop has overwritten it.
    const cSwapIn<cStageData> stage(g_PlayStage, g_PlayStage);
    for (cStageBuilder& s : m_Stages) {
      // Must come before the save, so that the placements find this stage's palette and not that
      // of the stage before.
      g_PlayStage = s.Data();
      SaveRecord(g_PlayStage, data / "stg4" / (s.Name() + ".stg4_000"));
    }
  }
  const std::filesystem::path user = folder / "user_data";
  // These three are written only if their accessor was called; otherwise no such file is made.
  if (m_Options) SaveRecord(*m_Options, user / "Option.dat");
  if (m_Free) SaveRecord(*m_Free, user / "Free.dat");
  if (m_Replay) SaveRecord(*m_Replay, user / "Replay.dat");
  WriteBytes(folder / "System.ini", SystemIniText(m_Ini));
}

// Gives the project-relative form with backslashes: "Cave" becomes data\stg4\Cave.stg4. The file
// Write makes has the same stem but ends in .stg4_000.
std::string StageRef(const std::string& stageName) { return "data\\stg4\\" + stageName + ".stg4"; }

// ---- definitions ----

cBlockDef SolidBlock(int image, bool solid) {
  // The image number serves as both graphic and frame and is part of the name, so image 7 is
  // "block7". With solid false the block looks the same but has no collision.
  cBlockDef def;
  def.m_strName = "block" + std::to_string(image);
  def.m_cSheet = SHEET_BLOCK;
  def.m_sGraphic = static_cast<int16_t>(image);
  def.m_sFrame = static_cast<int16_t>(image);
  def.m_cCollision = solid ? 1 : 0;
  return def;
}

// Faction 0 sets the hero apart from EnemyDef's characters, which are in faction 1. No flows are
// added here; movement and attacks are up to the caller.
cCharaDef HeroDef(int graphic) {
  cCharaDef def;
  def.m_strName = "hero";
  def.m_cController = CHARA_PLAYER;
  def.m_cFaction = 0;
  def.m_cFacing = 1;
  def.m_cSheet = SHEET_CHARA;
  def.m_sGraphic = static_cast<int16_t>(graphic);
  def.m_sFrame = 0;  // the base row
  def.m_nMaxHp = 3;
  return def;
}

cCharaDef EnemyDef(const std::string& name, int graphic, int hp, int score) {
  cCharaDef def;
  def.m_strName = name;
  def.m_cController = CHARA_COMPUTER;
  def.m_cFaction = 1;
  def.m_cSheet = SHEET_CHARA;
  def.m_sGraphic = static_cast<int16_t>(graphic);
  def.m_nMaxHp = hp;
  def.m_nBodyPower = 1;
  def.m_nScore = score;
  return def;
}

// Sets only name and looks. What the item does comes from the commands the caller appends to
// m_vCmd, with character commands passed through AsSystem first.
cItemDef ItemDef(const std::string& name, int image) {
  cItemDef def;
  def.m_strName = name;
  def.m_cSheet = SHEET_ITEM;
  def.m_sGraphic = static_cast<int16_t>(image);
  def.m_sFrame = static_cast<int16_t>(image);
  return def;
}

}  // namespace builder
