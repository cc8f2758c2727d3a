// The base of every scene: a state machine run one state per frame. The state
// number is -1 until Init has run; state 0 fades in, the last state fades out
// and switches to the requested scene.
#pragma once

#include <cstdint>

#include "foundation/containers.h"

class cScene {
 public:
  using StateFunc = void (cScene::*)();

  cScene() = default;
  virtual ~cScene() = default;
  cScene(const cScene&) = delete;
  cScene& operator=(const cScene&) = delete;

  // One frame. The base does the contract every scene follows: nothing while
  // the quit flag is set; key repeat and the press latch on player 0; then
  // RunStates.
  virtual void Run();
  virtual void Init() {}
  virtual void Begin() {}
  virtual void End() {}

  int32_t m_nState = -1;
  int32_t m_nPhase = 0;
  cVector<StateFunc> m_vStates;

 protected:
  // Run with the buttons of the mask latched (reported once per press).
  void RunLatched(uint16_t latchMask);
  // Init on the first run, then the current state; nothing while the quit
  // flag is set.
  void RunStates();
};
