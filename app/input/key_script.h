// Keys pressed and let go on given presented frames, for runs without a player
// (headless runs and tests): every key poll (the frame step's and the stage's
// sub-loops') applies the script before it reads the keys.
#pragma once

#include <cstdint>

#include "foundation/containers.h"

struct KeyScriptEvent {
  uint32_t nFrame;  // the presented frame (1 the first)
  int nVk;          // virtual-key code
  int bDown;
};

class cKeyScript {
 public:
  // Holds the key from the frame for the given number of frames.
  void Press(uint32_t frame, int vk, uint32_t frames = 2);
  void Add(uint32_t frame, int vk, int down);
  // Applies every event due by the frame (in the order added).
  void Apply(uint32_t frame);
  bool Done() const { return m_nNext >= m_vEvents.Count(); }

 private:
  cVector<KeyScriptEvent> m_vEvents;
  int m_nNext = 0;
};

// The script the frame step applies (null: none).
void SetKeyScript(cKeyScript* script);
cKeyScript* KeyScript();
