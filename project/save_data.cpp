/*
 * Keeps the player's progress in memory and moves it to and from the story slots and the challenge
 * file. Each record declares its members for a given file version; Load starts from a reset
 * progress, reads what that version holds, fills in the rest and ends in Normalize, which fits the
 * result to the world map and the progress rules now in use. Those two must therefore be ready
 * before a progress is loaded or saved. Story slots are read into a scratch progress first, so a
 * refused file does not disturb the one being played. The remaining methods keep stage scores,
 * marks for a retry, laps and the ranking choice.
 */
#include "project/save_data.h"

#include <algorithm>
#include <memory>

#include "foundation/paths.h"
#include "foundation/player_file_read.h"
#include "foundation/record_file.h"
#include "foundation/saturating.h"
#include "foundation/text.h"
#include "project/progress_globals.h"
#include "project/progress_rules.h"
#include "project/project_paths.h"
#include "project/series_stage.h"

// ---- the stored parts ----

void cCarryOver::Declare(int) {
  AddMember32(&m_nCarryHp);
  AddMember32(&m_nCarrySp);
  AddMember32(&m_nCarryTime);
  AddMember32(&m_nCarryLives);
  AddMember32(&m_nCarryBgm);
}

// Has to follow Load: the definition is read after the record's own members, so its smallest size
// is added. Anything further that Load reads unconditionally belongs in this sum too.
int64_t cCarryOver::MinStoredSize(int version) {
  return cRecord::MinStoredSize(version) + MinBodySize<cCharaDef>(version);
}

void cCarryOver::Load(cDataFile& file) {
  cRecord::Load(file);
  m_Def.Load(file);
}

// The definition goes last, in the order Load expects it.
void cCarryOver::Save(cDataFile& file) {
  cRecord::Save(file);
  m_Def.Save(file);
}

void cStageScore::Declare(int version) {
  if (version >= 759) {
    AddMember32(&m_nVar1);
    AddMember32(&m_nVar2);
    AddMember32(&m_nVar3);
  }
  AddMember32(&m_nBest);
  AddStrMembers(&m_strBase);
  if (version >= 759) AddStrMembers(&m_strFullName);
}

void cStageScore::Load(cDataFile& file) {
  cRecord::Load(file);
  // Files before 759 hold neither variation values nor a full name. A first value of 0 means no
  // suffix, as in NormalizeStageName, so the base name serves as the full name and
  // UpdateStageRecord can still find the record.
  if (file.Version() < 759) {
    m_strFullName = m_strBase;
    m_nVar1 = 0;
  }
}

cSaveData::cSaveData() { ResetProgress(0); }

// Each version test marks where a member entered the format, and the calls follow the stored
// order, so moving one makes existing files read wrongly. A file of version 800, for instance, has
// the three variation values but neither m_bStageByNumber nor the marks.
void cSaveData::Declare(int version) {
  AddMember32(&m_bCarried);
  AddMember32(&m_nMapX);
  AddMember32(&m_nMapY);
  // Older files keep another value in the place of the after-clear behaviour.
  AddMember32(version >= 916 ? &m_nAfterClear : &m_nOldEntry);
  AddMember32(&m_nLap);
  if (version >= 915) AddMember32(&m_bStageByNumber);
  if (version >= 758) {
    AddMember32(&m_nVariation1);
    AddMember32(&m_nVariation2);
    AddMember32(&m_nVariation3);
  }
  AddMember32(&m_nClearFlag);
  AddMember32(&m_nStageNo);
  AddMember32(&m_nStartLives);
  AddMember32(&m_nLives);
  AddMember32(&m_nScore);
  AddMember32(&m_nTotalScore);
  AddMember32(&m_nTotal);
  AddMember32(&m_nResult1);
  AddMember32(&m_nResult2);
  if (version >= 182) {
    AddMember32(&m_nResult3);
    AddMember32(&m_nResult4);
  }
  AddMember32(&m_bChallengeStart);
  if (version >= 915) AddMember32(&m_nNextStageNo);
  AddMember32(&m_nBgmNow);
  if (version >= 166) AddMember32(&m_bBgmLoopNow);
  if (version >= 194) AddMember32(&m_nMapFacing);
  if (version >= 190) AddMember32(&m_bBackToMap);
  if (version >= 191) {
    AddMember32(&m_nPrevMapX);
    AddMember32(&m_nPrevMapY);
  }
  AddMember32(&m_nOpenChallenges);
  if (version >= 915) {
    AddMember32(&m_nMarkLives);
    AddMember32(&m_nMarkScore);
  }
  AddMember32(&m_nSlot);
  if (version >= 169) AddMember32(&m_bSlotActive);
  AddMember32(&m_bShowRanking);
  AddMember32(&m_nRankTable);
  if (version >= 678) {
    AddMember32(&m_bNextPos);
    AddMember32(&m_nNextPosX);
    AddMember32(&m_nNextPosY);
  }
  if (version >= 679) AddMember32(&m_nNextDir);
  if (version >= 944) AddMember32(&m_bNextOption);
  AddStrMembers(&m_strStage);
  if (version >= 724) AddStrMembers(&m_strStageName);
  if (version >= 915) AddStrMembers(&m_strNextStage);
  AddStrMembers(&m_strRankName);
}

void cSaveData::ResetProgress(int challenges) {
  Reset();
  // Cleared by hand, as Declare leaves this member out from version 916 on.
  m_nOldEntry = 0;
  m_vCarriedItems.assign(kCarryItems, 0);
  m_vCarryOver.assign(1, cCarryOver());
  m_vClearFlags.assign(kClearFlagCount, 0);
  // Flag 0 is set in a fresh progress, again by BeginNextStage, and by Load for files before 804.
  m_vClearFlags[0] = 1;
  m_vVars.assign(kCommonVarCount, 0);
  m_vStageScores.clear();
  m_vChallenges.assign(std::max(challenges, 0), cIntPair());
  // One challenge is open from the start, even with an empty challenge list; Normalize lowers this
  // if the rules have no challenge stages.
  m_nOpenChallenges = 1;
  m_nSlot = -1;
  m_strRankName = "aaa";
}

namespace {

// An int list: count, then the values; a count of 0 keeps the list.
void LoadIntList(cDataFile& file, cVector<int32_t>& list) {
  int32_t count = file.ReadCount(4);
  if (count <= 0) return;
  // The list takes the stored length, even when that is shorter than its reset size: 10 stored
  // clear flags cut the 1000 down to 10. That is why Load pads the lists afterwards.
  list.resize(count, 0);
  for (int32_t i = 0; i < count && !file.Failed(); i++) list[i] = file.ReadInt32();
}

void SaveIntList(cDataFile& file, const cVector<int32_t>& list) {
  // An empty list is written as a bare count of 0, which LoadIntList takes as "leave the list
  // alone".
  file.WriteInt32(list.Count());
  for (int32_t value : list) file.WriteInt32(value);
}

void PadTo(cVector<int32_t>& list, int size) {
  // Only grows a list; a longer one keeps its extra entries.
  if (list.Count() < size) list.resize(size, 0);
}

}  // namespace

// The lists indexed without the checked access (carried items, carry-over,
// clear flags) hold at least as many entries as a new progress.
void cSaveData::PadToResetSizes() {
  PadTo(m_vCarriedItems, kCarryItems);
  if (m_vCarryOver.empty()) m_vCarryOver.resize(1);
  PadTo(m_vClearFlags, kClearFlagCount);
}

void cSaveData::Load(cDataFile& file) {
  const int version = file.Version();
  // The reset comes first because members the file's version lacks, and lists stored with a count
  // of 0, keep the values they have at this point.
  ResetProgress(0);
  cRecord::Load(file);
  file.Read(&m_SaveTime, sizeof m_SaveTime);
  if (version > 500) LoadIntList(file, m_vCarriedItems);
  LoadRecordList(file, m_vCarryOver);
  LoadRecordList(file, m_vStageScores);
  LoadRecordList(file, m_vChallenges);
  LoadIntList(file, m_vClearFlags);
  LoadIntList(file, m_vVars);
  if (version > 914) LoadIntList(file, m_vMarkVars);
  PadToResetSizes();
  PadTo(m_vVars, kCommonVarCount);  // a damaged short list

  // Values for members that the file's version does not store. Music looping is the one that
  // becomes 1; the others become 0.
  if (version < 166) m_bBgmLoopNow = 1;
  if (version < 169) m_bSlotActive = 0;
  if (version < 182) m_nResult3 = m_nResult4 = 0;
  if (version < 190) m_bBackToMap = 0;
  if (version < 191) m_nPrevMapX = m_nPrevMapY = 0;
  if (version < 194) m_nMapFacing = 0;
  // Files up to version 500 have no list of carried items, so all 25 count as stored.
  if (version < 501) m_vCarriedItems.assign(kCarryItems, 1);
  if (version < kOldCommonVarVersion) {
    // This undoes the padding above for old files: a version 700 list of 1000 variables is padded
    // to 1001, then cut back to 1000. The marks get the same length.
    m_vVars.resize(kOldCommonVarCount, 0);
    m_vMarkVars.resize(kOldCommonVarCount, 0);
  }
  if (version < 804) m_vClearFlags[0] = 1;
  Normalize();
}

void cSaveData::Save(cDataFile& file) {
  // Done before writing, so the file gets map cells and challenge counts that fit the current
  // project. The progress in memory changes with it.
  Normalize();
  cRecord::Save(file);
  file.Write(&m_SaveTime, sizeof m_SaveTime);
  // The lists of the version written, as Load reads them.
  if (nDataVersion > 500) SaveIntList(file, m_vCarriedItems);
  SaveRecordList(file, m_vCarryOver);
  SaveRecordList(file, m_vStageScores);
  SaveRecordList(file, m_vChallenges);
  SaveIntList(file, m_vClearFlags);
  SaveIntList(file, m_vVars);
  if (nDataVersion > 914) SaveIntList(file, m_vMarkVars);
}

void cSaveData::Normalize() {
  const cWorldMap& map = g_WorldMap;
  // The hero's cell and the cell it came from (where a stage left by its menu
  // puts it back) lie on the map: a column or row past it is the start's.
  auto onMap = [](int32_t& value, int size, int start) {
    // The start is put in first and the test for negatives comes second, so a negative start also
    // ends at 0. With a width of 20 and a start of 3, 25 becomes 3 and -2 becomes 0.
    if (value >= size) value = start;
    if (value < 0) value = 0;
  };
  onMap(m_nMapX, map.m_nMapWidth, map.m_nStartX);
  onMap(m_nMapY, map.m_nMapHeight, map.m_nStartY);
  onMap(m_nPrevMapX, map.m_nMapWidth, map.m_nStartX);
  onMap(m_nPrevMapY, map.m_nMapHeight, map.m_nStartY);
  const int challenges = std::max(ProgressRules().ChallengeStages(), 0);
  // Challenges beyond the current number are dropped and new ones are added. The open count is
  // only ever lowered: with 10 stages, 12 becomes 10 and 4 stays 4.
  m_vChallenges.resize(challenges);
  if (m_nOpenChallenges > challenges) m_nOpenChallenges = challenges;
}

// ---- slots ----

std::string StoryFileName(int n) {
  std::string name;
  FormatString(name, "%s%02d.dat", PathTable[PATH_STORY_PREFIX], n + 1);
  return name;
}

int cSaveData::SaveSlot(int n, PlayerSave how) {
  // The total and the time are set before writing because both are part of the file. They stay
  // changed in memory even if the write fails.
  RecalcTotal();
  plat::GetLocalTime(m_SaveTime);
  if (!SavePlayerRecord(*this, StoryFileName(n), how)) return 0;
  // Updates the slot list without a new scan. A number outside the list is still written to its
  // file.
  if (n >= 0 && n < g_SaveSlots.Count()) {
    g_SaveSlots[n].m_bUsed = 1;
    g_SaveSlots[n].m_Time = m_SaveTime;
  }
  return 1;
}

int cSaveData::StoreSlotSwitch(int n, int32_t active) {
  const std::string path = StoryFileName(n);
  // A separate progress is used so that the one being played is untouched. Going past SaveSlot
  // also keeps the stored time and total.
  auto stored = std::make_unique<cSaveData>();
  if (ReadPlayerRecord(*stored, path, PlayerFileKind::StorySlot, false) != PlayerRead::Loaded) return 0;
  if (stored->m_bSlotActive == active) return 1;
  stored->m_bSlotActive = active;
  return SavePlayerRecord(*stored, path, PlayerSave::Automatic);
}

void cSaveData::BeginLivesOfMode(int mode, bool unlimited) {
  const iProgressRules& rules = ProgressRules();
  if (unlimited || rules.UnlimitedLives(mode)) {
    m_nStartLives = m_nLives = kUnlimitedLives;
  } else {
    m_nStartLives = rules.StartLives(mode);
    // The life being played is not counted among those left: 3 start lives give 2.
    m_nLives = SaturatingSub(m_nStartLives, 1);
  }
}

// Fits loaded lives to the rule in force now, which may differ from the one at the time of saving.
// A limited count under a limited rule stays as saved.
void cSaveData::ApplyLivesRule(int mode) {
  const iProgressRules& rules = ProgressRules();
  if (rules.UnlimitedLives(mode)) {
    m_nStartLives = m_nLives = kUnlimitedLives;
  } else if (m_nLives == kUnlimitedLives) {
    m_nLives = rules.StartLives(mode);
  }
}

namespace {

// Reads story slot n into the progress as a player's file (box as given): a
// file that reads whole but goes on in a stage file the game lacks is
// refused too, as it could not be played.
PlayerRead ReadStorySlot(cSaveData& progress, int n, bool box) {
  const std::string path = StoryFileName(n);
  const PlayerRead read = ReadPlayerRecord(progress, path, PlayerFileKind::StorySlot, box);
  std::string stage;
  // A missing or refused file is passed on as it is; the stage is looked up only after a whole
  // read. By then the progress passed in is already overwritten, so callers hand over a scratch
  // one.
  if (read != PlayerRead::Loaded || !StoryStageMissing(progress, stage)) return read;
  RefusePlayerFile(path, PlayerFileKind::StorySlot, PlayerFileRefusal::NoStage, box, stage);
  return PlayerRead::Refused;
}

}  // namespace

int cSaveData::LoadSlot(int n) {
  // The outcome is dropped here; a caller that needs to know whether the slot was read uses
  // ReadSlot.
  ReadSlot(n);
  return 1;
}

int cSaveData::ReadSlot(int n) {
  // Only a slot that can be played replaces the progress.
  cSaveData scratch = *this;
  const int read = ReadStorySlot(scratch, n, true) == PlayerRead::Loaded;
  if (read) *this = std::move(scratch);
  // Runs after a failed read too, then on the progress that was kept.
  ApplyLivesRule(PLAY_STORY);
  return read;
}

int cSaveData::LoadChallenge() {
  // Unlike ReadSlot, a failure returns before the lives rule is applied.
  if (!LoadPlayerRecord(*this, PathTable[PATH_CHALLENGE_DATA], PlayerFileKind::Challenge)) return 0;
  ApplyLivesRule(PLAY_CHALLENGE);
  return 1;
}

int cSaveData::SaveChallenge() {
  return SavePlayerRecord(*this, PathTable[PATH_CHALLENGE_DATA], PlayerSave::Automatic);
}

void ScanSaveSlots(cVector<cSaveSlot>& list) {
  for (int i = 0; i < list.Count(); i++) {
    cSaveSlot& slot = list[i];
    // The report tells now; the list shows the slot as damaged, and choosing it shows the box.
    auto scratch = std::make_unique<cSaveData>();
    const PlayerRead read = ReadStorySlot(*scratch, i, false);
    // A refused file still counts as used, so a damaged slot has both flags set. A missing file
    // clears both and leaves the time as it was.
    slot.m_bUsed = read != PlayerRead::Missing;
    slot.m_bDamaged = read == PlayerRead::Refused;
    if (read == PlayerRead::Loaded) slot.m_Time = scratch->m_SaveTime;
  }
}

// ---- stages and scores ----

void NormalizeStageName(std::string& s, int first, int second, int third) {
  // The first value only decides whether there is a suffix and does not appear in it: 1, 5, 2 and
  // 2, 5, 2 give the same name.
  if (first == 0) return;
  // The closing dot is taken off and put back so that the suffix lands before it.
  const bool dot = !s.empty() && s.back() == '.';
  if (dot) s.pop_back();
  AppendFormatString(s, "_c%03d_%d", second, third);
  if (dot) s += '.';
}

void cSaveData::SetCurrentStage(const std::string& name, int first, int second, int third) {
  m_nVariation1 = first;
  m_nVariation2 = second;
  m_nVariation3 = third;
  bool numbered = false;
  m_strStage = StageBaseName(name, &numbered);
  m_bStageByNumber = numbered ? 1 : 0;
  // Built from the base name just stored, so the two names differ by the suffix alone.
  m_strStageName = m_strStage;
  NormalizeStageName(m_strStageName, first, second, third);
}

void cSaveData::UpdateStageRecord(const std::string& base, const std::string& name, int first,
                                  int second, int third, int score) {
  for (cStageScore& rec : m_vStageScores) {
    if (rec.m_strFullName != name) continue;
    if (rec.m_nBest < score) {
      // The total grows by the gain only: a best of 300 beaten by 450 adds 150. The difference is
      // taken in 64 bits so that it cannot overflow.
      m_nTotal = SaturatingAdd(m_nTotal, int64_t{score} - rec.m_nBest);
      rec.m_nBest = score;
    }
    return;
  }
  // The first result of a stage is recorded whatever its score, even 0, and counts in full.
  cStageScore rec;
  rec.m_strBase = base;
  rec.m_strFullName = name;
  rec.m_nVar1 = first;
  rec.m_nVar2 = second;
  rec.m_nVar3 = third;
  rec.m_nBest = score;
  m_vStageScores.push_back(rec);
  m_nTotal = SaturatingAdd(m_nTotal, score);
}

int cSaveData::FindStageRecord(const std::string& name) const {
  for (const cStageScore& rec : m_vStageScores)
    if (rec.m_strFullName == name) return rec.m_nBest;
  // An unknown stage gives 0, the same as a recorded best of 0.
  return 0;
}

void cSaveData::RecalcTotal() {
  // Summed whole, then held in range: the order of the records changes nothing.
  int64_t total = 0;
  // Records of stages no longer on the world map stay in the list but do not count, so this total
  // can differ from the one UpdateStageRecord keeps adding to.
  for (const cStageScore& rec : m_vStageScores)
    if (g_WorldMap.HasStage(rec.m_strBase, rec.m_nVar1, rec.m_nVar2, rec.m_nVar3)) total += rec.m_nBest;
  m_nTotal = ClampToInt32(total);
}

// ---- marks, laps and ranking tables ----

void cSaveData::MarkStageStart() {
  m_vMarkVars = m_vVars;
  m_nMarkLives = m_nLives;
  m_nMarkScore = m_nTotalScore;
}

void cSaveData::RestoreStageStart(int full, int playMode) {
  const int ruleMode = playMode == PLAY_REPLAY ? PLAY_FREE : playMode;
  if (full || ProgressRules().RetryRestoresVars(ruleMode)) {
    // If 1001 variables are in use and the mark holds 1000, the last becomes 0; an empty mark sets
    // them all to 0.
    const int count = m_vVars.Count();  // the variables keep their number
    m_vVars = m_vMarkVars;
    m_vVars.resize(static_cast<size_t>(count), 0);
  }
  m_nTotalScore = m_nMarkScore;
  // On a plain retry the lives stay as they are, so a lost life is not given back.
  if (full) m_nLives = m_nMarkLives;
}

void cSaveData::BeginNextStage() {
  m_nLap = SaturatingAdd(m_nLap, 1);
  // Begins a new lap: clear flags and the map position start over, while variables, scores and
  // lives carry on.
  std::fill(m_vClearFlags.begin(), m_vClearFlags.end(), 0);
  m_vClearFlags.At(0) = 1;
  m_nMapX = g_WorldMap.m_nStartX;
  m_nMapY = g_WorldMap.m_nStartY;
}

void cSaveData::StepChoice(int mode, int steps) {
  const iProgressRules& rules = ProgressRules();
  auto enabled = [&](int t) { return t >= 0 && t < kRankTables && rules.RankTable(mode, t); };
  bool any = false;
  for (int t = 0; t < kRankTables; t++) any = any || enabled(t);
  // With no table enabled, the loops below would never end.
  if (!any) return;
  auto step = [&](int dir) {
    // Wraps at both ends, 4 to 0 and 0 to 4, and brings an index from outside back in: 9 becomes
    // 0.
    m_nRankTable = SaturatingAdd(m_nRankTable, dir);
    if (m_nRankTable > kRankTables - 1) m_nRankTable = 0;
    if (m_nRankTable < 0) m_nRankTable = kRankTables - 1;
  };
  // Zero steps only repairs the choice: an enabled table stays, otherwise the next enabled one is
  // taken.
  if (steps == 0) {
    while (!enabled(m_nRankTable)) step(1);
    return;
  }
  const int dir = steps > 0 ? 1 : -1;
  // Counted in 64 bits, as the lowest int has no positive counterpart.
  for (int64_t n = steps > 0 ? steps : -static_cast<int64_t>(steps); n > 0; n--) {
    // Each step moves at least once and skips disabled tables: with 0, 2 and 3 enabled, two steps
    // from 0 end at 3. A single enabled table comes back to itself.
    do step(dir);
    while (!enabled(m_nRankTable));
  }
}
