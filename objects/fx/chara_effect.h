// The character effect a character shows (burst, waves, blinking, turning...):
// its running state, and the player that starts, steps and draws effects.
// An all-zero state is a valid empty one.
#pragma once

#include <cstdint>

#include "objects/chara/rect_d.h"
#include "objects/fx/fx_timing.h"

struct DDSURFACEDATA;
class cChara;
struct cGraphicSrc;

class cCharaEffect : public cFxRun {
 public:
  int16_t m_nIndex = 0;          // CharaEffect.dat entry
  int32_t m_nFrame = 0;          // wave phase or blink counter
  int32_t m_bVisible = 0;

  // Prepares this entry of a prepared table from definition `index` of the
  // forward list (mode 0) or of the reversed working copy (mode 1), whose
  // start and end parameters it first exchanges.
  void Setup(int index, int mode);
  // Becomes a copy of entry `index` of the forward table (the reversed one for
  // mode 1) playing in `mode` (0 forward, 1 reversed, 2 forth and back).
  void Start(int index, int mode, int loop);
  // One frame; 1 when the effect has ended.
  int Step();
  // Plays again from the entry the direction names (mode 2 turns round).
  void Restart();
  // Counting time rather than moving a value (start equals end).
  bool CountsTime() const { return m_nStart == m_nEnd; }
};

// The prepared character effects, forward (A) and reversed (B), one per
// CharaEffect.dat entry; start-up builds them.
template <typename T>
class cEffectStateVector;
extern cEffectStateVector<cCharaEffect> g_CharaEffectTableA;
extern cEffectStateVector<cCharaEffect> g_CharaEffectTableB;

// Plays character effects through the effect table. Until an effect player is
// installed no effect starts, a step reports the end and characters draw plainly.
class iCharaEffectPlayer {
 public:
  virtual ~iCharaEffectPlayer() = default;
  // Starts effect `index` on the character (mode 0 forward, 1 reversed, 2
  // forth and back; `repeat` times); sets its m_nEffect and state.
  virtual void Start(cChara& chara, int index, int mode, int repeat) = 0;
  // One frame without drawing; true when the effect has ended.
  virtual bool Step(cChara& chara) = 0;
  // Draws the character's frame through its effect and advances it unless
  // `noAdvance`; true when the effect has ended.
  virtual bool Draw(cChara& chara, DDSURFACEDATA* target, const cGraphicSrc& src, bool noAdvance) = 0;
  // Appends a hit effect of effect `index` between two boxes (stage pixels)
  // at a scale to the stage's effect list.
  virtual void AddHitEffect(int index, const cRectD& a, const cRectD& b, int scale) = 0;
};

extern iCharaEffectPlayer* g_pCharaEffectPlayer;
