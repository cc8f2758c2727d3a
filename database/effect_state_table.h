// The prepared run-time states of the character effects and screen effects.
// The states themselves (cCharaEffect, cScreenEffect) and their preparation
// belong to the game objects; the database only decides which definition,
// index and mode each entry is prepared from. The game objects hand their
// tables in as cEffectStateVector<cCharaEffect> and cEffectStateVector<cScreenEffect>.
#pragma once

#include "foundation/containers.h"

class cEffectStateTable {
 public:
  virtual ~cEffectStateTable() = default;
  // Makes the table exactly count entries long; new entries are empty states.
  virtual void Resize(int count) = 0;
  // Prepares entry index from definition index in mode 0 (forward) or 1 (reversed).
  virtual void Setup(int index, int mode) = 0;
};

// A table of states of type T, each prepared by T::Setup(int index, int mode).
// A value-initialised T is a valid empty state.
template <typename T>
class cEffectStateVector : public cEffectStateTable {
 public:
  void Resize(int count) override { m_v.resize(count > 0 ? count : 0); }
  void Setup(int index, int mode) override { m_v.At(index).Setup(index, mode); }

  cVector<T>& Entries() { return m_v; }
  T& At(int index) { return m_v.At(index); }
  int Count() const { return m_v.Count(); }

 private:
  cVector<T> m_v;
};
