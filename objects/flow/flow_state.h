// The run-time state of a character's flows: one cFlowState per flow of the
// character's own copy, one cCmdState per command of it, with their life:
// start, stepping sub-step by sub-step, stop, pause and permanent stop.
#pragma once

#include <cstdint>
#include <deque>
#include <utility>

#include "foundation/containers.h"

class cByteVecRec;
class cFlow;
class cFlowCmd;
class cChara;

// Parameter bindings collected by arrange commands: copies of their five
// parameters (kind, parameter number, operation, source, variable number).
using cBindingList = cList<cVector<int32_t>>;

// One command of a run-time flow.
class cCmdState {
 public:
  const cFlowCmd* m_pCmd = nullptr;  // in the character's flow copy
  int32_t m_bDone = 0;               // finished within the current run
  int32_t m_nTotal = 0;              // frames the command lasts
  int32_t m_nLeft = 0;               // frames still to run; 0 not started
  double m_dSpeed = 0;               // speed per frame from the movement settings
  double m_dSpeed2 = 0;              // second speed (the inertia limit)
  int32_t m_nDirCode = 0;            // direction code of the movement settings
  // Work fields of the executors.
  double m_dAngle = 0;
  double m_dOffX = 0, m_dOffY = 0;
  int32_t m_nArrive = 0;             // arrival frames
  int32_t m_nRepeat = 0;             // calls of an attack or summon command
  double m_dVelX = 0, m_dVelY = 0;   // the running command's per-step speed pair
  int32_t m_nWantFacing = 0;
  int32_t m_bStarted = 0;
  // Prepared when the flow is built (circle and homing moves), kept by Reset.
  double m_dRadius = 0;                    // circle radius, or homing slowness
  double m_dAngleStart = 0, m_dAngleEnd = 0;
  double m_dWaveA = 0, m_dWaveB = 0;
  int32_t m_nLastFacing = 0;
  int32_t m_nCalls = 0;                            // executions so far (movement commands)
  std::deque<std::pair<int32_t, int32_t>> m_qPoints;  // the homing move's sampled target points

  // Starts the command: the full time to run, work fields cleared, and the
  // pending parameter bindings of the current flow applied (not to an
  // arrange command).
  void Reset();
  // One execution through the character's executor table; 1 when the
  // command finished.
  int Step();
  // Completes the timing of a movement command from its distance.
  void SolveMoveTiming(const cFlowCmd& cmd, int cloneValue);
};

// A command animation scheduled by a flow.
struct cAnimeTimer {
  int32_t m_nStart = 0;
  int32_t m_nStartCopy = 0;
  int16_t m_nAnime = 0;
  int16_t m_nSkip = 0;
  int16_t m_nLeadIn = 0;
  int16_t m_nDuration = 0;
  int32_t m_bHold = 0;
};

// One flow of a character at run time.
class cFlowState {
 public:
  int32_t m_nIndex = 0;            // the flow's index in the character's list
  int32_t m_nFlowId = 0;           // serial number; names the animations it started
  cFlow* m_pFlow = nullptr;        // the character's own copy
  int32_t m_bCondLatched = 0;
  cVector<const cByteVecRec*> m_vKeySteps;
  int32_t m_bKeyHeld = 0;
  int32_t m_bKeyWasTrue = 0;
  cVector<cCmdState> m_vCmds;
  cVector<cAnimeTimer> m_vAnimeTimers;
  int32_t m_bRunning = 0;
  int32_t m_bPaused = 0;
  int32_t m_bHalted = 0;
  int32_t m_bDeleteMark = 0;
  int32_t m_nFrontier = 0;
  int32_t m_nFrames = 0;
  int32_t m_nStartDir = 0;         // direction slot held when the flow started
  int32_t m_bFiredThisFrame = 0;   // once-per-frame latch
  int32_t m_bStartedThisFrame = 0;
  int32_t m_bMsgWait = 0;          // a finished message waits for the next command
  int32_t m_bAbortStep = 0;        // the flow list or the flow changed: end the step
  int32_t m_bRestarted = 0;        // a command restarted this flow while it stepped
  int32_t m_bRunningAtOnce = 0;    // a stage-start flow is running its commands
  int32_t m_nVars[2] = {};         // the flow's two variables
  cBindingList m_lBindings;        // for the next command that starts

  // Points the state at `flow` (its commands and key steps) as entry `index`.
  void Relink(int index, cFlow* flow);

  void Start();
  // One sub-step of the running flow; 1 when its last command finished.
  int Step();
  void Stop(cChara& chara);
  void Pause() { m_bPaused = 1; }
  void Resume() { m_bPaused = 0; }
  // Stops the flow for ever.
  void Interrupt(cChara& chara);
  int Trigger() const;
  // The exclusion group 1..26, or 0 for none (other stored letters included).
  int Group() const;

 private:
  void RunAtOnce();
  bool TakeRestart();
  void MarkGroupEnded(cChara& chara);
};

// The parameter bindings that arrange commands collect for a flow and apply
// to the next command that starts (the binding code fills this in; until
// then a flow collects none).
class iFlowBindings {
 public:
  virtual ~iFlowBindings() = default;
  // Applies the bindings of `flow` to `cmd` on behalf of `chara`, then
  // forgets them.
  virtual void ApplyAndClear(cChara& chara, cFlowState& flow, cCmdState& cmd) = 0;
  virtual void Clear(cFlowState& flow) = 0;
};
extern iFlowBindings* g_pFlowBindings;

// The change-flow commands a hero collects while its flows step, applied in
// order once they have stepped (the system commands fill this in).
class iPendingFlowChanges {
 public:
  virtual ~iPendingFlowChanges() = default;
  // Applies and discards what `chara` collected; nothing for a character
  // that is not a hero.
  virtual void ApplyPending(cChara& chara) = 0;
};
extern iPendingFlowChanges* g_pPendingFlowChanges;

