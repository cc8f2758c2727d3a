// A parameter descriptor of a settings vocabulary: the editor's label and the
// range and default of the value. An empty label means "no such parameter".
#pragma once

#include <cstdint>

struct cFxParam {
  const char* m_strLabel;
  int32_t m_nMin;
  int32_t m_nMax;
  int32_t m_nDefault;
};
