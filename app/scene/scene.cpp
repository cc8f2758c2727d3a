/*
 * Runs one frame of a scene: player 0's input is prepared first, then the current state is called
 * through the table, in the same frame as Init the first time.
 */
#include "app/scene/scene.h"

#include "app/input/key_states.h"
#include "foundation/fatal.h"
#include "foundation/log.h"

void cScene::Run() { RunLatched(31); }

void cScene::RunLatched(uint16_t latchMask) {
  if (bQuit) return;
  if (!g_KeyStates.empty()) {
    cKeyState& keys = g_KeyStates.At(0);
    keys.ApplyRepeat();
    keys.LatchPress(latchMask);
  }
  RunStates();
}

void cScene::RunStates() {
  if (bQuit) return;
  if (m_nState == -1) {
    Init();
    m_nState = 0;
  }
  // A quit raised during Init keeps the first state from running.
  if (bQuit) return;
  if (m_nState >= 0 && m_nState < m_vStates.Count()) {
    StateFunc state = m_vStates[m_nState];
    if (state) (this->*state)();
  }
}
