// The bindable parameters of the command kinds: per kind, per parameter
// number, the editor's name and the range a bound value is clamped to. Built
// once at start-up and read only afterwards.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/containers.h"

class cParamDesc {
 public:
  std::string m_strName;
  int32_t m_nMin = 0;
  int32_t m_nMax = 0;

  void Set(const char* name, int32_t min, int32_t max) {
    m_strName = name;
    m_nMin = min;
    m_nMax = max;
  }
};

// Indexed by command kind (0..39), then by parameter number. Empty until
// InitCmdParamTable has run.
extern cVector<cVector<cParamDesc>> g_CmdParamTable;

// Builds the table (40 kinds, 136 descriptors); running it again rebuilds it.
void InitCmdParamTable();
