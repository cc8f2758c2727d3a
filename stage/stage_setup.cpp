/*
 * Brings a stage from its loaded data to the state in which play can begin, for a first start and
 * for a retry. SetupStage runs the numbered steps in order: it empties the lists, restores
 * settings, seeds the random numbers, builds the axes and the block map, then places the hero, the
 * characters and the items and fires the start triggers. The data comes from g_PlayStage and
 * g_Progress, and the results go into the stage and the global object lists. Later steps rely on
 * earlier ones, so the order matters.
 */
#include <algorithm>
#include <climits>
#include <new>

#include "app/input/key_states.h"
#include "app/scene/cursor.h"
#include "app/scene/frame_requests.h"
#include "app/scene/scene_mgr.h"
#include "foundation/fatal.h"
#include "foundation/path_scan.h"
#include "foundation/timer.h"
#include "graphics/dd_context.h"
#include "graphics/dd_palette.h"
#include "graphics/dd_present.h"
#include "graphics/err_box.h"
#include "graphics/surface_table.h"
#include "objects/flow/trigger_kinds.h"
#include "objects/fx/popup.h"
#include "objects/world/obj_math.h"
#include "objects/world/stage_lists.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "project/stage_globals.h"
#include "stage/chosen_replay.h"
#include "stage/play_flags.h"
#include "stage/replay.h"
#include "stage/replay_save.h"
#include "stage/stage.h"
#include "stage/stage_map_size.h"
#include "stage/stage_work.h"

// One cell per block, margin included, found at column + (row << m_ScrollX.m_nShift). Columns and
// rows here count from the margin's outer corner, so block (0, 0) of the stage lies at (kMargin,
// kMargin).
cVector<cMapCell> g_BlockMap;

namespace {

// The play stage takes back what play may change from the as-loaded copy.
void TakeStageSettings(cStageData& st, const cStageData& from) {
  st.m_vBackLayers = from.m_vBackLayers;
  st.m_vTexts = from.m_vTexts;
  for (int i = 0; i < kStageRangeCount; ++i) st.m_OutOfArea[i] = from.m_OutOfArea[i];
  st.m_vResultLines = from.m_vResultLines;
}

// Replay playback starts from the replay as it was read when chosen, each
// time: a replay only just chosen keeps its as-loaded copy and brings its
// stage's backgrounds; a restart takes the settings back from a fresh copy.
bool ReloadReplay(cStage& stage) {
  const bool fresh = g_ReplayCurrent.m_bLoaded != 0;
  cStageData scratch;
  // A fresh replay fills g_SpareStage itself, while a restart reads into a scratch copy from which
  // the settings alone are taken.
  cStageData& copy = fresh ? g_SpareStage : scratch;
  // (A playback is entered only with a replay chosen.)
  if (!PutChosenReplayInPlay(copy)) {
    FatalQuit();
    return false;
  }
  // Cleared once the replay is in play, so the next call takes the restart branch.
  g_ReplayCurrent.m_bLoaded = 0;
  if (!fresh) {
    TakeStageSettings(g_PlayStage, scratch);
    return true;
  }
  stage.AssignBackgrounds();
  if (!LoadSurfaceEntries(g_Surfaces, BackgroundSurfaceEntries())) {
    FatalQuit();
    return false;
  }
  return true;
}

constexpr int kMargin = kStageMarginBlocks;
constexpr int kHeroCapacity = 4;
const char kNoMemory[] = "メモリ不足により、ステージの初期設定に失敗しました！";
// A stage of no blocks, or of more than a map may hold, is no fault of memory.
const char kBadSize[] = "ステージファイル %s の大きさ（%d x %d）ではプレイできません！";

// The pixel at the middle of a block, margin included. A multiple of 32 has bit 16 clear, so the
// OR adds 16: block 3 gives 3 * 32 + 16 = 112 pixels past the margin.
int CentrePx(int block) { return ((block + kMargin) * 32) | 16; }

}  // namespace

// Spreads level marks evenly over the steps, beginning with step 0. Six steps at level 2 mark
// steps 0 and 3; at level 4 the stride is 1.5 and steps 0, 1, 3 and 4 are marked. Level 0 marks
// every step, just as level = steps does. The result has at least one entry.
cVector<int32_t> BuildShotHitMask(int steps, int level) {
  cVector<int32_t> mask;
  if (steps < 1) steps = 1;
  if (level < 0) level = 0;
  if (level > steps) level = steps;
  if (level == 0) {
    mask.assign(steps, 1);
    return mask;
  }
  mask.assign(steps, 0);
  // The level is at most the number of steps here, so the stride is 1 or more and two marks do not
  // fall on the same step.
  const double step = static_cast<double>(steps) / level;
  double p = 0;
  int marks = 0;
  do {
    mask[static_cast<int>(p)] = 1;
    ++marks;
    p += step;
  } while (static_cast<int>(p) < steps);
  if (marks < level) mask[steps - 1] = 1;
  return mask;
}

void cStage::CopyBlockRecord(cBlockDef& to, const cBlockDef& from) { to = from; }

void cStage::CopyMapCell(cMapCell& to, const cMapCell& from) {
  CopyBlockRecord(to.m_Block, from.m_Block);
  to.m_cSaved = from.m_cSaved;
}

// Fills both axes from one table. BuildBlockMap and the scroll clamping read these fields, so this
// has to run before them.
void cStage::SetupAxes() {
  const cStageData& st = g_PlayStage;
  struct AxisPlan {
    cScrollAxis* axis;
    int kind, view, blocks, area;
  };
  // Set up only for a size a map can have (StageSizePlayable): the shape's
  // sides are then well inside an int.
  const StageMapShape map = StageMapShapeOf(st.m_nWidth, st.m_nHeight);
  for (const AxisPlan& p : {AxisPlan{&m_ScrollX, 0, kViewWidth, st.m_nWidth, st.m_nAreaW},
                            AxisPlan{&m_ScrollY, 1, kViewHeight, st.m_nHeight, st.m_nAreaH}}) {
    cScrollAxis& a = *p.axis;
    a.m_nKind = p.kind;
    a.m_nViewSize = p.view;
    a.m_nMargin = kMargin;
    a.m_nOrigin = kMargin * 32;
    // Worked out in 64 bits and then limited to an int. For 20 blocks the end lies 640 pixels past
    // the origin.
    const int64_t end = (static_cast<int64_t>(p.blocks) + kMargin) * 32;
    a.m_nEnd = end < 0 ? 0 : static_cast<int>(end > INT_MAX ? INT_MAX : end);
    a.m_nMapExtent = p.blocks + 2 * kMargin;
    a.m_nOuter = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(p.area) + kViewWidth, INT_MAX));
    a.m_nPitch = static_cast<int>(p.kind == 0 ? map.pitch : map.rows);
    // The shift belongs to the X axis alone, because it turns a row number into the index of that
    // row's first cell.
    a.m_nShift = p.kind == 0 ? map.shift : 0;
  }
  m_ScrollX.SetSpeed(st.m_bAutoScrollX, st.m_nAutoScrollX);
  m_ScrollY.SetSpeed(st.m_bAutoScrollY, st.m_nAutoScrollY);
  m_ScrollX.SetLimits(st.m_nScrollMinX, st.m_nScrollMaxX, st.m_bScrollMinX, st.m_bScrollMaxX);
  m_ScrollY.SetLimits(st.m_nScrollMinY, st.m_nScrollMaxY, st.m_bScrollMinY, st.m_bScrollMaxY);
}

// Needs the axes set up, whose extents and shift it uses. If memory runs out, the map is left
// empty, a message is shown and false is returned, upon which SetupStage quits.
bool cStage::BuildBlockMap() {
  const cStageData& st = g_PlayStage;
  g_BlockMap.clear();
  const int64_t cells = StageMapShapeOf(st.m_nWidth, st.m_nHeight).cells;
  try {
    g_BlockMap.resize(static_cast<size_t>(cells));
  } catch (const std::bad_alloc&) {
    g_BlockMap.clear();
    ErrBoxF("%s", kNoMemory);
    return false;
  }
  for (cMapCell& c : g_BlockMap) {
    // A graphic of 0 marks an empty cell, which CountTrueBlocks and SummonBlockAt take as holding
    // no block.
    c.m_Block.m_sGraphic = 0;
    c.m_Block.m_cCollision = 0;
    c.m_Block.m_cSetting = 0;
  }
  for (const cBlockDef& b : st.m_vBlocks) {
    const int col = b.m_sPlaceX + kMargin, row = b.m_sPlaceY + kMargin;
    // Blocks in the margin are kept and those beyond it are dropped. Where two blocks name the
    // same cell, the later one in the list wins.
    if (col < 0 || row < 0 || col >= m_ScrollX.m_nMapExtent || row >= m_ScrollY.m_nMapExtent) continue;
    cMapCell& cell = g_BlockMap[col + (row << m_ScrollX.m_nShift)];
    CopyBlockRecord(cell.m_Block, b);
    cell.m_cSaved = 0;
  }
  return true;
}

// Playback always asks for the music. A fresh start skips it when the stage keeps music, its
// number is already playing and that number is not 0; a retry skips it whenever the number is
// already playing.
void cStage::RequestStageMusic(int fresh) {
  const cStageData& st = g_PlayStage;
  const int playing = g_Progress.m_nBgmNow;
  bool request;
  if (IsReplayPlayback()) {
    request = true;
  } else if (fresh) {
    request = !(st.m_bBgmKeep && playing == st.m_nBgm) || st.m_nBgm == 0;
  } else {
    request = playing != st.m_nBgm;
  }
  if (request) RequestBgmCtrl(st.m_nBgm, st.m_bBgmLoop);
}

void cStage::PlaceHero() {
  cStageData& st = g_PlayStage;
  cSaveData& p = g_Progress;
  g_Heroes.clear();
  g_Heroes.reserve(kHeroCapacity);
  const int index = st.FindHeroIndex();
  if (index < 0) return;
  cCharaDef& entry = st.m_vCharas.At(index);
  // Written into the entry before StageStart is given it, so the hero begins with the requested
  // facing.
  if (p.m_bNextPos) entry.m_cFacing = static_cast<uint8_t>(p.m_nNextDir);
  cHero& hero = g_Heroes.emplace_back();
  const int id = m_nNextObjId++;
  int column = entry.m_sPlaceX, row = entry.m_sPlaceY;
  hero.StageStart(id, entry, CentrePx(column), CentrePx(row), 0, 0, nullptr);
  if (p.m_bNextPos) {
    column = p.m_nNextPosX;
    row = p.m_nNextPosY;
  }
  hero.WarpToBlock(column, row, 1);
  // The offset goes into the previous rectangle as well as the current one, so it does not look
  // like a movement of the hero. The AfterMove calls follow once both are changed.
  const double dx = entry.CalcOffsetX(0, hero.m_nFacing), dy = entry.CalcOffsetY(0, hero.m_nFacing);
  hero.m_rcPos.m_dLeft += dx;
  hero.m_rcPos.m_dTop += dy;
  hero.m_rcPrev.m_dLeft += dx;
  hero.m_rcPrev.m_dTop += dy;
  hero.AfterMoveX();
  hero.AfterMoveY();
  if (st.m_bTakeCarryOver) {
    int hp = hero.m_nHp, sp = hero.m_nSp;
    p.GetCarryOverPair(0, hp, sp);
    hero.m_nHp = hp;
    hero.m_nSp = sp;
  }
  hero.SetAnimeSet(hero.m_bFlying ? 2 : 0, 1);
}

void cStage::PlaceObjects() {
  cStageData& st = g_PlayStage;
  // One flag per placed item. Items that a character carries are marked in the first loop, and the
  // second loop puts the rest on the map.
  cVector<uint8_t> carried(st.m_vItems.Count(), 0);
  for (const cCharaDef& entry : st.m_vCharas) {
    if (entry.HeroMarker() == 0 || entry.CharaKind() != CHARA_COMPUTER) continue;
    if (entry.m_nPlaceLink < 0) {
      PlaceChara(g_Npcs, entry.m_sPlaceX, entry.m_sPlaceY, entry, nullptr);
      continue;
    }
    // A link outside the placed items takes the bounds-tested path.
    cItemDef itemDef = st.m_vItems.At(entry.m_nPlaceLink);
    cItem item;
    // Carried items are numbered from a counter of their own and use up no object id.
    item.Setup(m_nCarriedCount++, itemDef, 1);
    if (entry.m_nPlaceLink < carried.Count()) carried[entry.m_nPlaceLink] = 1;
    PlaceChara(g_Npcs, entry.m_sPlaceX, entry.m_sPlaceY, entry, &item);
  }
  for (int i = 0; i < st.m_vItems.Count(); ++i)
    if (!carried[i]) PlaceItem(g_Items, st.m_vItems[i].m_sPlaceX, st.m_vItems[i].m_sPlaceY, st.m_vItems[i]);
}

// With Compat697 set, every NPC gets the trigger; otherwise the conditions are brought up to date
// first and inactive NPCs are passed over. An NPC that vanishes is erased without OnNpcDefeated,
// while one left without HP gets that call before it is erased. The iterator is taken from
// EraseNpc, since the old one dies with its element.
void cStage::FireStageStart() {
  const bool all = g_SystemData.Compat697 != 0;
  if (!all) UpdateConditions();
  if (cChara* hero = Hero()) hero->FireTrigger(TRIGGER_STAGE_START);
  for (auto it = g_Npcs.begin(); it != g_Npcs.end();) {
    cNpc& c = *it;
    if (!all && !c.m_bActive) {
      ++it;
      continue;
    }
    c.FireTrigger(TRIGGER_STAGE_START);
    if (c.m_bVanish) {
      it = EraseNpc(it);
    } else if (c.m_nHp <= 0) {
      OnNpcDefeated(c, g_Npcs);
      it = EraseNpc(it);
    } else {
      ++it;
    }
  }
}

// A non-zero restore takes back the settings that play may have changed; fresh matters to the
// choice of music alone. Where a step fails, FatalQuit has been called and the remaining steps are
// left out.
void cStage::SetupStage(int restore, int fresh) {
  cStageData& st = g_PlayStage;
  cSaveData& p = g_Progress;
  // 1. Lists.
  m_bAutoReplaySaved = 0;
  m_bDeathEnded = 0;
  m_bSaveAfterClear = 0;
  m_nMainFrames = 0;
  m_vFactionShots.resize(kFactionCount);
  ClearShots();
  m_vFactionCharas.resize(kFactionCount);
  // These lists hold bare pointers to characters, so they are emptied before g_Npcs is and filled
  // again in step 14.
  for (cCharaPtrList& l : m_vFactionCharas) l.clear();
  g_Npcs.clear();
  m_BlockCharas.Forget();
  g_Items.clear();
  // 2. The clear request.
  if (IsStoryMode()) p.m_bStageByNumber = 1;
  p.m_nNextStageNo = 0;
  p.m_strNextStage.clear();
  // 3. Restore.
  if (restore) {
    if (IsReplayPlayback()) {
      if (!ReloadReplay(*this)) return;
    } else {
      TakeStageSettings(st, g_SpareStage);
      if (!g_SystemData.Compat827) {
        const int hero = st.FindHeroIndex();
        if (hero >= 0) {
          cCharaDef& entry = st.m_vCharas.At(hero);
          const int16_t x = entry.m_sPlaceX, y = entry.m_sPlaceY;
          const int32_t link = entry.m_nPlaceLink;
          // The hero's entry is replaced as a whole, so its place and item link, which belong to
          // this stage, are saved before and put back after.
          entry = g_CharaDefWork;
          entry.m_sPlaceX = x;
          entry.m_sPlaceY = y;
          entry.m_nPlaceLink = link;
        }
      }
    }
  }
  // 4. The seed and the key logs.
  if (IsReplayPlayback()) {
    m_nSeed = g_ReplayCurrent.m_nSeed;
    g_ReplayCurrent.Rewind();
  } else {
    m_nSeed = static_cast<int32_t>(plat::timeGetTime());
    if (g_SystemData.m_bReplayOn) {
      if (g_ReplayCurrent.m_strStagePath == st.m_strPath && !g_ReplayCurrent.m_strStagePath.empty()) {
        // On a repeat of the same stage the last recording and its progress snapshot move to the
        // backup. This must happen before the lines below overwrite both.
        g_ReplayPrevious = g_ReplayCurrent;
        g_ProgressBackup = g_ProgressSnapshot;  // the start of the play before
      } else {
        g_ReplayPrevious.Clear();
      }
      g_ProgressSnapshot = p;
      g_ReplayCurrent.Clear();
      g_ReplayCurrent.m_nSeed = m_nSeed;
      g_ReplayCurrent.m_strStagePath = st.m_strPath;
    }
  }
  // Seeded before anything is placed or triggered, so that a playback, using its recorded seed,
  // draws the same sequence from here on.
  plat::srand(static_cast<unsigned>(m_nSeed));
  // 5. Carried status.
  const int heroIndex = st.FindHeroIndex();
  // Applied to the hero's entry, hence before PlaceHero builds the hero from it.
  if (st.m_bTakeCarryOver && heroIndex >= 0) p.RestoreCarryOver(0, st.m_vCharas.At(heroIndex));
  // 6. Music.
  RequestStageMusic(fresh);
  // 7. Counters and the hit-check level.
  m_nNextObjId = 0;
  m_nCarriedCount = 0;
  m_nThirdCount = 0;
  g_SceneMgr.m_nFrameCount = 0;
  st.SetHitCheckLevel(st.m_nHitLevel);
  // 8, 9. Axes and the block map, for a size a map can have (told before any
  // arithmetic on it).
  if (!StageSizePlayable(g_PlayStage.m_nWidth, g_PlayStage.m_nHeight)) {
    ErrBoxF(kBadSize, ShownPath(g_PlayStage.m_strPath).c_str(), g_PlayStage.m_nWidth, g_PlayStage.m_nHeight);
    FatalQuit();
    return;
  }
  SetupAxes();
  if (!BuildBlockMap()) {
    FatalQuit();
    return;
  }
  // 10, 11. The hero and the first scroll position.
  PlaceHero();
  m_nHeroCount = 1;
  if (cHero* hero = g_Heroes.empty() ? nullptr : &g_Heroes.front()) {
    // Centres the view on the hero: a left edge of 1000 and a width of 32 put the middle at 1016,
    // and half the view is taken off that. Clamp then brings the position within the axis, and the
    // hero's screen rectangle is updated after that.
    m_ScrollX.m_dPos = objmath::TruncToInt(hero->m_rcPos.m_dLeft) - kViewWidth / 2 + hero->m_nW / 2;
    m_ScrollY.m_dPos = objmath::TruncToInt(hero->m_rcPos.m_dTop) - kViewHeight / 2 + hero->m_nH / 2;
    m_ScrollX.Clamp();
    m_ScrollY.Clamp();
    hero->UpdateScreenRect();
    if (hero->m_Def.LightMode() != 0) RebuildLightMask();
  }
  // 12. Stage variables.
  m_vStageVars.assign(kStageVars, 0);
  // 13. Characters and items.
  PlaceObjects();
  // 14. Factions.
  if (cChara* hero = Hero())
    if (hero->m_nPassGroup >= 0 && hero->m_nPassGroup < kFactionCount)
      m_vFactionCharas[hero->m_nPassGroup].push_back(hero);
  for (cNpc& c : g_Npcs)
    if (c.m_nPassGroup >= 0 && c.m_nPassGroup < kFactionCount) m_vFactionCharas[c.m_nPassGroup].push_back(&c);
  // 15. Removal flags.
  auto anySide = [&](int range) {
    const cStageSetting& s = st.m_OutOfArea[range];
    return s.m_bLeft || s.m_bRight || s.m_bTop || s.m_bBottom ? 1 : 0;
  };
  m_bRemoveCharas = anySide(RANGE_CHARA);
  m_bRemoveBlockCharas = anySide(RANGE_BLOCK_CHARA);
  m_bRemoveItems = anySide(RANGE_ITEM);
  // 16. Pop-ups, effects, pictures, the screen colour: nothing of the last
  // attempt stays on the screen or goes on running in this one.
  ClearPopupList();
  m_lEffects.clear();
  m_bVirtualBackBuffer = 0;
  m_ScreenColor = cScreenColor{};
  m_ScreenColor.m_nPrevOverlay = 255;
  ClearPictures();
  ClearMessageImages();
  // 17. The shot-hit mask.
  m_vShotHitMask = BuildShotHitMask(st.m_nSteps, st.m_nShotHitLevel);
  // 18. Counters.
  m_bEndRequest = 0;
  m_nReadyCount = m_nSecondCount = 0;
  if (st.m_bTimeLimit) {
    m_nStageTime = st.m_nTimeLimit;
    m_bTimeStopped = 0;
  } else {
    // Without a time limit the clock stands still at 999.
    m_nStageTime = 999;
    m_bTimeStopped = 1;
  }
  m_nPlayFrames = m_nPlayTime = 0;
  m_vActGroups.assign(kActivationGroups, 0);
  m_nSubStep = m_nSubStepCount = 0;
  // 19. Progress, keys, cursor, timers, backgrounds.
  p.m_nScore = 0;
  // Has to come after PlaceHero, which reads the next start position that this clears.
  if (IsReplayPlayback() || (IsTestPlay() && IsEditorStart())) ClearStageWork(p);
  p.MarkStageStart();
  for (cKeyState& k : g_KeyStates) k.ResetAll();
  g_Cursor.Reset();
  CountCycle(0, 0);
  for (cStageSubRec& layer : st.m_vBackLayers) layer.m_dAutoX = layer.m_dAutoY = 0;
  // 21. Frame rate (a rate below 1 would stop the frame step).
  g_SceneMgr.m_nTargetFps = st.m_nFps >= 1 ? st.m_nFps : 60;
  // 22. Links.
  if (cChara* hero = Hero()) hero->RegisterLinks(nullptr);
  for (cNpc& c : g_Npcs) c.RegisterLinks(nullptr);
  // 23. The stage-start trigger.
  FireStageStart();
  // 24.
  UpdateConditions();
  m_bClearBanner = st.m_bClearBanner;
  DDSetVirtualBackBuffer(0);
}

// Places the entry and its extra copies. The extra count is read as signed: 2 gives three
// characters, and a negative count gives none.
void cStage::PlaceChara(cList<cNpc>& list, int column, int row, const cCharaDef& entry, const cItem* item) {
  cCharaDef def = entry;
  const int copies = static_cast<int8_t>(def.m_cExtraSummons);
  for (int i = 0; i <= copies; ++i) {
    cNpc& c = list.emplace_back();
    c.Setup(m_nNextObjId, def, item, CentrePx(column), CentrePx(row), 0, 0, i, nullptr);
    c.PlaceAtBlock(column, row);
    const double dx = def.CalcOffsetX(i, c.m_nFacing), dy = def.CalcOffsetY(i, c.m_nFacing);
    c.m_rcPos.m_dLeft += dx;
    c.m_rcPos.m_dTop += dy;
    c.m_rcPrev.m_dLeft += dx;
    c.m_rcPrev.m_dTop += dy;
    c.AfterMoveX();
    c.AfterMoveY();
    // The home position follows the offset too, unless Compat768 is set.
    if (!g_SystemData.Compat768) {
      c.m_dHomeX += dx;
      c.m_dHomeY += dy;
    }
    // Any mark other than INT_MAX means the character is not to stay. It is the last in the list,
    // so pop_back removes just this one, and its id goes to the next object because the counter
    // has not moved yet.
    if (c.m_nSetupMark != INT_MAX) {
      list.pop_back();
      continue;
    }
    c.UpdateScreenRect();
    ++m_nNextObjId;
  }
}

// Same pattern as PlaceChara for a single item: it is built in the list, taken out again if its
// mark says so, and uses up an id only if it stays.
void cStage::PlaceItem(cList<cItem>& list, int column, int row, const cItemDef& entry) {
  cItemDef def = entry;
  cItem& item = list.emplace_back();
  item.Setup(m_nNextObjId, def, 0);
  item.PlaceAtBlock(column, row, 1);
  if (item.m_nSetupMark != INT_MAX) {
    list.pop_back();
    return;
  }
  item.UpdateScreenRect();
  ++m_nNextObjId;
}
