// The frame of play (state 2): the keys of player 0 or the recorded ones, the
// two clocks, then the world stepped n times: conditions, life counters,
// block characters, the hero, the other characters, shots, objects leaving
// the area, hits and items. The order is what flows and recorded plays rely
// on. Every early end of the frame skips the drawing.
#include <climits>

#include "app/input/key_state.h"
#include "app/input/key_states.h"
#include "app/scene/frame_requests.h"
#include "foundation/fatal.h"
#include "objects/chara/hero.h"
#include "objects/chara/item.h"
#include "objects/chara/npc.h"
#include "objects/flow/trigger_kinds.h"
#include "objects/shot/shot_walk.h"
#include "objects/world/stage_lists.h"
#include "platform/input/keyboard.h"
#include "project/global_records.h"
#include "project/stage_globals.h"
#include "stage/play_flags.h"
#include "stage/replay.h"
#include "stage/replay_save.h"
#include "stage/stage.h"

namespace {

constexpr int kPauseState = 3;
constexpr int kClearState = 4;
constexpr int kSoundPause = 4;
constexpr int kSoundHeroDeath = 8;
constexpr int kSoundDefeat = 9;

// What a step of the frame leaves: go on, or the frame is over (not drawn).
enum eFrameStep : int { kGoOn = 0, kFrameOver = 1 };

cHero* LivingHero() {
  if (g_Heroes.empty() || g_Heroes[0].m_bDead) return nullptr;
  return &g_Heroes[0];
}

bool IsSqueezed(const cChara& c) {
  if (!g_SystemData.Compat912) return c.IsSqueezedX() || c.IsSqueezedY();
  return (c.m_bPushedL && c.m_bPushedR) || (c.m_bPushedT && c.m_bPushedB);
}

// An ordinary character that moves in this sub-step.
bool Moves(const cNpc& c, bool block) {
  return !c.m_bDead && !c.m_bErased && (c.m_Def.m_cBlockChara != 0) == block && c.m_bActive && c.m_bActivated;
}

class cFrame {
 public:
  explicit cFrame(cStage& stage) : s_(stage) {}

  // The hero's death: its sound, then hero 0 dies; a death that clears the
  // stage starts the clear.
  eFrameStep HeroDeath() {
    PlaySysSound(kSoundHeroDeath);
    if (!g_Heroes.empty() && g_Heroes[0].Die() == 1) Clear();
    return kFrameOver;
  }
  eFrameStep Clear() {
    s_.StartClear();
    s_.m_nState = kClearState;
    return kFrameOver;
  }
  // 1 the clear, 2 the hero's death, others nothing.
  eFrameStep Outcome(int result) {
    if (result == 1) return Clear();
    if (result == 2) return HeroDeath();
    return kGoOn;
  }

  // A character defeated by its own flows (e.1, g.1).
  eFrameStep DefeatedByFlows(cNpc& c, bool block) {
    if (!block && c.m_bVanish) {
      s_.RemoveNpc(c);
      return kGoOn;
    }
    const int r = s_.OnNpcDefeated(c, g_Npcs);
    if (g_SystemData.m_bKeepDefeated) {
      if (r == 1) s_.RemoveNpc(c);
      else PlaySysSound(kSoundDefeat);
    } else {
      s_.RemoveNpc(c);
    }
    return r != 0 ? kFrameOver : kGoOn;
  }

  // One ordinary character's sub-step (e for block characters, g for the others).
  eFrameStep StepNpc(cNpc& c, bool block) {
    c.FireTrigger(TRIGGER_ALWAYS);
    const int ended = c.RunFlows(0);
    // Taken off by its own flows or another's: no further step.
    if (c.m_bErased) return kGoOn;
    if (ended != 0) return DefeatedByFlows(c, block);
    if (s_.m_bDeathCheck && s_.RemoveDefeated()) return kFrameOver;
    if (c.m_bErased) return kGoOn;
    bool killed = false, remove = false;
    if (!block && c.m_pRide) s_.CarryRider(c, g_Npcs);
    if (c.MoveX() == 4) remove = true;
    if (s_.CollideBlocksX(c) == 2) killed = true;
    c.ApplyGravityIfFree();
    const int y = c.MoveY();
    if (y == 7) killed = true;
    if (y == 8) remove = true;
    if (s_.CollideBlocksY(c) == 2) killed = true;
    if (!block) {
      if (s_.CollideBlockCharas(c) == 2) killed = true;
      s_.CollideBlocksXRightFirst(c);
      s_.CollideBlocksYFeetFirst(c);
      if (IsSqueezed(c)) killed = true;
    }
    if (killed) {
      PlaySysSound(kSoundDefeat);
      const int r = s_.OnNpcDefeated(c, g_Npcs);
      if (r == 1) s_.RemoveNpc(c);
      return r != 0 ? kFrameOver : kGoOn;
    }
    if (remove) {
      s_.RemoveNpc(c);
      return kGoOn;
    }
    c.TickKnockX();
    c.TickKnockY();
    return kGoOn;
  }

  // f. The hero's sub-step.
  eFrameStep StepHero(cHero& h) {
    h.FireTrigger(TRIGGER_ALWAYS);
    if (h.RunFlows(0) != 0) return HeroDeath();
    if (s_.m_bEndRequest == 1) return Clear();
    if (s_.m_bDeathCheck && s_.RemoveDefeated()) return kFrameOver;
    if (Outcome(s_.ApplyFootBlock(h)) != kGoOn) return kFrameOver;
    if (h.m_pRide) s_.CarryRider(h, g_Npcs);
    h.MoveX();
    s_.KeepHeroInViewX(h);
    if (s_.CollideBlocksX(h) == 2) return HeroDeath();
    s_.KeepHeroInViewX(h);
    h.ApplyGravityIfFree();
    if (h.MoveY() == 7) return HeroDeath();
    if (s_.KeepHeroInViewY(h) == 2) return HeroDeath();
    if (s_.CollideBlocksY(h) == 2) return HeroDeath();
    if (s_.KeepHeroInViewY(h) == 2) return HeroDeath();
    if ((h.m_bPushedL && h.m_bPushedR) || (h.m_bPushedT && h.m_bPushedB)) {
      if (!h.ValidateFramePos()) {
        h.RestorePrevRect();
        return HeroDeath();
      }
    }
    if (s_.CollideBlockCharas(h) == 2 && !h.m_bDead && !h.ValidateFramePos()) return HeroDeath();
    if (h.m_bPushedL || h.m_bPushedR) {
      // A valid position after being pushed into a wall ends the frame here;
      // recorded plays rely on it.
      if (s_.CollideBlocksXRightFirst(h) == 2 && !h.m_bDead) return h.ValidateFramePos() ? kFrameOver : HeroDeath();
    }
    if (h.m_bPushedT || h.m_bPushedB) {
      if (s_.CollideBlocksYFeetFirst(h) == 2 && !h.m_bDead && !h.ValidateFramePos()) return HeroDeath();
    }
    if (IsSqueezed(h) && !h.ValidateFramePos()) {
      h.RestorePrevRect();
      return HeroDeath();
    }
    h.TickKnockX();
    h.TickKnockY();
    return kGoOn;
  }

  // b. Life counters of characters and items.
  void TickLives() {
    for (cNpc& c : g_Npcs)
      if (!c.m_bDead && !c.m_bErased && c.m_nLife != INT_MAX && --c.m_nLife < 0) s_.RemoveNpc(c);
    for (auto it = g_Items.begin(); it != g_Items.end();)
      it = it->m_nLife != INT_MAX && --it->m_nLife < 0 ? g_Items.erase(it) : std::next(it);
  }

  // c. What each character keeps from the sub-step before.
  void Prepare() {
    for (cNpc& c : g_Npcs) {
      if (c.m_bErased) continue;
      c.TickInvincible();
      c.ClearPushed();
      c.SavePrevRect();
      if (!g_SystemData.Compat913) c.UpdateScreenRect();
    }
    if (g_Heroes.empty()) return;
    cHero& h = g_Heroes[0];
    h.TickInvincible();
    h.ClearPushed();
    h.SavePrevRect();
    h.SavePrevFacing();
    h.SavePrevState();
  }

  // i. Objects that left the area, once a frame.
  void RemoveOutOfArea() {
    const struct {
      int32_t on;
      bool block;
      int setting;
    } kinds[] = {{s_.m_bRemoveCharas, false, 0}, {s_.m_bRemoveBlockCharas, true, 1}};
    for (const auto& k : kinds) {
      if (!k.on) continue;
      for (cNpc& c : g_Npcs)
        if (!c.m_bDead && !c.m_bErased && c.m_bActive && (c.m_Def.m_cBlockChara != 0) == k.block &&
            c.IsOutOfArea(g_PlayStage.m_OutOfArea[k.setting]))
          s_.RemoveNpc(c);
    }
    if (!s_.m_bRemoveItems) return;
    for (auto it = g_Items.begin(); it != g_Items.end();)
      it = it->IsOutOfArea(g_PlayStage.m_OutOfArea[2]) ? g_Items.erase(it) : std::next(it);
  }

  // One sub-step, a to k.
  eFrameStep SubStep() {
    // Characters taken off during the sub-step leave the lists at its end.
    cNpcWalk walk(s_);
    s_.UpdateConditions();
    if (LivingHero()) TickLives();
    Prepare();
    s_.m_ScrollX.Advance();
    s_.m_ScrollY.Advance();
    if (LivingHero())
      for (cNpc& c : g_Npcs)
        if (Moves(c, true) && StepNpc(c, true) != kGoOn) return kFrameOver;
    if (cHero* h = LivingHero())
      if (StepHero(*h) != kGoOn) return kFrameOver;
    if (LivingHero())
      for (cNpc& c : g_Npcs)
        if (Moves(c, false) && StepNpc(c, false) != kGoOn) return kFrameOver;
    StepStageShots(s_);
    if (s_.m_nSubStep == 1 && LivingHero()) RemoveOutOfArea();
    if (cHero* h = LivingHero()) {
      if (Outcome(s_.TakeFootBlockItem(*h)) != kGoOn) return kFrameOver;
      if (Outcome(s_.CheckHits()) != kGoOn) return kFrameOver;
    }
    if (cHero* h = LivingHero())
      if (Outcome(s_.TouchItems(*h)) != kGoOn) return kFrameOver;
    return kGoOn;
  }

  // 5. The keys of player 0: live, or the next frame of the key log. False
  // when the log ended and the stage starts again.
  bool ReadKeys() {
    if (g_KeyStates.empty()) return true;
    cKeyState& keys = g_KeyStates.At(0);
    if (IsReplayPlayback()) {
      keys.ClearDir();
      keys.ClearButtons();
      if (g_ReplayCurrent.PlayFrame(keys) != 0) {
        s_.StepReplay(0, 0);
        s_.SetupStage(1, 1);
        s_.m_nState = 1;
        return false;
      }
      keys.m_nDirCode = DirCodeFromBits(keys.m_wDir);
      keys.PushHistory();
      keys.UpdateRunLogs();
      return true;
    }
    if (!g_Heroes.empty()) {
      if (g_Heroes[0].m_bKeysDisabled) keys.ClearDir();
      if (g_Heroes[0].m_bButtonsDisabled) keys.ClearButtons();
    }
    // Buttons still held from a menu count only once all were let go.
    if (keys.m_wButtons == 0) s_.m_bButtonsHeld = 0;
    if (s_.m_bButtonsHeld) keys.ClearButtons();
    keys.PushHistory();
    keys.UpdateRunLogs();
    if (g_SystemData.m_bReplayOn) g_ReplayCurrent.RecordFrame(keys);
    return true;
  }

  void ClearFrameWords() {
    if (!g_Heroes.empty()) {
      cHero& h = g_Heroes[0];
      h.ClearFrameFlags();
      h.m_nFrameWordA = h.m_nFrameWordB = 0;
    }
    for (cNpc& c : g_Npcs) {
      if (!c.m_bDead) c.ClearFrameFlags();
      c.m_nFrameWordA = c.m_nFrameWordB = 0;
    }
  }

  // 1 when the frame is to be drawn.
  int Run() {
    if (s_.CheckPauseKey()) {
      s_.m_nPhase = 0;
      s_.m_nState = kPauseState;
      return 0;
    }
    if (CheckReplaySaveKeys()) return 0;
    ++s_.m_nFrameCounter;
    if (!ReadKeys()) return 0;
    s_.TickPlayTime();
    if (s_.TickStageTime(-1) && LivingHero()) {
      HeroDeath();
      return 0;
    }
    ClearFrameWords();
    const int n = g_PlayStage.m_nSteps > 0 ? g_PlayStage.m_nSteps : 1;
    for (int step = 1; step <= n; ++step) {
      s_.m_nSubStep = step;
      ++s_.m_nSubStepCount;
      if (SubStep() != kGoOn) return 0;
    }
    return 1;
  }

 private:
  cStage& s_;
};

}  // namespace

int cStage::StepPlay() { return cFrame(*this).Run(); }

void cStage::StateMain() {
  if (StepPlay()) Draw(1, 0, 1, 1);
}

int cStage::CheckPauseKey() {
  if (!IsReplayPlayback() && !g_SystemData.m_bSpacePause) return 0;
  if (!(plat::GetAsyncKeyState(plat::VK_SPACE) & 0x8000)) return 0;
  PlaySysSound(kSoundPause);
  m_nSavedState = m_nState;
  m_nSavedPhase = m_nPhase;
  return 1;
}
