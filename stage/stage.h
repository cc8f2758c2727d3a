// The stage scene (scene kind 6): where a stage is played. It owns what lives
// only while a stage is played (the scroll axes, shots, draw lists, counters,
// banners and the ranking results); the characters, items and the stage data
// are program-wide objects it fills and empties. Exactly one exists at a time;
// while it lives it is g_pStageWorld and the scene manager's live stage.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <string>

#include "app/scene/scene.h"
#include "app/scene/stage_link.h"
#include "database/block_def.h"
#include "database/cmd.h"
#include "foundation/containers.h"
#include "stage/block_chara_index.h"
#include "stage/near_walk.h"
#include "objects/world/stage_world.h"

class cCharaDef;
class cEdShot;
class cItemDef;
class cNpc;
class cShot;
class cStageData;
struct cRectD;

// A cell of the block map: a copy of a block definition and the byte a
// put-back cell restores (the once latch of the cell's conditions).
struct cMapCell {
  cBlockDef m_Block;
  uint8_t m_cSaved = 0;
};

// A window position of the stage's menus and lists.
struct cStageLayout {
  int32_t x, y, spare1, spare2;
};
extern cStageLayout g_PauseMenuLayout;
extern cStageLayout g_RetryMenuLayout;
// Where the ranking list of the pause menu stands.
inline constexpr cStageLayout kRankListLayout = {184, 64, 0, 0};

// The block map of the stage being played (pitch x rows cells).
extern cVector<cMapCell> g_BlockMap;

class cStage : public cScene, public iStageWorld, public iStageLink {
 public:
  cStage();
  ~cStage() override;

  // cScene. Run does neither key repeat nor the press latch: the main frame
  // records raw key words and the menu states apply both themselves. While
  // the close request is set, Run asks for the close again and runs no state.
  void Run() override;
  void Init() override;
  void Begin() override;
  void End() override;

  // The state functions in table order.
  void StateBegin() { Begin(); }
  void StateReady();
  void StateMain();
  // The frame of play without its drawing: 1 when the frame is to be drawn
  // (it went through every sub-step), 0 when it ended early.
  int StepPlay();
  void StatePause();
  void StateClear();
  void StateRetry();
  void StateGameOver();
  void StateEnd() { End(); }

  // iStageLink.
  int StageFps() const override;
  void SetCurrentFps(int fps) override { m_nCurrentFps = fps; }
  int StateIndex() const override { return m_nState; }
  void SetQuitRequest(int on) override { m_bCloseRequest = on; }

  // iStageWorld.
  void SummonBlockAt(double x, double y, int facing, const cEdShot& settings, const cBlockDef& def) override;
  void SummonCharaAt(double x, double y, int facing, cChara* owner, const cEdShot& settings, const cCharaDef& def,
                     int faction) override;
  void SummonItemAt(double x, double y, int facing, const cEdShot& settings, const cItemDef& def) override;
  bool CheckCharaConds(cChara& chara) override;
  int CountTrueBlocks() override;
  // Final and inline: the stage's own block walks read the map directly.
  const cBlockDef* BlockCell(int index) const final {
    if (index < 0 || index >= g_BlockMap.Count()) return nullptr;
    return &g_BlockMap[static_cast<size_t>(index)].m_Block;
  }
  int FrameRate() const override;
  int OnItemTaken(cItem& item, cHero& hero) override;
  void RebuildLightMask() override;

  // Init's parts.
  void ResetPlay();
  void AssignBackgrounds();
  void BuildShotSheets();
  void LoadSpecialBitmaps();
  void LoadSwordGraphics();
  void LoadEffectGraphics();

  // Set-up of an attempt: restore copies the stage data back from the loaded
  // copy (or the replay), fresh restarts the stage music.
  void SetupStage(int restore, int fresh);
  static void CopyMapCell(cMapCell& to, const cMapCell& from);
  static void CopyBlockRecord(cBlockDef& to, const cBlockDef& from);
  void PlaceChara(cList<cNpc>& list, int column, int row, const cCharaDef& entry, const cItem* item);
  void PlaceItem(cList<cItem>& list, int column, int row, const cItemDef& entry);
  // Whether a block placed at the cell would cover a character the summon
  // settings protect; covered characters get their type-change counter set.
  int BlockHitsChara(int cell, int column, int row, const cEdShot& settings);
  // Empties the picture list with its surfaces; releases the message and
  // pop-up surfaces once the pop-up list is empty.
  void ClearPictures();
  void ClearMessageImages();
  // Removes an ordinary character from the stage; the next position.
  cList<cNpc>::iterator EraseNpc(cList<cNpc>::iterator it);
  // Removal that keeps running walks valid. While a walk over the character
  // or faction lists runs (a cNpcWalk is alive) the character is only marked
  // m_bErased: it takes no further step, every walk skips it, and it leaves
  // the lists when the outermost walk ends. Outside walks it goes at once.
  void RemoveNpc(cNpc& chara);
  void SweepRemovedNpcs();
  int32_t m_nNpcWalks = 0;
  // Characters marked since the last sweep (none: the sweep looks at nothing).
  int32_t m_nNpcsMarked = 0;
  // The block characters of g_Npcs in list order (see cBlockCharaIndex).
  const std::vector<cNpc*>& BlockCharas() { return m_BlockCharas.Get(m_nNpcWalks > 0); }
  cBlockCharaIndex m_BlockCharas;

  // Conditions.
  void UpdateConditions();
  bool CheckCondList(const cCondVector& conds, int mode, cChara* subject, int32_t* extra);
  bool CheckCond(const cCond& cond, cChara* subject, int32_t* extra);
  bool CheckBlockConds(cMapCell& cell);
  bool CheckItemConds(cItem& item);
  bool CheckFlowConds(cFlowState& flow, cChara* subject);

  // The parts of play that the later stage pieces fill; until then they do
  // nothing and answer 0.
  // Virtual, like the next-stage decision, registration and the replay step
  // below: the menu states' tests stand in for them.
  virtual int CheckPauseKey();
  void TickPlayTime();
  // 1 when the stage time ran out (time-up), else 0.
  int TickStageTime(int delta);
  int ApplyFootBlock(cHero& hero);
  int TakeFootBlockItem(cHero& hero);
  void CarryRider(cChara& chara, cList<cNpc>& list);
  int TouchItems(cHero& hero);
  int OnNpcDefeated(cNpc& chara, cList<cNpc>& list);
  void StartClear();
  int CollideBlocksX(cChara& chara);
  int CollideBlocksY(cChara& chara);
  int CollideBlocksXRightFirst(cChara& chara);
  int CollideBlocksYFeetFirst(cChara& chara);
  int KeepHeroInViewX(cHero& hero);
  int KeepHeroInViewY(cHero& hero);
  int CollideBlockCharas(cChara& chara);
  int RemoveDefeated();
  int CheckHits();
  // A character killed by a hit: 2 for one of the hero's side, else what its
  // death reports (1 the stage was cleared); 0 when it was dead already.
  int KillChara(cChara& chara);
  // Takes out the shots flagged for removal (unless a shot walk runs).
  void RemoveMarkedShots();
  // Set while CheckHits resolves the hits of a sub-step.
  int32_t m_bHitsBusy = 0;
  // The near walks of CheckHits per faction, kept with their buffers so that
  // a sub-step's hits allocate nothing once the lists stop growing.
  struct cHitWalks {
    cNearWalk<cChara> shotBoxes[kFactionCount];  // characters by the box shots hit
    cNearWalk<cChara> bodies[kFactionCount];     // characters by their bodies
    cNearWalk<cShot> shots[kFactionCount];
  } m_HitWalks;
  // Stands in for OnNpcDefeated when set (tests answer its result codes).
  std::function<int(cNpc&)> m_fnDefeatDouble;
  // Whether a block character other than the character and the one with
  // ignoreId overlaps the character's box; one axis of push-out from them.
  int IsBlockCharaAt(cChara& chara, int ignoreId);
  void PushOutOfBlockCharas(cChara& chara, int vertical);
  void StickToGround(cChara& chara);
  int IsPlaceBlocked(cChara& chara) override;
  // Block-map probes and the four sides of the block contact.
  int ProbeBlockLine(cChara& chara, int x0, int y0, int x1, int y1);
  int ProbeFeet(cChara& chara);
  int ProbeCorners(int x0, int y0, int x1, int y1, int group);
  int CollideBlockLeft(cChara& chara);
  int CollideBlockRight(cChara& chara);
  int CollideBlockTop(cChara& chara);
  int CollideBlockBottom(cChara& chara);
  bool TouchesBlockChara(cChara& chara, cList<cNpc>& list);
  // Block characters under the feet (a 5-pixel strip) and around a box.
  bool IsOnBlockChara(cChara& chara);
  cNpc* FindBlockCharaBelow(cChara& chara);
  bool IsBoxedByBlockCharas(cChara& chara, const cRectD& target);
  int LoseLife();
  int MakeStageFileName(std::string& out, int stageNo, int keep);
  int IsLastStage(int stageNo);
  // The scene to request after a clear.
  virtual int DecideNext();
  virtual void RegisterRanking();
  void ScoreBonus();
  // The replay played next: by the given step (1 or -1) when explicit, else
  // by the player's playback order.
  virtual void StepReplay(int explicitStep, int step);
  int StartPauseThread(int post) override;
  void PushChoice(int choice) override;
  void SetScreenColor(const cFlowCmd& cmd) override;
  // Drawing (flags: playing, animations held, HUD items, bottom caption).
  void Draw(int playing, int hold, int hud, int caption);
  // Draw's parts; front 0 is the back layer, 1 the front layer.
  void ScrollBackgrounds();
  void DrawBackgrounds(int front);
  void DrawBlocks(int front);
  void DrawPictures(int front, int hold);
  void DrawEffects(int front, int hold);
  void DrawObjectLayers(int hold);
  // 1 when the hero's death ended (what follows may set the stage up anew).
  int DrawHero(int hold);
  // The hero's death effect has ended: the next replay, game over, the retry
  // menu or a restart. A death ends once: the retry menu, game over and the
  // pause menu go on drawing the dead hero, whose effect stays ended, and
  // only the next set-up lets a death end again. 1 when it ended now.
  int EndHeroDeath();
  // 1 when a dead character's effect has ended (the caller erases it).
  int DrawNpc(cNpc& chara, int hold);
  void DrawHud();
  // The stage time; with hud the warning beep once a second.
  void DrawStageTime(int hud);
  // The bottom line of test play and of an editor start.
  void DrawCaption();
  void DrawScreenColor(int hold);
  // The running screen effect over the finished frame.
  void DrawScreenEffect(int hold);

  // Data model, in order (the members iStageWorld holds stay there).
  int32_t m_nSavedState = 0, m_nSavedPhase = 0;
  // m_bEndRequest, the axes, the shot and faction lists: iStageWorld.
  // The virtual-back-buffer flag: iStageWorld (m_bVirtualBackBuffer).
  int32_t m_anSpare[4] = {};
  struct cScreenColor {
    int32_t m_bSet = 0;
    uint8_t m_acColour[3] = {};
    int32_t m_nLevel = 0, m_bReturn = 0, m_nDuration = 0, m_bBlink = 0, m_nRepeats = 0;
    int32_t m_bActive = 0, m_nFrame = 0, m_nRepeatsDone = 0, m_nOverlay = 0;
    uint8_t m_acPrevColour[3] = {};
    int32_t m_nPrevLevel = 0, m_nPrevOverlay = 255;
  } m_ScreenColor;
  // The close request: iStageWorld.
  // The current character, flow, variables and command: iStageWorld.
  int32_t m_nHeroCount = 0;
  // The sub-step counters: iStageWorld.
  cVector<int32_t> m_vShotHitMask;
  // Stage time and its stop flag: iStageWorld.
  int32_t m_nPlayFrames = 0, m_nPlayTime = 0;
  int32_t m_nReadyCount = 0, m_nSecondCount = 0;
  int32_t m_nSeed = 0;
  int32_t m_bButtonsHeld = 0;
  // Death check, stage variables, activation groups: iStageWorld.
  // m_nNextObjId is the object id counter.
  int32_t m_nCarriedCount = 0, m_nThirdCount = 0;
  int32_t m_bRemoveCharas = 0, m_bRemoveBlockCharas = 0, m_bRemoveItems = 0;
  // The changed-cell list: iStageWorld.
  int32_t m_nMainFrames = 0;
  // The save-after-clear flag: iStageWorld.
  int32_t m_bRanking = 0;
  cVector<int32_t> m_vRankPlace;
  cVector<int32_t> m_vRankScore;
  std::string m_strRankName;
  int32_t m_bRegistered = 0;
  int32_t m_bHud = 0;
  cVector<cCmd> m_vPauseCmds;

  // Further state of the scene.
  int32_t m_bNewPlay = 0;
  int32_t m_nCurrentFps = 0;
  int32_t m_bClearBanner = 0;
  int32_t m_bAutoReplaySaved = 0;
  // The hero's death of this attempt has ended (see EndHeroDeath).
  int32_t m_bDeathEnded = 0;
  // The hero's definition for this attempt (the heroes point at it).
  cVector<cCharaDef> m_vHeroDefs;

 private:
  void SetupAxes();
  // False when the stage's map cannot be made (its size, or memory): told in a box.
  bool BuildBlockMap();
  void PlaceHero();
  void PlaceObjects();
  void FireStageStart();
  void RequestStageMusic(int fresh);
  iStageWorld* m_pPrevWorld = nullptr;
};

// The sub-steps of a frame in which shots hit characters: n entries, 1 marks
// a hitting sub-step; level 0 marks every one.
cVector<int32_t> BuildShotHitMask(int steps, int level);

// One frame of the screen colour: the overlay value (255 leaves the frame as
// it is), or -1 when none is active; counts the frame unless hold.
int StepScreenColor(cStage::cScreenColor& s, int hold);

// Marks a walk over the stage's character or faction lists for its lifetime;
// the outermost one sweeps the characters removed meanwhile.
class cNpcWalk {
 public:
  explicit cNpcWalk(cStage& stage) : m_Stage(stage) {
    if (m_Stage.m_nNpcWalks++ == 0) m_Stage.m_BlockCharas.Forget();
  }
  ~cNpcWalk() {
    if (--m_Stage.m_nNpcWalks == 0) {
      m_Stage.SweepRemovedNpcs();
      m_Stage.m_BlockCharas.Forget();
    }
  }
  cNpcWalk(const cNpcWalk&) = delete;
  cNpcWalk& operator=(const cNpcWalk&) = delete;

 private:
  cStage& m_Stage;
};

// The stage currently alive (null when none).
cStage* LiveStage();
