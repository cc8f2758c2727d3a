// Files of the record kinds at their worst for memory and time: one list
// filled with the smallest entries its reader accepts (every declared block
// zero, every string empty, every child list empty), to about a given size.
// The tests and the benchmarks load them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/startup/sound_tables.h"
#include "database/chara_def.h"
#include "database/database.h"
#include "database/palette.h"
#include "database/flow.h"
#include "database/flow_cmd.h"
#include "foundation/record.h"
#include "objects/fx/chara_effect.h"
#include "objects/fx/screen_effect.h"
#include "project/save_data.h"
#include "project/stage_globals.h"
#include "project/stage_load.h"
#include "project/stage_data.h"
#include "project/system_data.h"
#include "project/world_map.h"

namespace worst_files {

// The size a filled list comes to (at most), in bytes.
inline int64_t g_targetSize = 1 << 20;

inline std::string I32(int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; i++) s[i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
  return s;
}

// The smallest body a record's reader accepts at the version: every declared
// block present and zero, every string empty, and what the class appends
// after the body (its child list counts and small fields) all zero.
inline std::string SmallestBody(cRecord& record, int version) {
  record.DeclareFor(version);
  std::string body = I32(record.Members().Count());
  int64_t size = 8;
  for (const MemberEntry& e : record.Members()) {
    body.append(static_cast<size_t>(e.elementSize) * e.count, '\0');
    size += static_cast<int64_t>(e.elementSize) * e.count;
  }
  body += I32(record.Strings().Count());
  for (int i = 0; i < record.Strings().Count(); i++) body += I32(1);
  size += 4 * static_cast<int64_t>(record.Strings().Count());
  body.append(static_cast<size_t>(record.MinStoredSize(version) - size), '\0');
  return body;
}

template <typename T>
inline std::string SmallestBody(int version) {
  T record;
  return SmallestBody(record, version);
}

// A count, then as many copies of the body as fit in about the target size.
inline std::string FilledList(const std::string& body) {
  const int32_t count = static_cast<int32_t>(g_targetSize / static_cast<int64_t>(body.size()));
  std::string list = I32(count);
  list.reserve(static_cast<size_t>(g_targetSize) + 4);
  for (int32_t i = 0; i < count; i++) list += body;
  return list;
}

// A body whose last part is a child list (its count is the body's last four
// bytes) with the list put in place of the empty one.
inline std::string WithLastList(const std::string& body, const std::string& list) {
  return body.substr(0, body.size() - 4) + list;
}

// One character holding a filled list of flows, and one holding one flow
// whose command list is filled: the lists nested deepest in a palette.
inline std::string CharaWithFlows(int v) {
  return I32(1) + WithLastList(SmallestBody<cCharaDef>(v), FilledList(SmallestBody<cFlow>(v)));
}
inline std::string CharaWithCommands(int v) {
  const std::string flow = WithLastList(SmallestBody<cFlow>(v), FilledList(SmallestBody<cFlowCmd>(v)));
  return I32(1) + WithLastList(SmallestBody<cCharaDef>(v), I32(1) + flow);
}

// The lists of a file in their stored order; each slot is an empty list
// unless it is the one filled. A slot stored only from some version on is
// left out of older files.
struct Slot {
  int since;
  std::string empty;
};

inline std::string Slots(int v, const std::vector<Slot>& slots, size_t filled, const std::string& list) {
  std::string out;
  for (size_t i = 0; i < slots.size(); i++) {
    if (v < slots[i].since) continue;
    out += i == filled ? list : slots[i].empty;
  }
  return out;
}

// CommonPalette.cplt4: the palette's body, then blocks, characters, items.
inline std::string Palette(int v, size_t filled, const std::string& list) {
  return I32(v) + SmallestBody<cRecord>(v) + Slots(v, {{0, I32(0)}, {0, I32(0)}, {0, I32(0)}}, filled, list);
}

// WorldMap.dat: the body, chips, the cell grid, entries, areas.
inline std::string WorldMap(int v, size_t filled, const std::string& list) {
  return I32(v) + SmallestBody<cWorldMap>(v) +
         Slots(v, {{0, I32(0)}, {0, I32(0)}, {0, I32(0)}, {0, I32(0)}}, filled, list);
}

// System.dat: the body, then its lists in stored order.
inline std::string SystemData(int v, size_t filled, const std::string& list) {
  const std::string none = I32(0);
  return I32(v) + SmallestBody<cSystemData>(v) +
         Slots(v,
               {{0, none},   {501, none}, {0, none},   {0, none},   {191, none}, {186, none},
                {0, none},   {0, none},   {0, none},   {202, none}, {0, none},   {0, none},
                {0, none},   {674, none}, {961, none}, {961, none}, {0, none}},
               filled, list);
}

// A stage file: the body, result lines, the five range settings, the three
// palettes, the three placement lists (each entry after an unused int32),
// back layers, texts, and the end mark.
inline std::string Stage(int v, size_t filled, const std::string& list) {
  std::string ranges;
  for (int i = 0; i < kStageRangeCount; i++) ranges += SmallestBody<cStageSetting>(v);
  const std::string none = I32(0);
  return I32(v) + SmallestBody<cStageData>(v) + I32(0) + ranges +
         Slots(v, {{0, none}, {0, none}, {0, none}, {0, none}, {0, none}, {0, none}, {0, none}, {0, none}},
               filled, list) +
         (v >= kStageEndMarkVersion ? I32(kStageEndMark) : "");
}

template <typename T>
inline std::string Placements(int v) {
  return FilledList(I32(0) + SmallestBody<T>(v));
}

// A story slot: the body, the save time, carried items, carry-over,
// stage scores, challenges, clear flags, variables, marked variables.
inline std::string SaveData(int v, size_t filled, const std::string& list) {
  const std::string none = I32(0);
  return I32(v) + SmallestBody<cSaveData>(v) + std::string(sizeof(plat::SYSTEMTIME), '\0') +
         Slots(v, {{501, none}, {0, none}, {0, none}, {0, none}, {0, none}, {0, none}, {915, none}}, filled,
               list);
}

// A carried character: the carry-over's own body, then a whole character.
inline std::string SmallestCarryOver(int v) {
  cCarryOver carry;
  const std::string own = SmallestBody(carry, v);
  const std::string chara = SmallestBody<cCharaDef>(v);
  return own.substr(0, own.size() - chara.size()) + chara;
}

template <typename T>
inline std::string Filled(int v) {
  return FilledList(SmallestBody<T>(v));
}

struct WorstFile {
  const char* name;
  const char* path;  // where the file goes in the project folder
  std::function<std::string(int version)> file;  // the whole file
  std::function<bool()> load;                    // what reads it; true when it loaded
};

inline const char* const kDatabaseFiles[] = {"AnimeSet.dat", "Anime.dat",       "Bmp_CharaExc.dat", "SwordType.dat",
                                      "Effect.dat",   "CharaEffect.dat", "ScrEffect.dat",    "Picture.dat",
                                      "Sound.dat",    "Bgm.dat"};

// Start-up's use of the database: the lists, then the tables made from them.
// The effect states read the program's own database, as at start-up.
inline bool LoadDatabaseAsStartupDoes() {
  if (!g_Database.LoadDatabase()) return false;
  g_Database.PrepareDerivedTables(g_CharaEffectTableA, g_CharaEffectTableB, g_ScrEffectTableA, g_ScrEffectTableB);
  LoadSystemSounds(0);
  return true;
}

template <typename T>
inline WorstFile DatabaseCase(const char* name, const char* file) {
  return {name, file, [](int v) { return I32(v) + FilledList(SmallestBody<T>(v)); }, LoadDatabaseAsStartupDoes};
}

inline bool LoadPalette() {
  auto palette = std::make_unique<cPalette>();
  return palette->LoadFile("data\\CommonPalette.cplt4") != 0;
}

inline bool LoadWorldMap() {
  auto map = std::make_unique<cWorldMap>();
  return map->LoadFile("data\\WorldMap.dat") != 0;
}

inline bool LoadSystemData() {
  auto system = std::make_unique<cSystemData>();
  return system->LoadFile("data\\System.dat") != 0;
}

// As the loader thread reads it, then the settings copy the stage keeps.
inline bool LoadStage() {
  if (!PrepareStageLoad("data\\stg4\\Worst.stg4", 0)) return false;
  if (!LoadStageThread(nullptr)) return false;
  CopyStageSettings(g_SpareStage, g_PlayStage);
  return true;
}

inline bool LoadSaveData() {
  auto save = std::make_unique<cSaveData>();
  return save->LoadFile("user_data\\story\\Story02.dat") != 0;
}

inline std::vector<WorstFile> WorstFiles() {
  using F = std::function<std::string(int)>;
  auto palette = [](size_t slot, F list) { return [=](int v) { return Palette(v, slot, list(v)); }; };
  auto world = [](size_t slot, F list) { return [=](int v) { return WorldMap(v, slot, list(v)); }; };
  auto system = [](size_t slot, F list) { return [=](int v) { return SystemData(v, slot, list(v)); }; };
  auto stage = [](size_t slot, F list) { return [=](int v) { return Stage(v, slot, list(v)); }; };
  auto save = [](size_t slot, F list) { return [=](int v) { return SaveData(v, slot, list(v)); }; };
  const char* kPalette = "data/CommonPalette.cplt4";
  const char* kWorld = "data/WorldMap.dat";
  const char* kSystem = "data/System.dat";
  const char* kStage = "data/stg4/Worst.stg4";
  const char* kSave = "user_data/story/Story02.dat";
  return {
      DatabaseCase<cAnimeSet>("AnimeSet", "data/database/AnimeSet.dat"),
      DatabaseCase<cAnime>("Anime", "data/database/Anime.dat"),
      DatabaseCase<cBmpCharaExc>("BmpCharaExc", "data/database/Bmp_CharaExc.dat"),
      DatabaseCase<cSwordType>("SwordType", "data/database/SwordType.dat"),
      DatabaseCase<cEffectDef>("Effect", "data/database/Effect.dat"),
      DatabaseCase<cCharaEffectDef>("CharaEffect", "data/database/CharaEffect.dat"),
      DatabaseCase<cScrEffectDef>("ScrEffect", "data/database/ScrEffect.dat"),
      DatabaseCase<cPictureDef>("Picture", "data/database/Picture.dat"),
      DatabaseCase<cSoundDef>("Sound", "data/database/Sound.dat"),
      DatabaseCase<cBgmDef>("Bgm", "data/database/Bgm.dat"),
      {"PaletteBlocks", kPalette, palette(0, Filled<cBlockDef>), LoadPalette},
      {"PaletteCharacters", kPalette, palette(1, Filled<cCharaDef>), LoadPalette},
      {"PaletteItems", kPalette, palette(2, Filled<cItemDef>), LoadPalette},
      {"PaletteFlows", kPalette, palette(1, CharaWithFlows), LoadPalette},
      {"PaletteCommands", kPalette, palette(1, CharaWithCommands), LoadPalette},
      {"WorldMapChips", kWorld, world(0, Filled<cWorldChip>), LoadWorldMap},
      {"WorldMapEntries", kWorld, world(2, Filled<cWorldMapEntry>), LoadWorldMap},
      {"WorldMapAreas", kWorld, world(3, Filled<cWorldMapEntry>), LoadWorldMap},
      {"WorldMapRecords", kWorld,
       world(2, [](int v) { return I32(1) + WithLastList(SmallestBody<cWorldMapEntry>(v), Filled<cWorldMapRec>(v)); }),
       LoadWorldMap},
      {"SystemHudItems", kSystem, system(2, Filled<cMenuItem>), LoadSystemData},
      {"SystemRankSettings", kSystem, system(5, Filled<cSysIntRec>), LoadSystemData},
      {"SystemTexts", kSystem, system(6, [](int) { return FilledList(I32(1)); }), LoadSystemData},
      {"SystemTitleMenu", kSystem, system(10, Filled<cCmd>), LoadSystemData},
      {"SystemIniKeys", kSystem, system(16, Filled<cOptionEntry>), LoadSystemData},
      {"StageBlockPalette", kStage, stage(0, Filled<cBlockDef>), LoadStage},
      {"StageCharaPalette", kStage, stage(1, Filled<cCharaDef>), LoadStage},
      {"StageItemPalette", kStage, stage(2, Filled<cItemDef>), LoadStage},
      {"StageFlows", kStage, stage(1, CharaWithFlows), LoadStage},
      {"StageBlocks", kStage, stage(3, Placements<cBlockDef>), LoadStage},
      {"StageCharas", kStage, stage(4, Placements<cCharaDef>), LoadStage},
      {"StageItems", kStage, stage(5, Placements<cItemDef>), LoadStage},
      {"StageBackLayers", kStage, stage(6, Filled<cStageSubRec>), LoadStage},
      {"StageTexts", kStage, stage(7, Filled<cStringRec>), LoadStage},
      {"SaveCarryOver", kSave, save(1, [](int v) { return FilledList(SmallestCarryOver(v)); }), LoadSaveData},
      {"SaveCarriedFlows", kSave,
       save(1,
            [](int v) {
              const std::string carry = SmallestCarryOver(v);
              return I32(1) + WithLastList(carry, FilledList(SmallestBody<cFlow>(v)));
            }),
       LoadSaveData},
      {"SaveStageScores", kSave, save(2, Filled<cStageScore>), LoadSaveData},
      {"SaveChallenges", kSave, save(3, Filled<cIntPair>), LoadSaveData},
  };
}

// What the loads read besides the worst file: the ten database files empty.
inline void WriteEmptyDatabase(const std::filesystem::path& folder) {
  for (const char* f : kDatabaseFiles) {
    std::filesystem::create_directories(folder / "data" / "database");
    std::ofstream(folder / "data" / "database" / f, std::ios::binary) << I32(DATA_VERSION) + I32(0);
  }
}

// The program's objects the loads fill, back at their defaults: what an
// earlier load left would otherwise be given back during the next one.
inline void ResetLoadedObjects() {
  g_Database.SetDefault();
  g_PlayStage = cStageData();
  g_SpareStage = cStageData();
}

}  // namespace worst_files
