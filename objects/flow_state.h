// The run-time state of a character's flows: one cFlowState per flow of the
// character's own copy, one cCmdState per command of it. Building, firing and
// stepping them is the flow runner's work.
#pragma once

#include <cstdint>

#include "foundation/containers.h"

class cByteVecRec;
class cFlow;
class cFlowCmd;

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
  double m_dVelX = 0, m_dVelY = 0;   // the running command's per-step speed pair
  int32_t m_nWantFacing = 0;
  int32_t m_bStarted = 0;
  double m_dRadius = 0;
  double m_dAngleStart = 0, m_dAngleEnd = 0;
  double m_dWaveA = 0, m_dWaveB = 0;
  int32_t m_nLastFacing = 0;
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
  int32_t m_nVars[2] = {};         // the flow's two variables

  // Points the state at `flow` (its commands and key steps) as entry `index`.
  void Relink(int index, cFlow* flow);
};

class cChara;

// Runs a character's flows of a trigger kind (the flow runner fills it in).
class iFlowRunner {
 public:
  virtual ~iFlowRunner() = default;
  // The flows' result: 0 nothing ended, 1 the stage was cleared, 2 the character dies.
  virtual int RunFlowsByTrigger(cChara& chara, int trigger, cChara* other) = 0;
};

extern iFlowRunner* g_pFlowRunner;
