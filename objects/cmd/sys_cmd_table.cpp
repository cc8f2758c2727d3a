/*
 * Keeps one worker pointer per system kind, all null at start; replacing a worker returns the old
 * one, so a caller can restore it.
 */
#include "objects/cmd/sys_cmd_table.h"

#include <array>

namespace {
std::array<SysCmdWorker, SYS_CMD_KIND_COUNT> g_SysCmdWorkers{};
}

SysCmdWorker GetSysCmdWorker(int kind) {
  return kind >= 0 && kind < SYS_CMD_KIND_COUNT ? g_SysCmdWorkers[kind] : nullptr;
}

SysCmdWorker SetSysCmdWorker(int kind, SysCmdWorker worker) {
  if (kind < 0 || kind >= SYS_CMD_KIND_COUNT) return nullptr;
  SysCmdWorker old = g_SysCmdWorkers[kind];
  g_SysCmdWorkers[kind] = worker;
  return old;
}
