// The status and state tables of the flow model: what a status condition or a
// status operation names by its item number.
#pragma once

#include <cstdint>

// One status: its name, the span of values it takes, a symmetric span, a fifth
// value (always 0) and two flags.
struct cStatusEntry {
  const char* m_strName;
  int32_t m_nMin;
  int32_t m_nMax;
  int32_t m_nMin2;
  int32_t m_nMax2;
  int32_t m_nReserved;
  int32_t m_nFlagA;
  int32_t m_nFlagB;
};

// Character statuses: 0 character variable, 1 HP, 2 SP, ... 16 score gained when defeated.
extern const cStatusEntry CharaStatusTable[17];
// System statuses (subject 5): time, scroll speeds, score, lives.
extern const cStatusEntry SysStatusTable[5];
// A table of two entries kept empty (every value 0, empty names).
extern const cStatusEntry EmptyStatusTable[2];

// One character state: its name, range, default and the names of its values
// (a name list ended by an empty string).
struct cStateEntry {
  const char* m_strName;
  int32_t m_nMin;
  int32_t m_nMax;
  int32_t m_nDefault;
  const char* const* m_pChoices;
};

// Character states: 0 vanished, 1 transparent, 2 fixed facing, 3 flying,
// 4 invincible, 5 giant scale, 6 synchronised with the automatic scroll.
extern const cStateEntry CharaStateTable[7];
