// Record files read the way cRecord::LoadFile reads them (OpenDataFile, the
// class's own Load, CloseDataFile), over the input held in memory. The first
// byte chooses the file kind, the rest is the file. The database lists are
// read as their files hold them: a count, then the records.
#include "app/boot/boot_data.h"
#include "app/main_wnd/wnd_placement.h"
#include "database/anime.h"
#include "database/anime_set.h"
#include "database/block_def.h"
#include "database/bmp_chara_exc.h"
#include "database/chara_def.h"
#include "database/effect_def.h"
#include "database/fx_def.h"
#include "database/item_def.h"
#include "database/media_defs.h"
#include "database/palette.h"
#include "database/sword_type.h"
#include "foundation/record.h"
#include "frontend/rankings.h"
#include "fuzz/fuzz_target.h"
#include "platform/files/memory_file.h"
#include "project/player_settings.h"
#include "project/save_data.h"
#include "project/stage_data.h"
#include "project/system_data.h"
#include "project/world_map.h"
#include "stage/replay.h"

namespace {

std::unique_ptr<cDataFile> Open(const uint8_t* data, size_t size) {
  return OpenDataFile(plat::OpenMemoryFile(data, size), "fuzz.dat");
}

// Each returns true when the file was read whole without damage.
template <typename T>
bool LoadOne(const uint8_t* data, size_t size) {
  std::unique_ptr<cDataFile> file = Open(data, size);
  if (!file) return false;
  T record;
  record.Load(*file);
  const bool whole = !file->Failed() && file->BytesLeft() == 0;
  return CloseDataFile(file) && whole;
}

template <typename T>
bool LoadList(const uint8_t* data, size_t size) {
  std::unique_ptr<cDataFile> file = Open(data, size);
  if (!file) return false;
  cVector<T> list;
  LoadRecordList(*file, list);
  const bool whole = !file->Failed() && file->BytesLeft() == 0;
  return CloseDataFile(file) && whole;
}

struct Kind {
  const char* name;
  bool (*load)(const uint8_t*, size_t);
};

// The kinds, in the order of the first byte (taken modulo the count).
const Kind kKinds[] = {
    {"AnimeSet", LoadList<cAnimeSet>},
    {"Anime", LoadList<cAnime>},
    {"Bmp_CharaExc", LoadList<cBmpCharaExc>},
    {"SwordType", LoadList<cSwordType>},
    {"Effect", LoadList<cEffectDef>},
    {"CharaEffect", LoadList<cCharaEffectDef>},
    {"ScrEffect", LoadList<cScrEffectDef>},
    {"Picture", LoadList<cPictureDef>},
    {"Sound", LoadList<cSoundDef>},
    {"Bgm", LoadList<cBgmDef>},
    {"Palette", LoadOne<cPalette>},
    {"SystemData", LoadOne<cSystemData>},
    {"WorldMap", LoadOne<cWorldMap>},
    {"StageData", LoadOne<cStageData>},
    {"SaveData", LoadOne<cSaveData>},
    {"OptionData", LoadOne<cOptionData>},
    {"ReplayInfo", LoadOne<cReplayInfo>},
    {"FreeData", LoadOne<cFreeData>},
    {"BootData", LoadOne<cBootData>},
    {"WndPlacement", LoadOne<cWndPlacement>},
    {"RankSet", LoadOne<cRankSet>},
    {"Replay", LoadOne<cReplay>},
    {"BlockDefs", LoadList<cBlockDef>},
    {"CharaDefs", LoadList<cCharaDef>},
    {"ItemDefs", LoadList<cItemDef>},
};
constexpr int kKindCount = sizeof kKinds / sizeof kKinds[0];

}  // namespace

void FuzzRecordFiles(const uint8_t* data, size_t size) {
  if (size < 1) return;
  kKinds[data[0] % kKindCount].load(data + 1, size - 1);
}

int RecordFileKind(const std::string& name) {
  for (int i = 0; i < kKindCount; i++) {
    if (name == kKinds[i].name) return i;
  }
  return -1;
}

bool RecordFileReadsWhole(int kind, const std::string& bytes) {
  if (kind < 0 || kind >= kKindCount) return false;
  return kKinds[kind].load(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}
