// An entry of a command-kind table: the kind's display name and the number of
// int parameters a command of that kind holds.
#pragma once

#include <cstdint>

struct cCmdKind {
  const char* m_strName;
  int32_t m_nParams;
};
